// A level plays out the same for the same keys: twice from one script, and
// again from the "KeyArray.dat" the first game wrote.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/fixtures/PlayFixture.h"

namespace {

using play::PlayFixture;
using play::TLevelText;

// Enemies, falling things, lightning, Mines and an explosion or two.
TLevelText BusyLevel() {
  TLevelText level;
  level.Rows = {
      "000000000000000", "0~~~~~..ooo...0", "0~ $ >  o $ . 0", "0~~..B. .  L .0",
      "0  @ .. R~~T M0", "0$  x$x.~~~ X 0", "000000000000000",
  };
  level.GravityOn = true;
  level.Diamonds = 2;
  return level;
}

// Held keys and for how many steps.
const std::vector<std::pair<std::vector<uint8_t>, int32_t>> Script = {
    {{ScanRight}, 40},
    {{}, 10},
    {{ScanUp}, 30},
    {{ScanLeft}, 25},
    {{ScanSpace, ScanDown}, 30},
    {{ScanRight, ScanUp}, 60},
    {{ScanLeftCtrl}, 2},
    {{ScanDown}, 40},
    {{ScanRight}, 90},
    {{}, 200},
};

struct TRun {
  std::vector<std::string> Frames;  // the grid and the counters after each step
  std::vector<int32_t> Awards, Outcomes;
  float Health = 0;
};

class MapDeterminismTest : public PlayFixture {
 protected:
  std::string Frame() {
    const TPlayer& p = Nibbit();
    return MapToText() + std::to_string(p.State) + " " + std::to_string(p.Health) + " " +
           std::to_string(Host.DiamondsLeft) + " " + std::to_string(RandSeed);
  }

  // Plays the level; keys come from the script unless a recording replaces
  // the keyboard's source.
  TRun Play(bool fromScript) {
    Host = THeadlessGame{};
    Keyboard->StartRecording();
    StepCounter = 0;
    Load(BusyLevel());
    TRun run;
    size_t item = 0;
    int32_t left = Script[0].second;
    for (int32_t step = 0; step < 600 && Host.Outcomes.empty(); ++step) {
      if (fromScript) {
        Release();
        if (item < Script.size()) {
          for (uint8_t k : Script[item].first) Held[k] = 0x80;
          if (--left == 0 && ++item < Script.size()) left = Script[item].second;
        }
      }
      Step();
      run.Frames.push_back(Frame());
    }
    run.Awards = Host.Awards;
    run.Outcomes = Host.Outcomes;
    run.Health = Nibbit().Health;
    return run;
  }
};

TEST_F(MapDeterminismTest, SameScriptGivesTheSameGridAfterEveryStep) {
  const TRun first = Play(true);
  const TRun second = Play(true);
  ASSERT_EQ(first.Frames.size(), second.Frames.size());
  for (size_t i = 0; i < first.Frames.size(); ++i)
    ASSERT_EQ(first.Frames[i], second.Frames[i]) << "after step " << i + 1;
  EXPECT_EQ(first.Awards, second.Awards);
  // The script does things worth comparing.
  EXPECT_NE(first.Frames.front(), first.Frames.back());
}

TEST_F(MapDeterminismTest, ReplayingTheWrittenKeyArrayGivesTheSameGame) {
  Keyboard->NameLog("Busy.cln", 0);
  const TRun played = Play(true);
  ASSERT_TRUE(Keyboard->WriteLog());

  TKeyRecording recording;
  ASSERT_EQ(ReadKeyRecording((Dir / "KeyArray.dat").string(), recording), "");
  ASSERT_FALSE(recording.Changes.empty());
  size_t next = 0;
  uint8_t state[256] = {};
  Keyboard->StateSource = [&](uint8_t out[256]) {
    while (next < recording.Changes.size() && recording.Changes[next].Step <= Keyboard->StepNo) {
      state[recording.Changes[next].Key] = recording.Changes[next].State ? 0x80 : 0;
      ++next;
    }
    std::memcpy(out, state, 256);
  };
  const TRun replayed = Play(false);
  EXPECT_EQ(replayed.Outcomes, played.Outcomes);
  EXPECT_EQ(replayed.Awards, played.Awards);
  EXPECT_FLOAT_EQ(replayed.Health, played.Health);
  ASSERT_EQ(replayed.Frames.size(), played.Frames.size());
  EXPECT_EQ(replayed.Frames.back(), played.Frames.back());
}

}  // namespace
