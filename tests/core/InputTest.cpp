// The per-step keyboard: what one poll sees, the change log, and the
// "KeyArray.dat" it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "TempProgramDir.h"
#include "core/uInput.h"
#include "core/uT.h"
#include "platform/KeyMap.h"

namespace {

namespace fs = std::filesystem;

class InputTest : public ::testing::Test {
 protected:
  uint8_t Held[256] = {};
  fs::path Dir;
  std::unique_ptr<TTempProgramDir> Temp;

  void SetUp() override {
    Temp = std::make_unique<TTempProgramDir>("wd-input");
    Dir = Temp->Path();
  }
  void TearDown() override { Temp.reset(); }

  fs::path LogPath() const { return Dir / "KeyArray.dat"; }

  std::unique_ptr<TMyKB> MakeKeyboard() {
    int32_t result = -1;
    auto kb = std::make_unique<TMyKB>(nullptr, result, LogPath().string());
    EXPECT_EQ(result, 0);
    kb->StateSource = [this](uint8_t state[256]) { std::memcpy(state, Held, 256); };
    kb->StartRecording();
    if (!PlayerCollection.empty()) kb->NameLog(PlayerCollection, PlayerLevel);
    return kb;
  }

  // The player the frame names the log after, when the store holds one.
  void AddPlayer(const std::string& collection, int32_t level) {
    PlayerCollection = collection;
    PlayerLevel = level;
  }
  std::string PlayerCollection;
  int32_t PlayerLevel = 0;
};

// A key log whose write died left its temporary beside it: the next start
// of the input deletes it, and nothing else.
TEST_F(InputTest, TheTemporariesOfAWriteThatDiedGoAtTheNextStart) {
  for (const char* name : {"KeyArray.dat.tmp-abcdefghij12", "KeyArray.dat.tmp-short", "Other.txt"})
    std::ofstream(Dir / name) << "x";
  ASSERT_EQ(CreateInput(nullptr, LogPath().string()), 0);
  FreeInput();
  EXPECT_FALSE(fs::exists(Dir / "KeyArray.dat.tmp-abcdefghij12"));
  EXPECT_TRUE(fs::exists(Dir / "KeyArray.dat.tmp-short")) << "not a name the writer draws";
  EXPECT_TRUE(fs::exists(Dir / "Other.txt"));
}

TEST_F(InputTest, HeldKeyIsPressedInExactlyOneStep) {
  auto kb = MakeKeyboard();
  int pressedSteps = 0;
  Held[DIK_LCONTROL] = 0x80;
  for (int i = 0; i < 10; ++i) {
    kb->Poll();
    EXPECT_TRUE(kb->IsKeyDown(DIK_LCONTROL));
    if (kb->WasKeyPressed(DIK_LCONTROL)) ++pressedSteps;
  }
  EXPECT_EQ(pressedSteps, 1);
  Held[DIK_LCONTROL] = 0;
  kb->Poll();
  EXPECT_FALSE(kb->IsKeyDown(DIK_LCONTROL));
  EXPECT_FALSE(kb->WasKeyPressed(DIK_LCONTROL));
  EXPECT_EQ(kb->StepChanges[DIK_LCONTROL], 1);  // went up
}

TEST_F(InputTest, PollIsIdleUntilRecordingStarts) {
  int32_t result = 0;
  TMyKB kb(nullptr, result, LogPath().string());
  kb.StateSource = [this](uint8_t state[256]) { std::memcpy(state, Held, 256); };
  Held[DIK_SPACE] = 0x80;
  kb.Poll();
  EXPECT_FALSE(kb.IsKeyDown(DIK_SPACE));
  EXPECT_EQ(kb.LogCount, 0);
}

TEST_F(InputTest, ChangesOfOnePollAreLoggedInScanCodeOrderUnderOneStep) {
  auto kb = MakeKeyboard();
  kb->Poll();  // step 1: nothing
  Held[DIK_RIGHT] = 0x80;
  Held[DIK_LCONTROL] = 0x80;
  kb->Poll();  // step 2: both go down
  Held[DIK_RIGHT] = 0;
  kb->Poll();  // step 3: Right goes up
  ASSERT_EQ(kb->LogCount, 3);
  // Packed fields are copied: gtest takes references, and one to a
  // misaligned int32_t is undefined.
  EXPECT_EQ(int32_t{KeyLog[0].Step}, 2);
  EXPECT_EQ(KeyLog[0].Key, DIK_LCONTROL);
  EXPECT_EQ(KeyLog[0].State, 1);
  EXPECT_EQ(int32_t{KeyLog[1].Step}, 2);
  EXPECT_EQ(KeyLog[1].Key, DIK_RIGHT);
  EXPECT_EQ(int32_t{KeyLog[2].Step}, 3);
  EXPECT_EQ(KeyLog[2].Key, DIK_RIGHT);
  EXPECT_EQ(KeyLog[2].State, 0);
}

TEST_F(InputTest, KeyHeldIntoTheNextLevelIsLoggedByItsFirstPoll) {
  auto kb = MakeKeyboard();
  Held[DIK_RIGHT] = 0x80;
  kb->Poll();
  kb->StopRecording();
  kb->StartRecording();
  kb->Poll();
  ASSERT_EQ(kb->LogCount, 1);
  EXPECT_EQ(int32_t{KeyLog[0].Step}, 1);
  EXPECT_EQ(KeyLog[0].Key, DIK_RIGHT);
  EXPECT_TRUE(kb->IsKeyDown(DIK_RIGHT));
}

TEST_F(InputTest, NoKeyArrayUntilThePlayerIsNamed) {
  {
    auto kb = MakeKeyboard();
    Held[DIK_UP] = 0x80;
    kb->Poll();
  }
  EXPECT_FALSE(fs::exists(LogPath()));
}

TEST_F(InputTest, KeyArrayNamesThePlayersLevelAndReadsBackItsChanges) {
  AddPlayer("Sample.cln", 4);
  {
    auto kb = MakeKeyboard();
    Held[DIK_UP] = 0x80;
    kb->Poll();
    kb->Poll();
    Held[DIK_UP] = 0;
    Held[DIK_SPACE] = 0x80;
    kb->Poll();
    kb->StopRecording();
  }
  ASSERT_TRUE(fs::exists(LogPath()));
  std::ifstream in(LogPath(), std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  // Three changes and the one entry after them.
  ASSERT_EQ(bytes.size(), 520u + 6u * 4u);
  EXPECT_EQ(bytes[0], 10);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 11), "Sample.cln");
  int32_t level, count;
  std::memcpy(&level, bytes.data() + 256, 4);
  std::memcpy(&count, bytes.data() + 260, 4);
  EXPECT_EQ(level, 4);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 6, bytes.end()), std::vector<uint8_t>(6, 0));

  TKeyRecording rec;
  ASSERT_EQ(ReadKeyRecording(LogPath().string(), rec), "");
  EXPECT_EQ(rec.CollectionName, "Sample.cln");
  EXPECT_EQ(rec.CurrentLevel, 4);
  ASSERT_EQ(rec.Changes.size(), 3u);
  EXPECT_EQ(int32_t{rec.Changes[0].Step}, 1);
  EXPECT_EQ(int32_t{rec.Changes[1].Step}, 3);
  EXPECT_EQ(rec.Changes[1].Key, DIK_SPACE);
  EXPECT_EQ(rec.Changes[2].Key, DIK_UP);
  EXPECT_EQ(rec.Changes[2].State, 0);
}

