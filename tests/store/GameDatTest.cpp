// The player store: exact file sizes, names, the CurrentPlayer rules of
// DeletePlayer, the 33-character collection name, damaged stores kept aside,
// an interrupted save that must leave the old store intact, and collection
// names that would reach outside "Collections".
#include <gtest/gtest.h>

#include <memory>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "Permissions.h"
#include "TempProgramDir.h"
#include "core/uT.h"
#include "game/uLevels.h"
#include "platform/Files.h"
#include "store/uGameDat.h"

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

template <typename T>
void Poke(TBytes& bytes, size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}
template <typename T>
T Peek(const TBytes& bytes, size_t at) {
  T v;
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

class GameDatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Temp = std::make_unique<TTempProgramDir>("wd-gamedat");
    Dir = Temp->Path();
    fs::create_directories(Dir / "Collections");
    ResetStore();
    FileWriteFaultAfter = -1;
  }
  void TearDown() override {
    FileWriteFaultAfter = -1;
    ResetStore();
    Temp.reset();
  }
  // A collection of n one-cell levels.
  void MakeCollection(const std::string& fileName, int n) const {
    std::vector<TLevelEntry> levels(static_cast<size_t>(n));
    for (TLevelEntry& e : levels) {
      e.Level.Header.W = e.Level.Header.H = 1;
      e.Cells = {CellWord(40, 4)};
    }
    TBytes bytes = EncodeCollection(levels);
    std::ofstream(Dir / "Collections" / fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  fs::path StorePath() const { return Dir / "SavedData" / "Game.dat"; }
  TBytes ReadStore(const fs::path& path) const {
    std::ifstream file(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(file), {});
  }
  void WriteStore(const TBytes& bytes) const {
    fs::create_directories(Dir / "SavedData");
    std::ofstream(StorePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::string Log() const {
    std::ifstream file(Dir / "Error.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  fs::path Dir;
  std::unique_ptr<TTempProgramDir> Temp;
};

TEST_F(GameDatTest, NoFileGivesTheDefaultsAndAnEmptyStoreOf1052Bytes) {
  GameDat.Version = 7;
  LoadStore();
  EXPECT_EQ(GameDat.Version, 1);
  ASSERT_TRUE(SaveStore());
  TBytes bytes = ReadStore(StorePath());
  ASSERT_EQ(bytes.size(), 1052u);
  EXPECT_EQ(Peek<int32_t>(bytes, 0), 1);
  EXPECT_EQ(Peek<int32_t>(bytes, 4), 0);
  EXPECT_EQ(Peek<float>(bytes, 8), 0.5f);
  EXPECT_EQ(Peek<float>(bytes, 12), 0.5f);
  EXPECT_EQ(Peek<float>(bytes, 16), 1.0f);
  EXPECT_EQ(Peek<float>(bytes, 20), 0.5f);
  EXPECT_EQ(Peek<int32_t>(bytes, 1048), 0);
}

TEST_F(GameDatTest, APlayerOfA40LevelCollectionIs4943Bytes) {
  MakeCollection("Forty.cln", 40);
  ASSERT_TRUE(AddPlayer("Anna", "Forty"));
  TBytes bytes = ReadStore(StorePath());
  ASSERT_EQ(bytes.size(), 1052u + 4943u);
  EXPECT_EQ(Peek<int32_t>(bytes, 1048), 1);
  const TGameDat_PlayerRec& p = GameDat.Players.Items[0];
  EXPECT_EQ(p.Name.Get(), "Anna");
  EXPECT_EQ(p.Collection.FileName.Get(), "Forty.cln");
  EXPECT_EQ(p.Collection.Marker, 1);
  EXPECT_EQ(p.Collection.LevelCount, 40);
  EXPECT_EQ(p.Collection.Levels[0].Status, LevelCurrent);
  EXPECT_EQ(CountLevelsWithStatus(LevelUnknown), 39);
  EXPECT_EQ(CountLevelsWithStatus(LevelCurrent), 1);
  EXPECT_EQ(bytes[1052 + 1103], LevelCurrent) << "the first level record";

  // Loading gives back the same bytes, reserved areas included.
  GameDat.Players.Items[0].Reserved[17] = 0x5A;
  GameDat.Players.Items[0].Collection.Levels[3].Reserved[70] = 0x77;
  GameDat.Reserved[1023] = 0x33;
  ASSERT_TRUE(SaveStore());
  const TBytes saved = ReadStore(StorePath());
  FreeStore();
  GameDat = TGameDat_MainRec{};
  LoadStore();
  ASSERT_EQ(GameDat.Players.Count, 1);
  ASSERT_TRUE(SaveStore());
  EXPECT_EQ(ReadStore(StorePath()), saved);
}

TEST_F(GameDatTest, AMissingCollectionGivesAPlayerWithoutLevels) {
  ASSERT_TRUE(AddPlayer("Bo", "Gone"));
  EXPECT_EQ(GameDat.Players.Items[0].Collection.LevelCount, 0);
  EXPECT_EQ(ReadStore(StorePath()).size(), 1052u + 1103u);
}

TEST_F(GameDatTest, NamesAreCutTo12AndCompareWithCase) {
  AddPlayer("Fifteen_Letter", "None");
  EXPECT_EQ(GameDat.Players.Items[0].Name.Get(), "Fifteen_Lett");
  const struct {
    const char* Name;
    bool Free;
  } cases[] = {{"Fifteen_Lett", false},
               {"Fifteen_Letters!", false},  // the same first 12
               {"fifteen_lett", true},
               {"Fifteen_Let", true},
               {"", true}};
  for (const auto& c : cases) EXPECT_EQ(NameIsFree(c.Name), c.Free) << c.Name;
}

TEST_F(GameDatTest, DeletePlayerKeepsCurrentPlayerOnTheSameIndex) {
  const struct {
    int32_t Players, Current, Deleted, CountAfter, CurrentAfter;
    const char* NameAfter;  // the current player afterwards
  } cases[] = {{3, 2, 2, 2, 1, "P1"},
               {3, 0, 1, 2, 1, "P2"},  // the former third player
               {3, 2, 0, 2, 0, "P1"},
               {1, 0, 0, 0, 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Deleted);
    FreeStore();
    for (int i = 0; i < c.Players; ++i) AddPlayer("P" + std::to_string(i), "None");
    GameDat.CurrentPlayer = c.Current;
    DeletePlayer(c.Deleted);
    EXPECT_EQ(GameDat.Players.Count, c.CountAfter);
    EXPECT_EQ(GameDat.CurrentPlayer, c.CurrentAfter);
    EXPECT_EQ(CurrentPlayerRec().Name.Get(), c.NameAfter);
    EXPECT_EQ(ReadStore(StorePath()).size(), 1052u + 1103u * size_t(c.CountAfter));
  }
  DeletePlayer(5);  // no such player: reported, nothing changes
  EXPECT_EQ(GameDat.Players.Count, 0);
}

TEST_F(GameDatTest, A33CharacterCollectionNameIsStoredCutButReadInFull) {
  const std::string name(33, 'c');
  MakeCollection(name + ".cln", 5);
  ASSERT_TRUE(AddPlayer("Cy", name));
  const TGameDat_CollectionRec& c = GameDat.Players.Items[0].Collection;
  EXPECT_EQ(c.FileName.Get(), name + ".cl");
  EXPECT_EQ(c.LevelCount, 5);
}

TEST_F(GameDatTest, CollectionNamesReachingOutsideAreRefused) {
  for (const char* bad : {"../Outside", "a/b", "a\\b", ".."}) {
    EXPECT_FALSE(AddPlayer("Eve", bad)) << bad;
  }
  EXPECT_EQ(GameDat.Players.Count, 0);
  // A store carrying such a name: the name is refused when it is used.
  AddPlayer("Eve", "Fine");
  GameDat.Players.Items[0].Collection.FileName.Set("../../etc/passwd");
  EXPECT_EQ(CurrentCollectionName(), "");
  EXPECT_EQ(CurrentCollectionPath(), "");
  EXPECT_NE(Log().find("not a file name inside \"Collections\""), std::string::npos);
}

TEST_F(GameDatTest, WithoutPlayersTheCurrentRecordIsAHarmlessBlank) {
  GameDat.CurrentPlayer = 3;
  EXPECT_EQ(CurrentPlayerRec().Name.Get(), "");
  EXPECT_EQ(CountLevelsWithStatus(LevelCurrent), 0);
  EXPECT_EQ(CurrentCollectionName(), "");
}

// One damaged store per row: it is reported, kept aside byte for byte, and
// the store starts from its defaults.
TEST_F(GameDatTest, DamagedStoresAreKeptAsideAndTheDefaultsStart) {
  MakeCollection("Two.cln", 2);
  AddPlayer("Ann", "Two");
  AddPlayer("Ben", "Two");
  const TBytes good = ReadStore(StorePath());
  constexpr size_t second = 1052 + 1103 + 2 * 96;  // Ben's block
  const struct {
    const char* Fault;
    std::function<void(TBytes&)> Damage;
  } cases[] = {
      {"less than the 1052-byte header", [](TBytes& b) { b.resize(1000); }},
      {"player count -1 does not fit", [](TBytes& b) { Poke<int32_t>(b, 1048, -1); }},
      {"player count 3 does not fit", [](TBytes& b) { Poke<int32_t>(b, 1048, 3); }},
      {"player 1: the block runs past the end", [](TBytes& b) { b.resize(b.size() - 200); }},
      {"player 1: level count 3 does not fit",
       [](TBytes& b) { Poke<int32_t>(b, second + 1099, 3); }},
      {"player 0: level count -5 does not fit",
       [](TBytes& b) { Poke<int32_t>(b, 1052 + 1099, -5); }},
      {"player 0: name length 13 over 12", [](TBytes& b) { b[1052] = 13; }},
      {"player 1: collection name length 37 over 36", [](TBytes& b) { b[second + 1058] = 37; }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fault);
    TBytes bytes = good;
    c.Damage(bytes);
    WriteStore(bytes);
    LoadStore();
    ++n;
    EXPECT_EQ(GameDat.Players.Count, 0);
    EXPECT_EQ(GameDat.SoundVolume, 0.5f);
    EXPECT_FALSE(fs::exists(StorePath()));
    fs::path aside = Dir / "SavedData" / ("Game.dat.damaged-" + std::to_string(n));
    EXPECT_EQ(ReadStore(aside), bytes);
    std::string log = Log();
    EXPECT_NE(log.find(c.Fault), std::string::npos) << log;
    EXPECT_NE(log.find("Game.dat.damaged-" + std::to_string(n)), std::string::npos);
  }
}

// A store that loads but is not exactly what version 1 describes keeps a
// copy of its bytes under a new name before a save writes over it.
TEST_F(GameDatTest, StoresThatAreNotExactlyVersionOneAreKeptBeforeTheyAreReplaced) {
  MakeCollection("Two.cln", 2);
  AddPlayer("Ann", "Two");
  const TBytes good = ReadStore(StorePath());
  const struct {
    const char* Note;
    std::function<void(TBytes&)> Change;
  } cases[] = {
      {"3 bytes after the last player",
       [](TBytes& b) {
         b.insert(b.end(), {1, 2, 3});
       }},
      {"version 2", [](TBytes& b) { Poke<int32_t>(b, 0, 2); }},
      {"SoundVolume", [](TBytes& b) { Poke<float>(b, 8, std::nanf("")); }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Note);
    TBytes bytes = good;
    c.Change(bytes);
    WriteStore(bytes);
    LoadStore();
    ++n;
    EXPECT_EQ(GameDat.Players.Count, 1);
    ASSERT_TRUE(SaveStore());
    EXPECT_EQ(ReadStore(StorePath()), good) << "the save is plain version 1";
    const fs::path kept = Dir / "SavedData" / ("Game.dat.damaged-" + std::to_string(n));
    EXPECT_EQ(ReadStore(kept), bytes);
    const std::string log = Log();
    EXPECT_NE(log.find(c.Note), std::string::npos) << log;
    EXPECT_NE(log.find(kept.filename().string()), std::string::npos) << log;
  }
}

// The store never grows past what its loader reads: a player who would take
// it over the limit is refused with the reason, and a store that grew past
// it some other way is not written.
TEST_F(GameDatTest, TheStoreNeverGrowsPastWhatItsLoaderReads) {
  MakeCollection("Two.cln", 2);
  ASSERT_TRUE(AddPlayer("Ann", "Two"));
  ASSERT_TRUE(AddPlayer("Ben", "Two"));
  const TBytes two = ReadStore(StorePath());
  const size_t three = two.size() + GameDatPlayerBlockSize(2);
  GameDatSizeLimit = three - 1;
  EXPECT_FALSE(AddPlayer("Cid", "Two"));
  EXPECT_EQ(GameDat.Players.Count, 2);
  EXPECT_EQ(ReadStore(StorePath()), two);
  EXPECT_NE(Log().find("no room for another player: the player store would have " +
                       std::to_string(three) + " bytes"),
            std::string::npos)
      << Log();
  // At the limit exactly: written, and the next start reads it.
  GameDatSizeLimit = three;
  ASSERT_TRUE(AddPlayer("Cid", "Two"));
  EXPECT_EQ(ReadStore(StorePath()).size(), three);
  ResetStore();
  GameDatSizeLimit = three;
  LoadStore();
  EXPECT_EQ(GameDat.Players.Count, 3);
  // A record that grew (a collection that gained levels) past the limit.
  GameDat.Players.Items[0].Collection.Levels.resize(3);
  GameDat.Players.Items[0].Collection.LevelCount = 3;
  EXPECT_FALSE(SaveStore());
  EXPECT_EQ(ReadStore(StorePath()).size(), three);
  EXPECT_NE(Log().find("uGameDat.SaveStore: not saved: the player store would have"),
            std::string::npos);
}

// Numbers a store cannot hold (negative counts, scores and times, times
// that are not numbers) are mended at load, each kind noted once; a
// negative total becomes the sum of the passed levels' best scores.
TEST_F(GameDatTest, OutOfRangeNumbersAreMendedAtLoad) {
  MakeCollection("Two.cln", 2);
  ASSERT_TRUE(AddPlayer("Ann", "Two"));
  ASSERT_TRUE(AddPlayer("Ben", "Two"));
  for (TGameDat_PlayerRec& p : GameDat.Players.Items) {
    p.Collection.Levels[0].Status = LevelPassed;
    p.Collection.Levels[0].BestScore = 40;
  }
  ASSERT_TRUE(SaveStore());
  TBytes bytes = ReadStore(StorePath());
  constexpr size_t ann = 1052, ben = 1052 + 1103 + 2 * 96;
  for (size_t player : {ann, ben}) {
    Poke<double>(bytes, player + 13, -1.5);                     // TotalTime
    Poke<int32_t>(bytes, player + 21, -7);                      // GamesPlayed
    Poke<int32_t>(bytes, player + 25, INT32_MIN);               // TotalScore
    Poke<double>(bytes, player + 1103 + 96 + 8, std::nan(""));  // level 1's Time
    Poke<int32_t>(bytes, player + 1103 + 16, -3);               // level 0's Attempts
  }
  WriteStore(bytes);
  fs::remove(Dir / "Error.log");
  LoadStore();
  ASSERT_EQ(GameDat.Players.Count, 2);
  for (const TGameDat_PlayerRec& p : GameDat.Players.Items) {
    EXPECT_EQ(p.TotalTime, 0);
    EXPECT_EQ(p.GamesPlayed, 0);
    EXPECT_EQ(p.TotalScore, 40);
    EXPECT_EQ(p.Collection.Levels[1].Time, 0);
    EXPECT_EQ(p.Collection.Levels[0].Attempts, 0);
    EXPECT_EQ(p.Collection.Levels[0].BestScore, 40);
  }
  const std::string log = Log();
  for (const char* note : {"TotalTime out of range in 2 players; mended",
                           "GamesPlayed out of range in 2 players; mended",
                           "TotalScore out of range in 2 players; mended",
                           "a level's Time out of range in 2 players; mended",
                           "a level's Attempts out of range in 2 players; mended"})
    EXPECT_NE(log.find(note), std::string::npos) << note << "\n" << log;
  // The store as it was is kept before a save writes the mended one.
  EXPECT_TRUE(fs::exists(Dir / "SavedData" / "Game.dat.damaged-1"));
}

// A player made while his collection could not be read has an empty
// record; once the collection is there, the record covers it with its
// first level to play.
TEST_F(GameDatTest, AnEmptyRecordFitsItsCollectionWithTheFirstLevelCurrent) {
  ASSERT_TRUE(AddPlayer("Ann", "Later"));
  EXPECT_EQ(CurrentCollection().Levels.size(), 0u);
  TGameDat_PlayerRec& p = CurrentPlayerRec();
  p.CurrentLevel = 5;
  EXPECT_TRUE(FitCollectionRecord(p, 3));
  ASSERT_EQ(p.Collection.Levels.size(), 3u);
  EXPECT_EQ(p.Collection.LevelCount, 3);
  EXPECT_EQ(p.CurrentLevel, 0);
  EXPECT_EQ(p.Collection.Levels[0].Status, LevelCurrent);
  EXPECT_EQ(p.Collection.Levels[1].Status, LevelUnknown);
  EXPECT_FALSE(FitCollectionRecord(p, 3));
  // A record with a level to play keeps its statuses.
  p.Collection.Levels[0].Status = LevelPassed;
  p.Collection.Levels[1].Status = LevelCurrent;
  p.CurrentLevel = 1;
  EXPECT_TRUE(FitCollectionRecord(p, 4));
  EXPECT_EQ(p.CurrentLevel, 1);
  EXPECT_EQ(p.Collection.Levels[0].Status, LevelPassed);
  EXPECT_EQ(p.Collection.Levels[3].Status, LevelUnknown);
}

class GameDatPermissionsTest : public GameDatTest {
 protected:
  void SetUp() override {
    if (!PermissionsBind()) GTEST_SKIP() << PermissionsSkip;
    GameDatTest::SetUp();
  }
  void TearDown() override {
    if (Dir.empty()) return;  // skipped
    std::error_code ec;
    fs::permissions(Dir / "SavedData", fs::perms::owner_all, ec);
    GameDatTest::TearDown();
  }
};

// A store that must be kept aside (damaged, or not exactly version 1) in a
// folder that takes no new name: it stays where it is, and no save of this
// run writes over it.
TEST_F(GameDatPermissionsTest, AStoreThatCannotBeKeptAsideIsNeverSavedOver) {
  MakeCollection("Two.cln", 2);
  AddPlayer("Ann", "Two");
  const TBytes good = ReadStore(StorePath());
  const struct {
    const char* Kind;
    std::function<void(TBytes&)> Change;
    int32_t Players;  // after the load
  } cases[] = {
      {"damaged", [](TBytes& b) { b.resize(1000); }, 0},
      {"version 2", [](TBytes& b) { Poke<int32_t>(b, 0, 2); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Kind);
    TBytes bytes = good;
    c.Change(bytes);
    fs::permissions(Dir / "SavedData", fs::perms::owner_all);
    WriteStore(bytes);
    fs::remove(Dir / "Error.log");
    fs::permissions(Dir / "SavedData", fs::perms::owner_read | fs::perms::owner_exec);
    LoadStore();
    EXPECT_EQ(GameDat.Players.Count, c.Players);
    EXPECT_FALSE(SaveStore());
    EXPECT_EQ(ReadStore(StorePath()), bytes);
    EXPECT_EQ(fs::directory_iterator(Dir / "SavedData")->path().filename(), "Game.dat");
    const std::string log = Log();
    EXPECT_NE(log.find("nothing is saved over it"), std::string::npos) << log;
    EXPECT_NE(log.find("uGameDat.SaveStore: not saved"), std::string::npos) << log;
  }
}

TEST_F(GameDatTest, KeptCopiesAreNeverReplacedHoweverManyThereAre) {
  fs::create_directories(Dir / "SavedData");
  for (int n = 1; n <= 999; ++n)
    std::ofstream(Dir / "SavedData" / ("Game.dat.damaged-" + std::to_string(n))) << n;
  const TBytes damaged(700, 0x55);
  WriteStore(damaged);
  LoadStore();
  EXPECT_EQ(GameDat.Players.Count, 0);
  ASSERT_TRUE(SaveStore());
  EXPECT_EQ(ReadStore(Dir / "SavedData" / "Game.dat.damaged-1000"), damaged);
  for (int n : {1, 500, 999}) {
    const TBytes text = ReadStore(Dir / "SavedData" / ("Game.dat.damaged-" + std::to_string(n)));
    EXPECT_EQ(std::string(text.begin(), text.end()), std::to_string(n));
  }
}

TEST_F(GameDatTest, TemporariesOfASaveThatDiedAreClearedAtStart) {
  MakeCollection("Two.cln", 2);
  AddPlayer("Ann", "Two");
  const std::vector<std::string> stale = {"Game.dat.new-4242", "Game.dat.tmp-abcdefghij12"};
  const std::vector<std::string> kept = {"Game.dat.damaged-1", "Notes.txt", "Game.dat.tmp-x"};
  for (const auto& name : stale) std::ofstream(Dir / "SavedData" / name) << "half";
  for (const auto& name : kept) std::ofstream(Dir / "SavedData" / name) << "mine";
  LoadStore();
  EXPECT_EQ(GameDat.Players.Count, 1);
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(Dir / "SavedData" / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(Dir / "SavedData" / name)) << name;
}

TEST_F(GameDatTest, AFailedSaveIsShownToThePlayer) {
  AddPlayer("Ann", "None");
  FileWriteFaultAfter = 0;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveStore());
  const std::string shown = testing::internal::GetCapturedStderr();
  FileWriteFaultAfter = -1;
  EXPECT_NE(shown.find("uGameDat.SaveStore: cannot write"), std::string::npos) << shown;
  EXPECT_NE(Log().find("uGameDat.SaveStore: cannot write"), std::string::npos);
}

TEST_F(GameDatTest, OddValuesAreMendedNotRefused) {
  AddPlayer("Ann", "None");
  GameDat.CurrentPlayer = 9;
  GameDat.SoundVolume = std::nanf("");
  GameDat.MusicVolume = 4.0f;
  GameDat.Speed = -1.0f;
  ASSERT_TRUE(SaveStore());
  LoadStore();
  EXPECT_EQ(GameDat.Players.Count, 1);
  EXPECT_EQ(GameDat.CurrentPlayer, 0);
  EXPECT_EQ(GameDat.SoundVolume, 0.5f);
  EXPECT_EQ(GameDat.MusicVolume, 1.0f);
  EXPECT_EQ(GameDat.Speed, 0.0f);
  EXPECT_TRUE(fs::exists(StorePath()));
}

TEST_F(GameDatTest, AnInterruptedSaveLeavesTheOldStoreIntact) {
  MakeCollection("Two.cln", 2);
  AddPlayer("Ann", "Two");
  const TBytes before = ReadStore(StorePath());
  for (int64_t after : {int64_t(0), int64_t(500), int64_t(1052 + 1000)}) {
    SCOPED_TRACE(after);
    FileWriteFaultAfter = after;
    AddPlayer("Ben", "Two");
    EXPECT_EQ(GameDat.Players.Count, 2);
    EXPECT_FALSE(SaveStore());
    FileWriteFaultAfter = -1;
    EXPECT_EQ(ReadStore(StorePath()), before);
    int files = 0;
    for (const auto& e : fs::directory_iterator(Dir / "SavedData")) {
      ++files;
      EXPECT_EQ(e.path().filename(), "Game.dat") << "no partial file is left";
    }
    EXPECT_EQ(files, 1);
    DeletePlayer(1);  // saves again, now completely
  }
}

}  // namespace
