// The side file of the players' other collections: its layout round trip,
// the damage rules it shares with the store (kept aside, never written
// over when no copy can be kept), and changing collection keeping each
// collection's record for the player, on disk too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Permissions.h"
#include "TempProgramDir.h"
#include "game/uLevels.h"
#include "platform/Files.h"
#include "store/uCollections.h"
#include "store/uGameDat.h"
#include "store/uSideFile.h"

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

TCollectionRecord Record(const std::string& player, const std::string& file, int32_t levels,
                         int32_t current) {
  TCollectionRecord r;
  r.Player.Set(player);
  r.FileName.Set(file);
  r.CurrentLevel = current;
  r.TotalScore = 100 * current;
  r.Levels.resize(size_t(levels));
  for (int32_t i = 0; i < levels; ++i) {
    r.Levels[size_t(i)].Status = i < current ? LevelPassed : i == current ? LevelCurrent : 0;
    r.Levels[size_t(i)].BestScore = i < current ? 100 : 0;
    r.Levels[size_t(i)].Attempts = i + 1;
  }
  return r;
}

class CollectionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Temp = std::make_unique<TTempProgramDir>("wd-collections");
    Dir = Temp->Path();
    fs::create_directories(Dir / "Collections");
    ResetStore();
    ResetCollectionRecords();
    FileWriteFaultAfter = -1;
  }
  void TearDown() override {
    FileWriteFaultAfter = -1;
    ResetStore();
    ResetCollectionRecords();
    Temp.reset();
  }
  void MakeCollection(const std::string& fileName, int n) const {
    std::vector<TLevelEntry> levels(static_cast<size_t>(n));
    for (TLevelEntry& e : levels) {
      e.Level.Header.W = e.Level.Header.H = 1;
      e.Cells = {CellWord(40, 4)};
    }
    const TBytes bytes = EncodeCollection(levels);
    std::ofstream(Dir / "Collections" / fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  fs::path SidePath() const { return Dir / "SavedData" / "Collections.dat"; }
  TBytes Read(const fs::path& path) const {
    std::ifstream file(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(file), {});
  }
  void Write(const fs::path& path, const TBytes& bytes) const {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // A fresh program: what is in memory forgotten, both files read again.
  void Restart() {
    FreeStore();
    ResetStore();
    ResetCollectionRecords();
    LoadStore();
  }
  std::vector<std::string> Kept() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Dir / "SavedData")) {
      const std::string n = e.path().filename().string();
      if (n.rfind("Collections.dat.damaged-", 0) == 0) names.push_back(n);
    }
    return names;
  }
  fs::path Dir;
  std::unique_ptr<TTempProgramDir> Temp;
};

TEST_F(CollectionsTest, RecordsRoundTripByteForByte) {
  std::vector<TCollectionRecord> records = {Record("Ann", "Tutorial.cln", 3, 2),
                                            Record("Ann", "Main.cln", 40, 0),
                                            Record("Bob", "Tutorial.cln", 0, 0)};
  records[1].Levels[7].Reserved[70] = 0x5A;  // kept as read
  records[1].Levels[7].Rating = 3;
  const TBytes image = EncodeCollections(records);
  ASSERT_EQ(image.size(), 12u + (66 + 96 * 3) + (66 + 96 * 40) + 66);
  EXPECT_EQ(std::memcmp(image.data(), "WDCL", 4), 0);
  std::vector<TCollectionRecord> back;
  std::vector<std::string> notes;
  ASSERT_EQ(DecodeCollections(image, back, &notes), "");
  EXPECT_TRUE(notes.empty());
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].Player.Get(), "Ann");
  EXPECT_EQ(back[1].FileName.Get(), "Main.cln");
  EXPECT_EQ(back[0].CurrentLevel, 2);
  EXPECT_EQ(back[0].TotalScore, 200);
  EXPECT_EQ(back[1].Levels[7].Rating, 3);
  EXPECT_EQ(back[0].Levels[1].BestScore, 100);
  EXPECT_EQ(EncodeCollections(back), image);
}

