// Collections and level files: records with and without hints, records
// anywhere in the file, unused header slots, and each refusal of a damaged
// file, which must leave the caller's level as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "TempProgramDir.h"
#include "core/uT.h"
#include "game/uGameObjects.h"
#include "game/uLevels.h"

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

TLevelEntry MakeLevel(int32_t w, int32_t h, std::vector<TNewQuestion> hints = {}) {
  TLevelEntry e;
  e.Name = "L" + std::to_string(w) + "x" + std::to_string(h);
  e.Level.Header.W = w;
  e.Level.Header.H = h;
  e.Level.Header.Gravity = 1;
  e.Level.Header.DiamondsToEat = 7;
  e.Level.Questions = std::move(hints);
  e.Level.QuestionCount = int32_t(e.Level.Questions.size());
  for (int32_t i = 0; i < w * h; ++i)
    e.Cells.push_back(CellWord(uint8_t(i % 2 ? 10 : 61), uint8_t(i % 5)));
  return e;
}

void ExpectSameLevel(const TNewLevelTag& got, const TCellWords& cells, const TLevelEntry& want) {
  EXPECT_EQ(std::memcmp(&got.Header, &want.Level.Header, sizeof got.Header), 0);
  EXPECT_EQ(got.QuestionCount, int32_t(want.Level.Questions.size()));
  EXPECT_EQ(got.Questions, want.Level.Questions);
  EXPECT_EQ(cells, want.Cells);
}

template <typename T>
void Poke(TBytes& bytes, size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

class LevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Temp = std::make_unique<TTempProgramDir>("wd-levels");
    Dir = Temp->Path();
    fs::create_directories(Dir / "Collections");
  }
  void TearDown() override { Temp.reset(); }
  std::string Write(const std::string& name, const TBytes& bytes) const {
    std::ofstream(Dir / "Collections" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return CollectionPath(name);
  }
  std::string Log() const {
    std::ifstream file(Dir / "Error.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  fs::path Dir;
  std::unique_ptr<TTempProgramDir> Temp;
};

TEST_F(LevelsTest, RecordWithoutHintsIsFollowedDirectlyByTheCells) {
  TLevelEntry e = MakeLevel(3, 2);
  TBytes bytes = EncodeLevelRecord(e.Level, e.Cells);
  ASSERT_EQ(bytes.size(), 328u + 4 + 3 * 2 * 2);
  EXPECT_EQ(bytes[328], 0);
  EXPECT_EQ(bytes[332], CellCodeOf(e.Cells[0]));
  TNewLevelTag level;
  TCellWords cells;
  ASSERT_TRUE(GetLevelFromFile(Write("one.lev", bytes), level, cells));
  ExpectSameLevel(level, cells, e);
}

TEST_F(LevelsTest, HintsIncludingAnEmptyTextReadBack) {
  TLevelEntry e = MakeLevel(4, 4, {{1, 2, "Eat ##1\nnow"}, {3, 3, ""}, {-1, 900, "far"}});
  TBytes bytes = EncodeLevelRecord(e.Level, e.Cells);
  EXPECT_EQ(bytes.size(), 332u + (12 + 11) + 12 + (12 + 3) + 32);
  // Trailing bytes after a stand-alone record are not part of it.
  bytes.insert(bytes.end(), {1, 2, 3});
  TNewLevelTag level;
  TCellWords cells;
  ASSERT_TRUE(GetLevelFromFile(Write("hints.lev", bytes), level, cells));
  ExpectSameLevel(level, cells, e);
  EXPECT_EQ(level.Questions[1].text, "");
}

TEST_F(LevelsTest, OnlyTheOffsetTableDecidesWhereALevelLies) {
  // Records in reverse order with a gap, and 1021 unused slots full of junk.
  std::vector<TLevelEntry> levels = {MakeLevel(2, 3), MakeLevel(5, 1, {{0, 0, "x"}}),
                                     MakeLevel(1, 1)};
  auto header = std::make_unique<TCollectionHeader>();
  std::memset(static_cast<void*>(header.get()), 0xEE, sizeof *header);
  header->LevelCount = 3;
  TBytes body(17, 0xAB);
  for (int i = 2; i >= 0; --i) {
    SetLevelName(*header, i, levels[size_t(i)].Name);
    header->Offsets[i] = int64_t(sizeof *header + body.size());
    TBytes record = EncodeLevelRecord(levels[size_t(i)].Level, levels[size_t(i)].Cells);
    body.insert(body.end(), record.begin(), record.end());
    body.insert(body.end(), 5, 0xCD);
  }
  TBytes file(reinterpret_cast<uint8_t*>(header.get()),
              reinterpret_cast<uint8_t*>(header.get()) + sizeof *header);
  file.insert(file.end(), body.begin(), body.end());
  std::string path = Write("Scattered.cln", file);

  auto read = std::make_unique<TCollectionHeader>();
  ASSERT_TRUE(ReadCollectionHeader(path, *read));
  EXPECT_EQ(read->LevelCount, 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(LevelName(*read, i), levels[size_t(i)].Name);
    TNewLevelTag level;
    TCellWords cells;
    ASSERT_TRUE(LoadCollectionLevel(path, i, level, cells));
    ExpectSameLevel(level, cells, levels[size_t(i)]);
  }
  EXPECT_EQ(Log(), "");
}

TEST_F(LevelsTest, MissingFilesAreReportedAndChangeNothing) {
  auto header = std::make_unique<TCollectionHeader>();
  header->LevelCount = 42;
  EXPECT_FALSE(ReadCollectionHeader(CollectionPath("Nope.cln"), *header));
  EXPECT_EQ(header->LevelCount, 42);
  TNewLevelTag level;
  level.Header.W = 9;
  TCellWords cells = {1, 2};
  EXPECT_FALSE(LoadCollectionLevel(CollectionPath("Nope.cln"), 0, level, cells));
  EXPECT_EQ(level.Header.W, 9);
  EXPECT_TRUE(cells.empty());
  EXPECT_FALSE(GetLevelFromFile(ProgramDir + "\\nope.lev", level, cells));
  // A folder is no collection.
  EXPECT_FALSE(ReadCollectionHeader(ProgramDir + "\\Collections", *header));
}

// One damaged collection per row: the level is refused with a report that
// names the file and the fault, and the caller's level stays as it was.
TEST_F(LevelsTest, DamagedCollectionsAreRefused) {
  constexpr size_t H = sizeof(TCollectionHeader);  // first record starts here
  constexpr size_t Q = H + 328;                    // its hint count
  const struct {
    const char* Fault;
    int32_t Index;
    std::function<void(TBytes&)> Damage;
  } cases[] = {
      {"less than the 49160-byte", 0, [](TBytes& b) { b.resize(49000); }},
      {"level count 1025", 0, [](TBytes& b) { Poke<int32_t>(b, 0, 1025); }},
      {"level count -1", 0, [](TBytes& b) { Poke<int32_t>(b, 0, -1); }},
      {"name length 40", 0, [](TBytes& b) { b[4 + 40] = 40; }},
      {"level index 2 outside", 2, [](TBytes&) {}},
      {"level index -1 outside", -1, [](TBytes&) {}},
      {"offset 999999 outside", 1, [](TBytes& b) { Poke<int64_t>(b, 40968 + 8, 999999); }},
      {"offset -8 outside", 0, [](TBytes& b) { Poke<int64_t>(b, 40968, -8); }},
      {"offset 100 outside", 0, [](TBytes& b) { Poke<int64_t>(b, 40968, 100); }},
      {"width 0 outside", 0, [](TBytes& b) { Poke<int32_t>(b, H, 0); }},
      {"width 513 outside", 0, [](TBytes& b) { Poke<int32_t>(b, H, 513); }},
      {"height -3 outside", 0, [](TBytes& b) { Poke<int32_t>(b, H + 4, -3); }},
      {"hint count -1 does not fit", 0, [](TBytes& b) { Poke<int32_t>(b, Q, -1); }},
      {"hint count 2000000000 does not fit", 0, [](TBytes& b) { Poke<int32_t>(b, Q, 2000000000); }},
      {"hint 0: text length 1000000", 0, [](TBytes& b) { Poke<int32_t>(b, Q + 12, 1000000); }},
      {"hint 0: text length -2", 0, [](TBytes& b) { Poke<int32_t>(b, Q + 12, -2); }},
      {"cells run past the end", 1, [](TBytes& b) { b.pop_back(); }},
      {"runs past the end of the file", 1,
       [](TBytes& b) { Poke<int64_t>(b, 40968 + 8, int64_t(b.size() - 100)); }},
  };
  std::vector<TLevelEntry> levels = {MakeLevel(2, 2, {{0, 0, "hi"}}), MakeLevel(3, 3)};
  const TBytes good = EncodeCollection(levels);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fault);
    TBytes bytes = good;
    c.Damage(bytes);
    std::string path = Write("Bad.cln", bytes);
    fs::remove(Dir / "Error.log");
    TNewLevelTag level;
    level.Header.W = 77;
    TCellWords cells = {5};
    EXPECT_FALSE(LoadCollectionLevel(path, c.Index, level, cells));
    EXPECT_EQ(level.Header.W, 77);
    EXPECT_TRUE(cells.empty());
    std::string log = Log();
    EXPECT_NE(log.find(c.Fault), std::string::npos) << log;
    EXPECT_NE(log.find("\"" + ResolvePath(path) + "\""), std::string::npos) << log;
  }
}

