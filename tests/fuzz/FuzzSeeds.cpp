// Writes the starting corpus of each fuzz target into <out>/<target>/:
// valid collections, level files, stores and level sources, made with the
// same encoders the game's tools use, so the fuzzers start from real shapes.
//   fuzz_seeds <out folder> <level sources folder>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/uLevels.h"
#include "store/uGameDat_v1.h"

namespace fs = std::filesystem;

namespace {
void Write(const fs::path& path, const void* data, size_t size) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(static_cast<const char*>(data), std::streamsize(size));
}
void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
  Write(path, bytes.data(), bytes.size());
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 1;
  const fs::path out = argv[1];
  std::vector<TLevelEntry> levels;
  for (const auto& e : fs::recursive_directory_iterator(argv[2])) {
    if (e.path().extension() != ".lvl") continue;
    std::ifstream file(e.path(), std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(file), {});
    Write(out / "source" / e.path().filename(), text.data(), text.size());
    TLevelEntry entry;
    if (!ParseLevelSource(text, entry).empty()) continue;
    Write(out / "level" / (e.path().stem().string() + ".lev"),
          EncodeLevelRecord(entry.Level, entry.Cells));
    levels.push_back(entry);
  }
  // Collections stay small so that mutations are cheap: a level or two.
  for (size_t n = 1; n <= levels.size() && n <= 2; ++n)
    Write(out / "collection" / (std::to_string(n) + ".cln"),
          EncodeCollection(std::vector<TLevelEntry>(levels.begin(), levels.begin() + long(n))));

  TGameDat_MainRec store;
  Write(out / "store" / "empty.dat", EncodeGameDat(store));
  for (int players = 1; players <= 2; ++players) {
    store.Players.Count = players;
    store.Players.Items.resize(size_t(players));
    TGameDat_PlayerRec& p = store.Players.Items.back();
    p.Name.Set("Player" + std::to_string(players));
    p.Collection.FileName.Set("Sample.cln");
    p.Collection.Marker = 1;
    p.Collection.LevelCount = 3;
    p.Collection.Levels.resize(3);
    p.Collection.Levels[0].Status = LevelCurrent;
    Write(out / "store" / (std::to_string(players) + ".dat"), EncodeGameDat(store));
  }
  return 0;
}