TEST_F(CollectionsTest, TheDecoderRefusesWhatDoesNotFitAndDropsWhatIsTwice) {
  const TBytes good = EncodeCollections({Record("Ann", "Tutorial.cln", 3, 1)});
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    TBytes b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + long(at));
    return b;
  };
  auto int32 = [](int32_t v) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
  };
  const struct {
    const char* Name;
    TBytes Image;
    const char* Fault;
  } cases[] = {
      {"empty", {}, "less than the 12-byte header"},
      {"another file", with(0, {'G', 'I', 'F', '8'}), "does not begin with"},
      {"another version", with(4, int32(2)), "version 2, not 1"},
      {"more records than bytes", with(8, int32(6)), "record count 6"},
      {"a negative count", with(8, int32(-1)), "record count -1"},
      {"a name too long", with(12, {13}), "player name length 13"},
      {"a file name too long", with(12 + 13, {37}), "collection name length 37"},
      {"more levels than bytes", with(12 + 62, int32(4)), "level count 4"},
      {"cut short", TBytes(good.begin(), good.end() - 1), "level count 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TCollectionRecord> records = {Record("Kept", "x.cln", 1, 0)};
    const std::string fault = DecodeCollections(c.Image, records);
    EXPECT_NE(fault.find(c.Fault), std::string::npos) << fault;
    ASSERT_EQ(records.size(), 1u) << "left as it was";
    EXPECT_EQ(records[0].Player.Get(), "Kept");
  }
  // Twice the same player and collection, and bytes after the end: the
  // first record stays, with notes.
  TBytes twice =
      EncodeCollections({Record("Ann", "Tutorial.cln", 3, 1), Record("Ann", "Tutorial.cln", 3, 2),
                         Record("Ann", "Main.cln", 2, 0)});
  twice.push_back(0);
  std::vector<TCollectionRecord> records;
  std::vector<std::string> notes;
  ASSERT_EQ(DecodeCollections(twice, records, &notes), "");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].CurrentLevel, 1);
  EXPECT_EQ(notes.size(), 2u);
}