TEST_F(InputTest, FullLogStopsLoggingButKeepsTheKeyStateAndWritesInsideIt) {
  AddPlayer("Sample.cln", 0);
  {
    auto kb = MakeKeyboard();
    for (int32_t i = 0; i < KeyLogCapacity + 10; ++i) {
      Held[DIK_LEFT] = (i % 2 == 0) ? 0x80 : 0;
      kb->Poll();
      ASSERT_EQ(kb->IsKeyDown(DIK_LEFT), i % 2 == 0);
    }
    EXPECT_EQ(kb->LogCount, KeyLogLimit);
    // The first change left out is named: the log holds the timeline
    // before that step only.
    EXPECT_EQ(kb->FirstUnloggedStep, KeyLogLimit + 1);
  }
  EXPECT_EQ(fs::file_size(LogPath()), 520u + 6u * uint64_t(KeyLogCapacity));
  TKeyRecording rec;
  EXPECT_EQ(ReadKeyRecording(LogPath().string(), rec), "");
  EXPECT_EQ(rec.Changes.size(), size_t(KeyLogLimit));
}

TEST_F(InputTest, APausedLogKeepsTheKeysButLogsNothingAndSurvivesARestart) {
  auto kb = MakeKeyboard();
  Held[DIK_UP] = 0x80;
  kb->Poll();
  ASSERT_EQ(kb->LogCount, 1);
  kb->LogPaused = true;
  kb->StartRecording();
  Held[DIK_UP] = 0;
  Held[DIK_LEFT] = 0x80;
  kb->Poll();
  EXPECT_TRUE(kb->IsKeyDown(DIK_LEFT));
  EXPECT_TRUE(kb->WasKeyPressed(DIK_LEFT));
  EXPECT_EQ(kb->StepNo, 2);
  // The earlier attempt's log is as it was.
  ASSERT_EQ(kb->LogCount, 1);
  EXPECT_EQ(KeyLog[0].Key, DIK_UP);
  kb->LogPaused = false;
  kb->StartRecording();
  EXPECT_EQ(kb->LogCount, 0);
}

