// Fuzz target: a stand-alone level file. What decodes must also encode back
// to the bytes it came from.
#include <cstdint>
#include <cstring>

#include "game/uLevels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryInput in({data, size});
  TNewLevelTag level;
  TCellWords cells;
  uint64_t end = 0;
  if (!DecodeLevelRecord(in, 0, level, cells, &end).empty()) return 0;
  if (level.Header.W < 1 || level.Header.W > 512 || level.Header.H < 1 || level.Header.H > 512)
    __builtin_trap();
  std::vector<uint8_t> again = EncodeLevelRecord(level, cells);
  if (again.size() != end || std::memcmp(again.data(), data, end) != 0) __builtin_trap();
  return 0;
}
