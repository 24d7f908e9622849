// Rewind over every shipped solution: the solution played to its win in
// one go, and again with rewinds to random earlier steps on the way (the
// same keys played again after each), must reach the same grid, objects,
// counters and Random state at the same step; the key log left behind is
// the straight run's, and the runner replays it to the same win.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ShippedLevels.h"
#include "game/fixtures/PlayFixture.h"
#include "tools/runner/KeyScript.h"

namespace {

using shipped::ReadText;
using shipped::TShipped;

// Steps a run may take beyond its script before it counts as lost.
constexpr int64_t StepsAfterKeys = 2000;
// Rewinds in one run, each to a random step before a random later one.
constexpr int RewindsPerRun = 3;

// Everything a step of the rules leaves behind, as text. The pictures'
// phases (a cell's cPhase, a Diamond's frame) follow the frame's step
// clock and are left out: they are not the rules'.
std::string ObjectsText(const TMap& map) {
  std::ostringstream out;
  for (const TBasic* c = map.First; c; c = c->Next) {
    out << c->ClassName() << " " << int(c->Dead);
    if (const auto* o = dynamic_cast<const TGameObject*>(c))
      out << " s" << int(o->State) << "/" << int(o->OldState) << " " << o->StepsLeft << " ("
          << o->PosX << "," << o->PosY << ") " << o->Progress << " v" << int(o->Visible);
    if (const auto* m = dynamic_cast<const TMoving*>(c))
      out << " d" << int(m->Direct) << " " << m->x0 << "," << m->y0 << ">" << m->x1 << "," << m->y1;
    out << "\n";
  }
  return out.str();
}

class ShippedRewind : public play::PlayFixture, public ::testing::WithParamInterface<TShipped> {
 protected:
  TLevelEntry Entry;
  TKeyScript Script;

  void SetUp() override {
    PlayFixture::SetUp();
    ASSERT_EQ(ParseLevelSource(ReadText(GetParam().Source), Entry), "");
    const auto keys = std::filesystem::path(GetParam().Source).replace_extension(".keys");
    ASSERT_EQ(ParseKeyScript(ReadText(keys), Script), "") << keys;
    Keyboard->StateSource = [this](uint8_t state[256]) {
      TKeyScript::FillState(Script.KeysAt(Keyboard->StepNo), state);
    };
  }

  // The level from its start, with the runner's host: level index 0.
  void Start() {
    CloseMap();
    Host = THeadlessGame{};
    StepCounter = 0;
    Session = std::make_unique<TLevelSession>(Host, &Entry);
    Map = &Session->Map();
    ASSERT_TRUE(Map->Loaded);
  }

  std::string State() {
    std::ostringstream out;
    const TPlayer& p = Nibbit();
    out << MapToText() << ObjectsText(*Map) << "health " << p.Health << " score " << Host.Score
        << " mines " << Host.Bombs << " diamonds " << Host.DiamondsLeft << " gravity "
        << int(Gravity) << " terminal " << int(TerminalUsed) << " random " << RandSeed
        << "\nawards";
    for (int32_t a : Host.Awards) out << " " << a;
    out << "\noutcomes";
    for (int32_t o : Host.Outcomes) out << " " << o;
    return out.str();
  }

  // Steps until the level is won or the keys are long over; the steps.
  int64_t PlayToWin() {
    const int64_t limit = Script.TotalSteps() + StepsAfterKeys;
    while (Host.Outcomes.empty() && Session->Steps < limit) Step();
    return Session->Steps;
  }
};

std::string RunRunner(const std::string& args) {
  std::string out;
  if (FILE* p = popen((std::string(WD_RUNNER) + " " + args + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

TEST_P(ShippedRewind, RewoundRunsEndAsTheStraightRunAndLeaveItsKeyLog) {
  Start();
  const int64_t win = PlayToWin();
  ASSERT_EQ(Host.Outcomes, std::vector<int32_t>{1}) << "the solution wins";
  const std::string straight = State();
  const std::vector<TKeyChange> straightLog(KeyLog, KeyLog + Keyboard->LogCount);

  // A seed per level, printed, so that a failing case can be replayed.
  const uint32_t seed = uint32_t(std::hash<std::string>{}(GetParam().Source.filename().string()));
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  Start();
  for (int r = 0; r < RewindsPerRun && Session->Steps + 1 < win; ++r) {
    const int64_t to = std::uniform_int_distribution<int64_t>(Session->Steps + 1, win - 1)(random);
    while (Session->Steps < to) Step();
    const int64_t back = std::uniform_int_distribution<int64_t>(0, to - 1)(random);
    SCOPED_TRACE("rewound from step " + std::to_string(to) + " to " + std::to_string(back));
    Host = THeadlessGame{};
    ASSERT_TRUE(Session->Rewind(back));
    EXPECT_EQ(Session->Steps, back);
    EXPECT_EQ(Keyboard->StepNo, back + 1);
  }
  while (Session->Steps < win) Step();
  EXPECT_EQ(State(), straight);

  // The log holds the kept timeline: the straight run's, change for change.
  ASSERT_EQ(Keyboard->LogCount, int32_t(straightLog.size()));
  EXPECT_EQ(std::memcmp(KeyLog, straightLog.data(), straightLog.size() * sizeof(TKeyChange)), 0);
  // And the runner plays it to the same win.
  Keyboard->NameLog("", 0);
  ASSERT_TRUE(Keyboard->WriteLog());
  const std::string replay =
      RunRunner("--no-grid --expect won --replay '" + (Dir / "KeyArray.dat").string() + "' '" +
                GetParam().Source.string() + "'");
  EXPECT_NE(replay.find("outcome   won at step " + std::to_string(win) + "\n"), std::string::npos)
      << replay;
  EXPECT_NE(replay.find("score     " + std::to_string(Host.Score) + "\n"), std::string::npos)
      << replay;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedRewind, ::testing::ValuesIn(shipped::ShippedLevels()),
                         shipped::CaseName);

// A rewind to the very start, and one the log cannot serve.
class RewindLimits : public play::PlayFixture {};

TEST_F(RewindLimits, BackToTheFirstStepAndNeverPastWhatTheLogHolds) {
  play::TLevelText level;
  level.Rows = {"0000000", "0@ $ X0", "0000000"};
  level.Diamonds = 1;
  Load(level);
  Hold({ScanRight});
  Step(20);
  const uint32_t atStart = LevelSeed;
  ASSERT_TRUE(Session->Rewind(0));
  EXPECT_EQ(Nibbit().x0, 1);
  EXPECT_EQ(Keyboard->LogCount, 0);
  EXPECT_EQ(Keyboard->StepNo, 1);
  // The phases drawn at the load are the draws since the seed.
  EXPECT_NE(RandSeed, atStart);
  // Forward only from the current step; a paused log holds no timeline.
  EXPECT_FALSE(Session->Rewind(1));
  Step(5);
  Keyboard->LogPaused = true;
  EXPECT_FALSE(Session->Rewind(2));
  Keyboard->LogPaused = false;
  // A full log lets changes go: steps from the first one lost are out of
  // reach.
  Keyboard->FirstUnloggedStep = 4;
  EXPECT_FALSE(Session->Rewind(4));
  EXPECT_TRUE(Session->Rewind(3));
  EXPECT_EQ(Keyboard->FirstUnloggedStep, 0);
}

}  // namespace
