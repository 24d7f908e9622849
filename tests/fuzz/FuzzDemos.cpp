// Fuzz target: the side file of the demos watched. A file that decodes
// has names that fit their fields and levels inside a collection, and its
// encoding (unused bytes of the name fields zero) decodes to the same
// demos.
#include <cstdint>
#include <cstdlib>

#include "store/uRating.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<TWatchedDemo> demos;
  if (!DecodeWatchedDemos({data, size}, demos).empty()) {
    if (!demos.empty()) std::abort();
    return 0;
  }
  for (const TWatchedDemo& d : demos)
    if (d.Player.size() > 12 || d.Collection.size() > 36 || d.Level < 0) std::abort();
  const std::vector<uint8_t> again = EncodeWatchedDemos(demos);
  std::vector<TWatchedDemo> back;
  if (again.size() != size || !DecodeWatchedDemos(again, back).empty() ||
      back.size() != demos.size())
    std::abort();
  for (size_t i = 0; i < back.size(); ++i)
    if (back[i].Player != demos[i].Player || back[i].Collection != demos[i].Collection ||
        back[i].Level != demos[i].Level)
      std::abort();
  return 0;
}
