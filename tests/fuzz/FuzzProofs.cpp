// Fuzz target: the proofs file beside a collection. A file that decodes
// has its changes in step order, none past its win, and encodes to the
// same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/uProofs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TProofs proofs;
  if (!DecodeProofs({data, size}, proofs).empty()) {
    if (!proofs.Levels.empty()) std::abort();
    return 0;
  }
  for (const TLevelProof& p : proofs.Levels) {
    int32_t last = 1;
    for (const TKeyChange& c : p.Changes) {
      if (c.Step < last || c.Step > p.WinStep || c.State > 1) std::abort();
      last = c.Step;
    }
  }
  const std::vector<uint8_t> again = EncodeProofs(proofs);
  if (again.size() != size || (size && std::memcmp(again.data(), data, size) != 0)) std::abort();
  return 0;
}