TEST_F(CollectionsTest, ADamagedSideFileIsKeptAsideAndTheGameGoesOn) {
  MakeCollection("Tutorial.cln", 3);
  const struct {
    const char* Name;
    TBytes Image;
    bool Kept;  // moved aside as damaged
    size_t Records;
  } cases[] = {
      {"garbage", TBytes{'n', 'o', 'n', 's', 'e', 'n', 's', 'e', '!', '!', '!', '!'}, true, 0},
      {"cut short",
       [] {
         TBytes b = EncodeCollections({Record("Ann", "Main.cln", 3, 1)});
         b.resize(b.size() - 10);
         return b;
       }(),
       true, 0},
      {"bytes after the end (a note: a copy kept, the file read)",
       [] {
         TBytes b = EncodeCollections({Record("Ann", "Main.cln", 3, 1)});
         b.push_back(7);
         return b;
       }(),
       true, 1},
      {"good", EncodeCollections({Record("Ann", "Main.cln", 3, 1)}), false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(Dir / "SavedData");
    Write(SidePath(), c.Image);
    ResetCollectionRecords();
    EXPECT_EQ(CollectionRecords().size(), c.Records);
    const std::vector<std::string> kept = Kept();
    EXPECT_EQ(kept.size(), c.Kept ? 1u : 0u);
    if (c.Kept) {
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(kept[0], "Collections.dat.damaged-1");
      EXPECT_EQ(Read(Dir / "SavedData" / kept[0]), c.Image) << "kept as it was";
    }
    // The next save writes a good file; the kept copy stays as it was.
    ASSERT_TRUE(SaveCollectionRecords());
    std::vector<TCollectionRecord> back;
    EXPECT_EQ(DecodeCollections(Read(SidePath()), back), "");
    EXPECT_EQ(back.size(), c.Records);
    if (c.Kept) {
      EXPECT_EQ(Read(Dir / "SavedData" / kept[0]), c.Image);
    }
  }
  // A second damaged file gets the next free name, never the first one's.
  Write(SidePath(), TBytes{'x'});
  ResetCollectionRecords();
  CollectionRecords();
  Write(SidePath(), TBytes{'y'});
  ResetCollectionRecords();
  CollectionRecords();
  EXPECT_EQ(Kept().size(), 2u);
  EXPECT_EQ(Read(Dir / "SavedData" / "Collections.dat.damaged-1"), TBytes{'x'});
  EXPECT_EQ(Read(Dir / "SavedData" / "Collections.dat.damaged-2"), TBytes{'y'});
}

// Cases whose meaning depends on permissions: run as root they skip, and
// the run as root repeats them as an unprivileged user (tests/unprivileged).
class CollectionsPermissionsTest : public CollectionsTest {
 protected:
  void SetUp() override {
    if (!PermissionsBind()) GTEST_SKIP() << PermissionsSkip;
    CollectionsTest::SetUp();
  }
  void TearDown() override {
    if (Dir.empty()) return;  // skipped
    std::error_code ec;
    fs::permissions(Dir / "SavedData", fs::perms::owner_all, ec);
    CollectionsTest::TearDown();
  }
};

TEST_F(CollectionsPermissionsTest, AFileThatCannotBeKeptAsideIsNeverWrittenOver) {
  const TBytes image = {'b', 'a', 'd'};
  Write(SidePath(), image);
  // A folder no one may write in: neither a link nor a copy can be made.
  fs::permissions(Dir / "SavedData", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_TRUE(CollectionRecords().empty());
  fs::permissions(Dir / "SavedData", fs::perms::owner_all);
  EXPECT_FALSE(SaveCollectionRecords());
  EXPECT_EQ(Read(SidePath()), image);
}

TEST_F(CollectionsTest, AFailedSaveLeavesTheOldFileWhole) {
  Write(SidePath(), EncodeCollections({Record("Ann", "Main.cln", 3, 1)}));
  const TBytes before = Read(SidePath());
  ASSERT_EQ(CollectionRecords().size(), 1u);
  CollectionRecords().push_back(Record("Bob", "Main.cln", 40, 5));
  FileWriteFaultAfter = 100;
  EXPECT_FALSE(SaveCollectionRecords());
  FileWriteFaultAfter = -1;
  EXPECT_EQ(Read(SidePath()), before);
  EXPECT_TRUE(SaveCollectionRecords());
  EXPECT_NE(Read(SidePath()), before);
}

TEST_F(CollectionsTest, ChangingCollectionKeepsEachOnesRecordAcrossARestart) {
  MakeCollection("Tutorial.cln", 3);
  MakeCollection("Main.cln", 5);
  ASSERT_TRUE(AddPlayer("Ann", "Tutorial"));
  ASSERT_TRUE(AddPlayer("Bob", "Tutorial"));
  GameDat.CurrentPlayer = 0;
  // Ann finishes the tutorial.
  TGameDat_PlayerRec& ann = CurrentPlayerRec();
  for (TGameDat_LevelRec& l : ann.Collection.Levels) l.Status = LevelPassed, l.BestScore = 50;
  ann.CurrentLevel = 2;
  ann.TotalScore = 150;
  ann.TotalTime = 0.5;
  ann.GamesPlayed = 3;
  EXPECT_TRUE(CollectionProgress("Tutorial").Finished);
  EXPECT_FALSE(CollectionProgress("Main").Known);

  // On to the main levels: a fresh record there, the tutorial's kept.
  ASSERT_TRUE(SwitchCollection("Main"));
  EXPECT_EQ(ann.Collection.FileName.Get(), "Main.cln");
  EXPECT_EQ(ann.Collection.LevelCount, 5);
  EXPECT_EQ(ann.Collection.Levels[0].Status, LevelCurrent);
  EXPECT_EQ(ann.CurrentLevel, 0);
  EXPECT_EQ(ann.TotalScore, 0);
  EXPECT_DOUBLE_EQ(ann.TotalTime, 0.5) << "his time and games are his own";
  EXPECT_EQ(ann.GamesPlayed, 3);
  const TCollectionProgress tutorial = CollectionProgress("Tutorial");
  EXPECT_TRUE(tutorial.Known);
  EXPECT_FALSE(tutorial.Current);
  EXPECT_TRUE(tutorial.Finished);
  EXPECT_EQ(tutorial.Passed, 3);
  EXPECT_EQ(tutorial.TotalScore, 150);
  ann.Collection.Levels[0].Status = LevelPassed;
  ann.Collection.Levels[1].Status = LevelCurrent;
  ann.CurrentLevel = 1;
  ann.TotalScore = 40;
  SaveStore();

  // A restart: both records are found, each where it belongs.
  Restart();
  ASSERT_EQ(GameDat.Players.Count, 2);
  EXPECT_EQ(CurrentPlayerRec().Collection.FileName.Get(), "Main.cln");
  EXPECT_EQ(CurrentPlayerRec().CurrentLevel, 1);
  EXPECT_EQ(CollectionProgress("Tutorial").Passed, 3);
  EXPECT_EQ(CollectionProgress("Main").Passed, 1);
  EXPECT_TRUE(CollectionProgress("Main").Current);
  // "Game.dat" keeps its layout: one player block of the current collection.
  const TBytes store = Read(Dir / "SavedData" / "Game.dat");
  EXPECT_EQ(store.size(), 1052u + (1103u + 96 * 5) + (1103u + 96 * 3));

  // Back to the tutorial: exactly as he left it; the main levels kept.
  ASSERT_TRUE(SwitchCollection("Tutorial"));
  EXPECT_EQ(CurrentPlayerRec().Collection.FileName.Get(), "Tutorial.cln");
  EXPECT_EQ(CurrentPlayerRec().CurrentLevel, 2);
  EXPECT_EQ(CurrentPlayerRec().TotalScore, 150);
  EXPECT_EQ(CurrentPlayerRec().Collection.Levels[2].BestScore, 50);
  EXPECT_EQ(CollectionProgress("Main").Passed, 1);
  // The side file holds only the collections that are not current.
  std::vector<TCollectionRecord> side;
  ASSERT_EQ(DecodeCollections(Read(SidePath()), side), "");
  ASSERT_EQ(side.size(), 1u);
  EXPECT_EQ(side[0].Player.Get(), "Ann");
  EXPECT_EQ(side[0].FileName.Get(), "Main.cln");
  EXPECT_EQ(side[0].CurrentLevel, 1);
  // Bob never changed: none of Ann's records are his.
  GameDat.CurrentPlayer = 1;
  EXPECT_FALSE(CollectionProgress("Main").Known);
  // Its own collection is no change; a name reaching outside is refused.
  EXPECT_TRUE(SwitchCollection("Tutorial"));
  EXPECT_FALSE(SwitchCollection("../Tutorial"));
  EXPECT_EQ(CurrentPlayerRec().Collection.FileName.Get(), "Tutorial.cln");

  // A player gone takes his records with him.
  ForgetPlayerCollections("Ann");
  EXPECT_TRUE(CollectionRecords().empty());
  ASSERT_EQ(DecodeCollections(Read(SidePath()), side), "");
  EXPECT_TRUE(side.empty());
}

TEST_F(CollectionsTest, ARecordOfTheCurrentCollectionLeftInTheSideFileGivesWay) {
  // A change of collection that died after its first save: the side file
  // holds both, the store the new current one.
  MakeCollection("Tutorial.cln", 3);
  MakeCollection("Main.cln", 5);
  ASSERT_TRUE(AddPlayer("Ann", "Main"));
  CurrentPlayerRec().CurrentLevel = 3;
  SaveStore();
  Write(SidePath(),
        EncodeCollections({Record("Ann", "Main.cln", 5, 1), Record("Ann", "Tutorial.cln", 3, 2)}));
  Restart();
  EXPECT_EQ(CurrentPlayerRec().CurrentLevel, 3) << "the store's record wins";
  // Leaving Main replaces the old copy; nothing is twice afterwards.
  ASSERT_TRUE(SwitchCollection("Tutorial"));
  EXPECT_EQ(CurrentPlayerRec().CurrentLevel, 2);
  std::vector<TCollectionRecord> side;
  ASSERT_EQ(DecodeCollections(Read(SidePath()), side), "");
  ASSERT_EQ(side.size(), 1u);
  EXPECT_EQ(side[0].FileName.Get(), "Main.cln");
  EXPECT_EQ(side[0].CurrentLevel, 3);
}

}  // namespace
