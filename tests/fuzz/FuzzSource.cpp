// Fuzz target: the level source parser. A source that parses prints to a
// canonical source that parses to the same level.
#include <cstdint>
#include <string>

#include "game/uLevels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TLevelEntry entry;
  std::vector<std::string> warnings;
  if (!ParseLevelSource(std::string(reinterpret_cast<const char*>(data), size), entry, &warnings)
           .empty())
    return 0;
  std::string error;
  std::string text = LevelToSource(entry, error);
  if (!error.empty()) return 0;  // more special cells than legend characters
  TLevelEntry back;
  if (!ParseLevelSource(text, back).empty() || back.Name != entry.Name ||
      EncodeLevelRecord(back.Level, back.Cells) != EncodeLevelRecord(entry.Level, entry.Cells))
    __builtin_trap();
  return 0;
}
