// Fuzz target: the decoder of "Collections.dat", the players' records of
// their other collections. What decodes encodes to bytes that decode to
// the same encoding again.
#include <cstdint>

#include "store/uCollections_v1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<TCollectionRecord> records;
  std::vector<std::string> notes;
  if (!DecodeCollections({data, size}, records, &notes).empty()) {
    if (!records.empty()) __builtin_trap();  // left as it was: empty
    return 0;
  }
  const std::vector<uint8_t> again = EncodeCollections(records);
  std::vector<TCollectionRecord> back;
  if (!DecodeCollections(again, back).empty() || EncodeCollections(back) != again) __builtin_trap();
  return 0;
}
