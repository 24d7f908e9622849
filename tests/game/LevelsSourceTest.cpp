// The level source text: every shipped source compiles, is in canonical
// form and survives source -> collection -> source exactly; odd levels that
// need legend and free lines round-trip too; faults name their line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "game/uGameObjects.h"
#include "game/uLevels.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<uint8_t> Bytes(const TLevelEntry& e) { return EncodeLevelRecord(e.Level, e.Cells); }

TEST(LevelsSource, EveryShippedCollectionRoundTripsExactly) {
  const fs::path root = fs::path(WD_SOURCE_DIR) / "data" / "levels";
  int collections = 0;
  for (const fs::directory_entry& folder : fs::directory_iterator(root)) {
    if (!folder.is_directory()) continue;
    ++collections;
    std::vector<fs::path> sources;
    for (const fs::directory_entry& f : fs::directory_iterator(folder.path()))
      if (f.path().extension() == ".lvl") sources.push_back(f.path());
    std::sort(sources.begin(), sources.end());
    ASSERT_FALSE(sources.empty()) << folder.path();

    std::vector<TLevelEntry> levels;
    for (const fs::path& source : sources) {
      SCOPED_TRACE(source.string());
      const std::string text = ReadText(source);
      TLevelEntry e;
      std::vector<std::string> warnings;
      ASSERT_EQ(ParseLevelSource(text, e, &warnings), "");
      EXPECT_TRUE(warnings.empty()) << warnings.front();
      std::string error;
      EXPECT_EQ(LevelToSource(e, error), text) << "shipped sources are kept canonical";
      levels.push_back(e);
    }
    // Through the collection file and back.
    std::vector<uint8_t> cln = EncodeCollection(levels);
    TMemoryInput in(cln);
    auto header = std::make_unique<TCollectionHeader>();
    ASSERT_EQ(DecodeCollectionHeader(in, *header), "");
    ASSERT_EQ(header->LevelCount, int32_t(levels.size()));
    std::vector<TLevelEntry> back;
    for (int32_t i = 0; i < header->LevelCount; ++i) {
      TLevelEntry e;
      e.Name = LevelName(*header, i);
      ASSERT_EQ(DecodeCollectionLevel(in, i, e.Level, e.Cells), "");
      std::string error;
      TLevelEntry again;
      ASSERT_EQ(ParseLevelSource(LevelToSource(e, error), again), "");
      EXPECT_EQ(ReadText(sources[size_t(i)]), LevelToSource(again, error));
      back.push_back(again);
    }
    EXPECT_EQ(EncodeCollection(back), cln);
  }
  EXPECT_GT(collections, 0);
}

TEST(LevelsSource, OddLevelsRoundTripThroughLegendAndFreeLines) {
  TLevelEntry e;
  e.Name = "Odd \"name\" \\ \x01\xff";
  TLevelHeader& h = e.Level.Header;
  h.W = 4;
  h.H = 3;
  h.Gravity = 2;
  h.SkyVariant = -7;
  h.Objectives = 0xA5;
  h.DiamondsToEat = -1;
  h.JawzToDestroy = 2147483647;
  h.EyersToDestroy = -2147483647 - 1;
  h.Free9[0] = 1;
  h.Free9[42] = 0x80;
  h.Free57[1] = 9;
  h.Free72[100] = 0xFF;
  e.Cells = {CellWord(0, 4), CellWord(60, 2),    CellWord(89, 4),  CellWord(40, 4),
             CellWord(0, 0), CellWord(255, 255), CellWord(121, 3), CellWord(0, 4),
             CellWord(0, 4), CellWord(0, 4),     CellWord(0, 4),   CellWord(0, 7)};
  std::string all;
  for (int c = 0; c < 256; ++c) all += char(c);
  e.Level.Questions = {{1, 0, all}, {0, 0, ""}, {-5, 99999, "\"##4\""}};
  e.Level.QuestionCount = 3;
  std::string error;
  const std::string text = LevelToSource(e, error);
  ASSERT_EQ(error, "");
  TLevelEntry back;
  ASSERT_EQ(ParseLevelSource(text, back), "") << text;
  EXPECT_EQ(back.Name, e.Name);
  EXPECT_EQ(Bytes(back), Bytes(e)) << text;
  EXPECT_EQ(LevelToSource(back, error), text);
}

TEST(LevelsSource, FaultsNameTheirLine) {
  const std::string head = "name \"x\"\nsize 3 x 2\n";
  const struct {
    std::string Text;
    std::string Fault;
  } cases[] = {
      {head + "map\n@..\n...\n", "line 6: the map has more than 2 rows or lacks \"end\""},
      {head + "map\n@..\n", "line 3: the map has fewer than 2 rows"},
      {head + "map\n@...\n...\nend\n", "line 4: the row is wider than 3"},
      {head + "map\n@.a\n...\nend\n", "line 4: column 3: no legend for 'a'"},
      {head + "map\n@..\nend\n", "line 5: the map has 1 row where the size says 2"},
      {head + "map\n@.\x1b\n...\nend\n", "line 4: column 3: no legend for '\\x1B'"},
      {"size 0 x 2\n", "line 1: size wants"},
      {"size 513 x 2\n", "line 1: size wants"},
      {"map\n", "line 1: map comes after size"},
      {head + "size 3 x 2\n", "line 3: \"size\" given twice"},
      {"colour red\n", "line 1: unknown keyword \"colour\""},
      {"name \"unterminated\n", "line 1: a quoted text does not end"},
      {"name \"" + std::string(40, 'n') + "\"\n", "line 1: the name is over 39 characters"},
      {"legend . = 60 left\n", "line 1: the character '.' already has a meaning"},
      {"legend a = 256\n", "line 1: legend wants"},
      {"free 52 01\n", "line 1: header byte 52 is not free"},
      {"hint 1 1 plain\n", "line 1: hint wants"},
      {"objectives gold\n", "line 1: unknown objective \"gold\""},
      {"gravity sideways\n", "line 1: gravity wants on or off"},
      {head, "the level has no map"},
  };
  for (const auto& c : cases) {
    TLevelEntry e;
    EXPECT_EQ(ParseLevelSource(c.Text, e).substr(0, c.Fault.size()), c.Fault) << c.Text;
  }
}

TEST(LevelsSource, ShortRowsAreFilledWithEmptyCellsAndWarningsAreGiven) {
  TLevelEntry e;
  std::vector<std::string> warnings;
  ASSERT_EQ(ParseLevelSource("size 4 x 2\nmap\n.\n\nend\nhint 3 1 \"?\"\n", e, &warnings), "");
  EXPECT_EQ(e.Cells, TCellWords({CellWord(10, 4), CellWord(0, 4), CellWord(0, 4), CellWord(0, 4),
                                 CellWord(0, 4), CellWord(0, 4), CellWord(0, 4), CellWord(0, 4)}));
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "the level has 0 Nibbits");
  EXPECT_EQ(warnings[1], "hint at 3, 1 is not on a Question Mark");
}

}  // namespace
