// Fuzz target: the collection readers. The input is tried as a whole file,
// and also behind a made-up header whose count and offsets come from its
// first bytes, so that mutations reach the level records quickly.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "game/uLevels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    TMemoryInput in({data, size});
    auto header = std::make_unique<TCollectionHeader>();
    if (DecodeCollectionHeader(in, *header).empty())
      for (int32_t i = 0; i < header->LevelCount && i < 4; ++i) {
        TNewLevelTag level;
        TCellWords cells;
        DecodeCollectionLevel(in, i, level, cells);
      }
  }
  if (size < 8) return 0;
  auto header = std::make_unique<TCollectionHeader>();
  int32_t count;
  std::memcpy(&count, data, 4);
  header->LevelCount = count % 1100;
  uint32_t spread;
  std::memcpy(&spread, data + 4, 4);
  for (int i = 0; i < MaxLevels; ++i)
    header->Offsets[i] =
        int64_t(sizeof(TCollectionHeader)) + int64_t((spread * uint32_t(i)) % (size + 16)) - 8;
  std::vector<uint8_t> file(sizeof(TCollectionHeader));
  std::memcpy(file.data(), header.get(), sizeof *header);
  file.insert(file.end(), data + 8, data + size);
  TMemoryInput in(file);
  for (int32_t i = -1; i < 3; ++i) {
    TNewLevelTag level;
    TCellWords cells;
    if (DecodeCollectionLevel(in, i, level, cells).empty() &&
        cells.size() != size_t(level.Header.W) * size_t(level.Header.H))
      __builtin_trap();
  }
  return 0;
}
