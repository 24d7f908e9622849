// Fuzz target: the player store decoder. A store that decodes encodes to
// the same bytes, except the values that decoding mends.
#include <cstdint>

#include "store/uGameDat_v1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TGameDat_MainRec store;
  if (!DecodeGameDat({data, size}, store).empty()) return 0;
  if (store.Players.Count < 0 || size_t(store.Players.Count) != store.Players.Items.size())
    __builtin_trap();
  std::vector<uint8_t> again = EncodeGameDat(store);
  TGameDat_MainRec back;
  if (!DecodeGameDat(again, back).empty() || EncodeGameDat(back) != again) __builtin_trap();
  return 0;
}