TEST_F(LevelsTest, DamagedStandAloneLevelIsRefused) {
  TLevelEntry e = MakeLevel(2, 2);
  TBytes bytes = EncodeLevelRecord(e.Level, e.Cells);
  bytes.resize(bytes.size() - 1);
  TNewLevelTag level;
  TCellWords cells;
  EXPECT_FALSE(GetLevelFromFile(Write("short.lev", bytes), level, cells));
  EXPECT_NE(Log().find("cells run past the end"), std::string::npos);
}

TEST_F(LevelsTest, LastLevelNameIsTheFirstLine) {
  EXPECT_EQ(ReadLastLevelName(ProgramDir), "");
  fs::create_directories(Dir / "Levels");
  std::ofstream(Dir / "Levels" / "Last.txt", std::ios::binary) << "Levels\\Mine.lev\r\nignored\n";
  EXPECT_EQ(ReadLastLevelName(ProgramDir), "Levels\\Mine.lev");
}

TEST(LevelsNames, PlainFileNamesStayInsideCollections) {
  const struct {
    const char* Name;
    bool Plain;
  } cases[] = {{"Sample.cln", true}, {"My Levels 2.cln", true},
               {"", false},          {"../Sample.cln", false},
               {"..", false},        {"a/b.cln", false},
               {"a\\b.cln", false},  {"/etc/passwd", false},
               {"x..cln", false},    {"tab\t.cln", false}};
  for (const auto& c : cases) EXPECT_EQ(IsPlainFileName(c.Name), c.Plain) << c.Name;
}

}  // namespace
