// Nibbit on a real map: which key wins, moving with and without gravity,
// enemies, pushing, pipes, the Exit, Mines, hints and the Terminal.
#include <string>
#include <vector>

#include "config/uOptions.h"
#include "game/fixtures/PlayFixture.h"

namespace {

using play::PlayFixture;
using play::TLevelText;

class PlayerTest : public PlayFixture {};

// Walks one cell with the first keys, then holds the second ones when he
// arrives; the new direction is tried before the one he is going.
struct TPriorityCase {
  const char* Name;
  std::vector<uint8_t> First, Then;
  int32_t Dx, Dy;  // the move chosen on arrival
};

class PlayerKeysTest : public PlayFixture, public ::testing::WithParamInterface<TPriorityCase> {};

TEST_P(PlayerKeysTest, NewlyPressedDirectionWinsOverTheCurrentOne) {
  LoadRows({"0000000", "0     0", "0     0", "0  @  0", "0     0", "0     0", "0000000"});
  auto hold = [&](const std::vector<uint8_t>& keys) {
    std::memset(Held, 0, sizeof Held);
    for (uint8_t k : keys) Held[k] = 0x80;
  };
  hold(GetParam().First);
  Step();
  hold(GetParam().Then);
  Step(18);  // arrives and decides
  const TPlayer& p = Nibbit();
  ASSERT_EQ(p.State, StateMove);
  EXPECT_EQ(p.x1 - p.x0, GetParam().Dx);
  EXPECT_EQ(p.y1 - p.y0, GetParam().Dy);
}

INSTANTIATE_TEST_SUITE_P(
    Priorities, PlayerKeysTest,
    ::testing::Values(TPriorityCase{"RightThenUp", {ScanRight}, {ScanRight, ScanUp}, 0, -1},
                      TPriorityCase{"UpThenRight", {ScanUp}, {ScanUp, ScanRight}, 1, 0},
                      TPriorityCase{"LeftThenDown", {ScanLeft}, {ScanLeft, ScanDown}, 0, 1},
                      TPriorityCase{
                          "UpThenLeftAndRight", {ScanUp}, {ScanUp, ScanLeft, ScanRight}, -1, 0},
                      TPriorityCase{"RightKept", {ScanRight}, {ScanRight}, 1, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlayerTest, FallsInsteadOfWalkingSidewaysWithGravityAndWalksInTheAirWithout) {
  for (bool gravity : {true, false}) {
    SCOPED_TRACE(gravity ? "gravity on" : "gravity off");
    TLevelText level;
    level.Rows = {"00000", "0 @ 0", "0   0", "0   0", "00000"};
    level.GravityOn = gravity;
    Load(level);
    Hold({ScanLeft});
    Step();
    const TPlayer& p = Nibbit();
    EXPECT_EQ(p.State, gravity ? StateFall : StateMove);
    EXPECT_EQ(p.x1, gravity ? 2 : 1);
    EXPECT_EQ(p.y1, gravity ? 2 : 1);
  }
}

// Nibbit walks right into a Jawz standing in the next cell with a heading.
struct TEnemyCase {
  const char* Name;
  uint8_t EnemyHeading;
  bool Moves;
  float Health;
};

class PlayerEnemyTest : public PlayFixture, public ::testing::WithParamInterface<TEnemyCase> {};

TEST_P(PlayerEnemyTest, EntersEnemyCellsByTheirHeading) {
  LoadRows({"00000", "0@J 0", "00000"});
  auto* jawz = ObjectAt<TEnemy>(2, 1);
  ASSERT_NE(jawz, nullptr);
  jawz->Direct = GetParam().EnemyHeading;
  const bool acted = Nibbit().TryToMove(1, 0);
  EXPECT_EQ(Nibbit().x1 == 2, GetParam().Moves);
  EXPECT_FLOAT_EQ(Nibbit().Health, GetParam().Health);
  EXPECT_EQ(acted, GetParam().Name != std::string("TowardsHim"));
}

INSTANTIATE_TEST_SUITE_P(Headings, PlayerEnemyTest,
                         ::testing::Values(TEnemyCase{"AwayFromHim", DirRight, true, 1.0f},
                                           TEnemyCase{"TowardsHim", DirLeft, false, 1.0f},
                                           TEnemyCase{"Across", DirUp, false, 0.75f}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Something beside Nibbit, resting, with an empty cell beyond it, and a
// key towards it.
struct TPushCase {
  const char* Name;
  std::vector<std::string> Rows;
  int32_t Dx, Dy;
  bool Pushed;
};

class PlayerPushTest : public PlayFixture, public ::testing::WithParamInterface<TPushCase> {};

TEST_P(PlayerPushTest, PushesSidewaysOnlyExceptRemoteBombs) {
  const TPushCase& c = GetParam();
  LoadRows(c.Rows);
  const int32_t tx = Nibbit().x0 + c.Dx, ty = Nibbit().y0 + c.Dy;
  const uint8_t code = Cell(tx, ty).cType;
  ASSERT_EQ(Cell(tx + c.Dx, ty + c.Dy).cType, CellEmpty);
  Nibbit().TryToMove(c.Dx, c.Dy);
  if (c.Pushed) {
    EXPECT_EQ(Nibbit().State, StatePushed);
    Step(27);
    EXPECT_EQ(Cell(tx + c.Dx, ty + c.Dy).cType, code);
    EXPECT_EQ(Nibbit().x0, tx);
    EXPECT_EQ(Nibbit().y0, ty);
  } else {
    EXPECT_NE(Nibbit().State, StatePushed);
    EXPECT_EQ(Cell(tx, ty).cType, code);
    EXPECT_EQ(Cell(tx + c.Dx, ty + c.Dy).cType, CellEmpty);
  }
}

// Rows for a thing left of, right of, above or below Nibbit.
const std::vector<std::string> Left(char t) {
  return {"000000", std::string("0 ") + t + "@ 0", "000000"};
}
const std::vector<std::string> Right(char t) {
  return {"000000", std::string("0 @") + t + " 0", "000000"};
}
const std::vector<std::string> Above(char t) {
  return {"000", "0 0", std::string("0") + t + "0", "0@0", "000"};
}
const std::vector<std::string> Below(char t) {
  return {"000", "0@0", std::string("0") + t + "0", "0 0", "000"};
}

INSTANTIATE_TEST_SUITE_P(Things, PlayerPushTest,
                         ::testing::Values(TPushCase{"DropletLeft", Left('o'), -1, 0, true},
                                           TPushCase{"DropletRight", Right('o'), 1, 0, true},
                                           TPushCase{"DropletUp", Above('o'), 0, -1, false},
                                           TPushCase{"BombRight", Right('B'), 1, 0, true},
                                           TPushCase{"BombUp", Above('B'), 0, -1, false},
                                           TPushCase{"RemoteBombLeft", Left('R'), -1, 0, true},
                                           TPushCase{"RemoteBombUp", Above('R'), 0, -1, true},
                                           TPushCase{"RemoteBombDown", Below('R'), 0, 1, true},
                                           TPushCase{"IceWallRight", Right('0'), 1, 0, false},
                                           TPushCase{"SnowflakeRight", Right('x'), 1, 0, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlayerTest, EatsADiamondInsteadOfPushingIt) {
  LoadRows({"000000", "0@$  0", "000000"});
  Nibbit().TryToMove(1, 0);
  EXPECT_EQ(Nibbit().State, StateMove);
  ASSERT_NE(EatenObject, nullptr);
  EXPECT_EQ(EatenObject->Code, CellDiamond);
}

// Nibbit in the middle of a 7 x 7 room, a pipe beside him, the landing cell
// beyond it.
struct TPipeCase {
  const char* Name;
  char Pipe;
  int32_t Dx, Dy;
  bool Passes;
  char Landing = ' ';
};

class PlayerPipeTest : public PlayFixture, public ::testing::WithParamInterface<TPipeCase> {};

TEST_P(PlayerPipeTest, PassesPipesOnlyInTheirDirections) {
  const TPipeCase& c = GetParam();
  std::vector<std::string> rows = {"0000000", "0     0", "0     0", "0  @  0",
                                   "0     0", "0     0", "0000000"};
  rows[size_t(3 + c.Dy)][size_t(3 + c.Dx)] = c.Pipe;
  rows[size_t(3 + 2 * c.Dy)][size_t(3 + 2 * c.Dx)] = c.Landing;
  TLevelText level;
  level.Rows = rows;
  level.Extra = "legend a = 121 none\n";
  Load(level);
  const bool passed = Nibbit().TryToMove(c.Dx, c.Dy);
  EXPECT_EQ(passed, c.Passes);
  if (c.Passes) {
    EXPECT_EQ(Nibbit().State, TPlayer::StatePipe);
    Step(18);
    EXPECT_EQ(Nibbit().x0, 3 + 2 * c.Dx);
    EXPECT_EQ(Nibbit().y0, 3 + 2 * c.Dy);
  } else {
    EXPECT_EQ(Nibbit().x1, 3);
    EXPECT_EQ(Nibbit().y1, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Pipes, PlayerPipeTest,
                         ::testing::Values(TPipeCase{"OneWayAlong", 'e', 1, 0, true},
                                           TPipeCase{"OneWayAgainst", 'e', -1, 0, false},
                                           TPipeCase{"OneWayAcross", 'e', 0, 1, false},
                                           TPipeCase{"OneWayUp", 'n', 0, -1, true},
                                           TPipeCase{"TwoWayLeft", '-', -1, 0, true},
                                           TPipeCase{"TwoWayRight", '-', 1, 0, true},
                                           TPipeCase{"TwoWayAcross", '-', 0, -1, false},
                                           TPipeCase{"TwoWayUpright", '|', 0, 1, true},
                                           TPipeCase{"TwoWayWithoutAxisRight", 'a', 1, 0, false},
                                           TPipeCase{"TwoWayWithoutAxisUp", 'a', 0, -1, false},
                                           TPipeCase{"FourWay", '+', 0, 1, true},
                                           TPipeCase{"LandingTaken", 'e', 1, 0, false, '.'}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlayerTest, GravitationPipeFlipsGravity) {
  LoadRows({"0000000", "0@#  00", "0000000"});
  ASSERT_EQ(Gravity, 0);
  EXPECT_TRUE(Nibbit().TryToMove(1, 0));
  EXPECT_EQ(Gravity, 1);
}

TEST_F(PlayerTest, ClosedExitRefusesHimAndTheOpenOneWinsFortyTwoStepsAfterHeArrives) {
  TLevelText level;
  level.Rows = {"00000", "0 @X0", "00000"};
  level.Diamonds = 1;
  Load(level);
  Hold({ScanRight});
  Step(30);
  EXPECT_EQ(Nibbit().x1, 2);
  EXPECT_EQ(Cell(3, 1).cType, CellExit);
  Host.SetDiamondsLeft(0);
  int32_t steps = 0;
  while (Nibbit().State != TPlayer::StateExiting && steps < 40) {
    Step();
    ++steps;
  }
  ASSERT_EQ(Nibbit().State, TPlayer::StateExiting);
  EXPECT_EQ(Cell(3, 1).cType, CellExit);
  EXPECT_EQ(Host.Awards, std::vector<int32_t>{100});  // (level 0 + 1) x 100
  Step(41);
  EXPECT_TRUE(Host.Outcomes.empty());
  Step();
  EXPECT_EQ(Host.Outcomes, std::vector<int32_t>{1});
}

// Left Ctrl goes down while Nibbit stands or walks, with or without Mines.
struct TMineCase {
  const char* Name;
  int32_t Mines;
  bool Walking;
  bool Plants;
};

class PlayerMineTest : public PlayFixture, public ::testing::WithParamInterface<TMineCase> {};

TEST_P(PlayerMineTest, LeftCtrlPlantsAMineOnlyWithMinesAndStandingStill) {
  LoadRows({"0000000", "0 @   0", "0000000"});
  Host.SetBombs(GetParam().Mines);
  if (GetParam().Walking) {
    Hold({ScanRight});
    Step();
    Hold({ScanRight, ScanLeftCtrl});
  } else {
    Hold({ScanLeftCtrl});
  }
  Step();
  EXPECT_EQ(Nibbit().State == TPlayer::StateMine, GetParam().Plants);
  Release();
  Step(72);
  EXPECT_EQ(Host.Bombs, GetParam().Plants ? GetParam().Mines - 1 : GetParam().Mines);
  int32_t mines = 0;
  for (TBasic* o = Map->First; o; o = o->Next)
    if (dynamic_cast<TBomb3*>(o)) ++mines;
  EXPECT_EQ(mines, GetParam().Plants ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Mines, PlayerMineTest,
                         ::testing::Values(TMineCase{"NoMines", 0, false, false},
                                           TMineCase{"Standing", 2, false, true},
                                           TMineCase{"Walking", 2, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

class PlayerHintTest : public PlayFixture {
 protected:
  // Eats the Question Mark on his right and stands talking.
  void EatQuestion() {
    TLevelText level;
    level.Rows = {"000000", "0@?  0", "000000"};
    level.Hints = "hint 2 1 \"##2abcdefghij\"\n";
    Load(level);
    Hold({ScanRight});
    Step();
    Release();
    Step(18);
    ASSERT_EQ(Nibbit().State, TPlayer::StateTalk);
  }
};

TEST_F(PlayerHintTest, MarkerBlinksItsZoneAndTheTextLastsSixteenStepsALetter) {
  EatQuestion();
  ASSERT_EQ(Host.TextPanels.size(), 1u);
  EXPECT_EQ(Host.TextPanels[0].Text, "abcdefghij");
  EXPECT_EQ(Host.TextPanels[0].Duration, 160);
  ASSERT_EQ(Host.Blinks.size(), 1u);
  // Zone 2 of the right panel (208 x 64 at the bottom-right corner).
  EXPECT_EQ(Host.Blinks[0].X, Options.Width - 208 + 1);
  EXPECT_EQ(Host.Blinks[0].Y, Options.Height - 64 + 36);
  EXPECT_EQ(Host.Blinks[0].Width, 107);
  EXPECT_EQ(Host.Blinks[0].Height, 26);
  Step(159);
  EXPECT_EQ(Nibbit().State, TPlayer::StateTalk);
  EXPECT_EQ(Nibbit().LettersShown, 10);
  Step();
  EXPECT_EQ(Nibbit().State, StateRest);
}

TEST_F(PlayerHintTest, ArrowKeysCutTheHintShortOnlyAfterItsFirstEighteenSteps) {
  EatQuestion();
  for (int32_t i = 0; i < 18; ++i) {
    Hold({ScanLeft});  // goes down in this step's poll
    Step();
    Release();
    Step();
    ASSERT_EQ(Nibbit().State, TPlayer::StateTalk) << "cut at step " << 2 * i + 1;
    if (2 * i + 2 >= 18) break;
  }
  Hold({ScanUp});
  Step();
  EXPECT_NE(Nibbit().State, TPlayer::StateTalk);
}

TEST_F(PlayerHintTest, EmptyHintShowsTheErrorText) {
  TLevelText level;
  level.Rows = {"000000", "0@?  0", "000000"};
  Load(level);
  Hold({ScanRight});
  Step();
  Release();
  Step(18);
  ASSERT_EQ(Host.TextPanels.size(), 1u);
  EXPECT_EQ(Host.TextPanels[0].Text.rfind("Error question\nError question", 0), 0u);
  EXPECT_TRUE(Host.Blinks.empty());
}

TEST_F(PlayerTest, TerminalSetsOffRemoteBombsOnlyWhileHeIsHeldUp) {
  for (bool supported : {true, false}) {
    SCOPED_TRACE(supported ? "standing on a wall" : "in the air");
    TLevelText level;
    level.Rows = {"0000000", "0@T  R0", supported ? "0000000" : "0 00000", "0000000"};
    level.GravityOn = true;
    Load(level);
    Hold({ScanRight});
    Step();
    EXPECT_EQ(TerminalUsed, supported ? 1 : 0);
    EXPECT_EQ(Nibbit().State, supported ? TPlayer::StateTerminal : StateFall);
    EXPECT_EQ(Nibbit().x1, 1);
  }
}

TEST_F(PlayerTest, FourFullHitsKillHimOnceAndEndTheGameLost) {
  LoadRows({"0000000", "0 @   0", "0000000"});
  for (int i = 0; i < 3; ++i) Nibbit().Hurt(nullptr, 1.0f);
  EXPECT_FLOAT_EQ(Nibbit().Health, 0.25f);
  EXPECT_TRUE(Host.Outcomes.empty());
  Nibbit().Hurt(nullptr, 1.0f);
  EXPECT_EQ(Nibbit().State, StateDead);
  EXPECT_EQ(Host.Outcomes, std::vector<int32_t>{2});
  ASSERT_EQ(Host.MapLabels.size(), 1u);
  EXPECT_EQ(Host.MapLabels[0].Text, "You failed this level");
  // A blow after death changes nothing.
  Nibbit().Hurt(nullptr, 1.0f);
  EXPECT_EQ(Host.Outcomes.size(), 1u);
  EXPECT_EQ(Host.HeartHealth.size(), 4u);
}

}  // namespace