TEST_F(InputTest, PlaybackGivesTheStateOfEachStepAndPollsLogTheSameChanges) {
  // Played once with held keys, the log is played back into a second run.
  auto kb = MakeKeyboard();
  const std::vector<std::vector<uint8_t>> steps = {
      {DIK_RIGHT}, {DIK_RIGHT}, {}, {DIK_UP, DIK_SPACE}, {DIK_SPACE}, {}, {}, {DIK_LEFT}};
  for (const auto& keys : steps) {
    std::memset(Held, 0, sizeof Held);
    for (uint8_t k : keys) Held[k] = 0x80;
    kb->Poll();
  }
  const std::vector<TKeyChange> logged(KeyLog, KeyLog + kb->LogCount);
  TKeyPlayback playback(logged);
  EXPECT_EQ(playback.LastStep(), 8);
  kb->StateSource = PlaybackSource(playback, *kb);
  kb->StartRecording();
  for (const auto& keys : steps) {
    kb->Poll();
    for (int k = 0; k < 256; ++k) {
      const bool held = std::find(keys.begin(), keys.end(), uint8_t(k)) != keys.end();
      ASSERT_EQ(kb->IsKeyDown(uint8_t(k)), held) << "key " << k << " at step " << kb->StepNo - 1;
    }
  }
  ASSERT_EQ(kb->LogCount, int32_t(logged.size()));
  EXPECT_EQ(std::memcmp(KeyLog, logged.data(), logged.size() * sizeof(TKeyChange)), 0);
  // From the start again.
  playback.Restart();
  uint8_t state[256];
  playback.Fill(1, state);
  EXPECT_EQ(state[DIK_RIGHT], 0x80);
  EXPECT_EQ(state[DIK_UP], 0);
}

TEST_F(InputTest, DamagedKeyArrayIsRefused) {
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
      {"short", std::vector<uint8_t>(100, 0)},
      {"count zero", std::vector<uint8_t>(520, 0)},
      {"count beyond the file",
       [] {
         std::vector<uint8_t> b(520 + 6, 0);
         b[260] = 9;
         return b;
       }()},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    std::ofstream(LogPath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    TKeyRecording rec;
    EXPECT_NE(ReadKeyRecording(LogPath().string(), rec), "");
    EXPECT_TRUE(rec.Changes.empty());
  }
}

}  // namespace
