// Game objects at work on small levels: moves and their cells, the hit
// tests, waking, falling, rolling, pushing, Bombs and the Mine.
#include <gtest/gtest.h>

#include "FixtureObjects.h"

namespace {

using fixture::ObjectsFixture;
using Rows = std::vector<std::string>;

// --- Object core ------------------------------------------------------------

class ObjectsCoreTest : public ObjectsFixture {};

TEST_F(ObjectsCoreTest, MoveOf18StepsEndsExactlyInTheNextCell) {
  Load({
      "J..",
      "###",
  });
  auto* jawz = static_cast<TMoving*>(ObjectAt(0, 0));
  jawz->PosX = 7;  // the move starts from x0, wherever it was drawn
  jawz->Move(1, 0, 18);
  EXPECT_EQ(jawz->Direct, DirRight);
  EXPECT_EQ(ObjectAt(1, 0), jawz) << "the target is claimed at once";
  Step(17);
  EXPECT_EQ(jawz->x0, 0);
  EXPECT_EQ(ObjectAt(0, 0), jawz);
  Step();
  EXPECT_FLOAT_EQ(jawz->PosX, 1.0f);
  EXPECT_EQ(jawz->x0, 1);
  EXPECT_EQ(Grid(), (Rows{".J.", "###"}));
  EXPECT_EQ(ObjectAt(0, 0), nullptr);
  EXPECT_EQ(MapCells[0][0].cDirect, DirNone);
}

TEST_F(ObjectsCoreTest, ClaimedCellsAndStateChanges) {
  Load({
      "R.R",
      "###",
  });
  TPushing* left = Add(CreateObjectFromCell(0, 0));
  TPushing* right = Add(CreateObjectFromCell(2, 0));
  ASSERT_TRUE(left->TryToMove(1, 0));
  // Only being entered, the cell already counts as taken.
  EXPECT_FALSE(right->TryToMove(-1, 0));
  EXPECT_FALSE(right->TryToMove(1, 0)) << "outside the level";
  // Leaving a cell another object holds changes nothing.
  right->LeaveCell(1, 0);
  EXPECT_EQ(ObjectAt(1, 0), left);
  EXPECT_EQ(MapCells[1][0].cType, CellRemoteBomb);

  left->ChangeState(StateMove, 18);
  EXPECT_EQ(left->Direct, DirRight) << "a move keeps the heading";
  left->ChangeState(StateRest, 0);
  EXPECT_EQ(left->Direct, DirNone);
  EXPECT_EQ(left->PrevDirect, DirRight);
}

TEST_F(ObjectsCoreTest, StateDurations) {
  struct Case {
    uint8_t State;
    int32_t Steps;
    int32_t StepsLeft;
  };
  const Case cases[] = {{0, 0, 0},   {1, 0, 18},  {2, 0, 36},   {5, 0, 999}, {6, 0, 27},
                        {11, 0, 72}, {12, 0, 18}, {14, 0, 25},  {0, 72, 72}, {4, 0, 5},
                        {13, 0, 5},  {15, 0, 5},  {4, 144, 144}};
  for (const Case& c : cases) {
    TTimer timer(0, 0, 5, 0);  // StepsLeft 5 before the change
    timer.SetState(c.State, c.Steps);
    EXPECT_EQ(timer.StepsLeft, c.StepsLeft) << "state " << int(c.State);
    EXPECT_FLOAT_EQ(timer.ProgressStep, c.StepsLeft ? 1.0f / c.StepsLeft : 0.0f);
    EXPECT_EQ(timer.OldState, 0);
  }
}

TEST_F(ObjectsCoreTest, PlayerMustDieAndLifeMustDie) {
  Load({
      "N..",
      "###",
  });
  Player->Move(1, 0, 18);
  Step(9);
  ASSERT_FLOAT_EQ(Player->Progress, 0.5f);
  EXPECT_FLOAT_EQ(PlayerMustDie(0, 0), 0.5f) << "half-way out";
  EXPECT_FLOAT_EQ(PlayerMustDie(1, 0), 1.0f) << "half-way in";
  EXPECT_TRUE(LifeMustDie(0, 0, 0.6f));
  EXPECT_FALSE(LifeMustDie(0, 0, 0.4f));
  EXPECT_TRUE(LifeMustDie(1, 0, 0.0f));
  EXPECT_FALSE(LifeMustDie(2, 0, 0.5f)) << "nobody there";
  EXPECT_EQ(Log(), "");
  // An empty cell has no Nibbit to weigh: reported, 0.
  EXPECT_FLOAT_EQ(PlayerMustDie(2, 0), 0.0f);
  EXPECT_NE(Log().find("GameObjects.PlayerMustDie: strange Player.x and Player.y"),
            std::string::npos);
}

TEST_F(ObjectsCoreTest, ReflectionOnABurningCellIsLost) {
  Load({
      "R.",
      "##",
  });
  TPushing* bomb = Add(CreateObjectFromCell(0, 0));
  TExpl* fire = Add(new TExpl(1, 0, BlastPlain));
  bomb->x0 = 1;  // as if it had arrived there
  bomb->PlaceReflection();
  EXPECT_EQ(ObjectAt(1, 0), fire);
  EXPECT_EQ(MapCells[1][0].cType, CellExplosion);
  EXPECT_EQ(Log(), "");
}

TEST_F(ObjectsCoreTest, UnknownCodeForAnObjectIsReported) {
  Load({
      "c",
      "#",
  });
  EXPECT_EQ(CreateObjectFromCell(0, 0), nullptr);
  EXPECT_NE(Log().find("Unknown cType of cell"), std::string::npos);
}

// --- Falling and rolling ----------------------------------------------------

class ObjectsFallTest : public ObjectsFixture {};

// A Droplet on a support, side columns as given: where it ends up.
TEST_F(ObjectsFallTest, RollingPreferences) {
  struct Case {
    const char* Name;
    Rows Level;
    Rows After;
  };
  const Case cases[] = {
      {"both sides free: left", {".o.", ".o.", "###"}, {"...", "oo.", "###"}},
      {"left lower cell taken: right", {".o.", "co.", "###"}, {"...", "coo", "###"}},
      {"on a Diamond", {".o.", ".d.", "###"}, {"...", "od.", "###"}},
      {"on a Snowflake", {".o.", ".s.", "###"}, {"...", "os.", "###"}},
      {"on an Ice Wall", {".o.", ".#.", "###"}, {".o.", ".#.", "###"}},
      {"on a Bomb", {".o.", ".B.", "###"}, {".o.", ".B.", "###"}},
      {"on a Cloud", {".o.", ".c.", "###"}, {".o.", ".c.", "###"}},
      {"on Nibbit", {".o.", ".N.", "###"}, {".o.", ".N.", "###"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Map.FreeChildren();
    Load(c.Level);
    if (!ObjectAt(1, 0)) Add(new TStone(1, 0));  // woken, whatever holds it
    Step(100);
    EXPECT_EQ(Grid(), c.After);
    EXPECT_TRUE(Player == nullptr || Player->Hits.empty());
    Player = nullptr;
    MapPlayer = nullptr;
  }
}

TEST_F(ObjectsFallTest, StackOfTwoIsWokenOneAfterTheOther) {
  Load({
      "o",
      "o",
      "c",
      ".",
      ".",
  });
  // Nibbit eats the Cloud: its cell is freed.
  MapCells[0][2].cType = 0;
  WakeAround(0, 2, DirNone);
  ASSERT_EQ(Map.Count, 1);
  TGameObject* lower = static_cast<TGameObject*>(Map.First);
  EXPECT_EQ(ObjectAt(0, 1), lower);
  EXPECT_EQ(ObjectAt(0, 0), nullptr) << "the upper one still rests";
  // Its first step decides to fall; 18 more take it out of its cell.
  Step(18);
  EXPECT_EQ(ObjectAt(0, 0), nullptr);
  Step();  // the lower one leaves its cell: the upper one follows
  EXPECT_NE(ObjectAt(0, 0), nullptr);
  Step(60);
  EXPECT_EQ(Grid(), (Rows{".", ".", ".", "o", "o"}));
}

TEST_F(ObjectsFallTest, PairRollsOffTogether) {
  Load({
      "o...",
      "oc..",
      "o...",
      "####",
  });
  // Nibbit leaves the Cloud's cell to the right: the two Droplets above the
  // bottom one roll off together; the upper one lands on the lower one and
  // rolls on to the right.
  MapCells[1][1].cType = 0;
  WakeAround(1, 1, DirRight);
  EXPECT_EQ(CountObjects(TypeStone), 2);
  Step(120);
  EXPECT_EQ(Grid(), (Rows{"....", "....", "ooo.", "####"}));
  EXPECT_EQ(Log(), "");
}

TEST_F(ObjectsFallTest, DropletOnRestingBombBlowsUpWithIt) {
  Load({
      ".o.",
      "...",
      ".B.",
      "###",
  });
  Step(19);  // one step to decide, 18 to fall: the fall ends on the Bomb
  EXPECT_EQ(CountCells(CellDroplet), 0) << "caught in the blast";
  EXPECT_EQ(Grid(), (Rows{"...", "xxx", "xxx", "###"}));
  EXPECT_EQ(CountObjects(TypeTimer), 0) << "a resting Bomb explodes at once";
}

TEST_F(ObjectsFallTest, DropletOnMovingJawz) {
  Load({
      "..o..",
      ".....",
      "..J..",
      "#####",
  });
  auto* jawz = static_cast<TMoving*>(ObjectAt(2, 2));
  jawz->Move(1, 0, 40);  // crossing to (3, 2), slowly
  Step(19);
  EXPECT_TRUE(jawz->Dead);
  EXPECT_EQ(CountObjects(TypeStone), 0);
  EXPECT_EQ(CountCells(CellDroplet), 0);
  EXPECT_EQ(CountCells(CellJawz), 0);
  EXPECT_EQ(MapCells[2][2].cType, CellExplosion) << "where it was";
  EXPECT_EQ(CountObjects(TypeTimer), 1) << "and one cell further on, 20 steps later";
  Step(19);
  EXPECT_EQ(CountObjects(TypeTimer), 0);
  EXPECT_EQ(MapCells[4][2].cType, CellExplosion);
}

TEST_F(ObjectsFallTest, DropletLandingOnNibbitHurtsOnce) {
  Load({
      "o",
      ".",
      "N",
      "#",
  });
  Step(19);
  ASSERT_EQ(Player->Hits.size(), 1u);
  EXPECT_FLOAT_EQ(Player->Hits[0].Amount, 1.0f);
  EXPECT_EQ(Player->State, StateHurt);
  Step(200);
  EXPECT_EQ(Player->Hits.size(), 1u);
  EXPECT_EQ(Grid(), (Rows{".", "o", "N", "#"}));
  EXPECT_EQ(Map.Count, 1) << "only Nibbit is left";
}

TEST_F(ObjectsFallTest, DiamondRestsAtTheFrameItTurnedTo) {
  Load({
      "d",
      "c",
      ".",
      "#",
  });
  MapCells[0][0].cPhase = 40;  // frame Trunc(40 / 64 * 15) = 9
  MapCells[0][1].cType = 0;
  WakeAround(0, 1, DirNone);
  auto* diamond = static_cast<TDiamond*>(ObjectAt(0, 0));
  ASSERT_NE(diamond, nullptr);
  EXPECT_EQ(diamond->Phase, 9);
  Step(37);  // decides, falls two cells and rests while the clock reads 36
  EXPECT_EQ(CountCells(CellDiamond), 1);
  EXPECT_EQ(MapCells[0][2].cPhase, 38 - 36);
}

// --- Bombs ------------------------------------------------------------------

class ObjectsBombTest : public ObjectsFixture {};

TEST_F(ObjectsBombTest, BombLanding) {
  struct Case {
    const char* Name;
    Rows Level;
    bool Explodes;
    float Hit;  // amount Nibbit is hurt by, 0 none
  };
  const Case cases[] = {
      {"on an Ice Wall", {".B.", "...", "###"}, true, 0},
      {"on a Cloud", {".B.", "...", ".c.", "###"}, true, 0},
      {"at the bottom edge", {".B.", "..."}, true, 0},
      {"on Nibbit", {".B.", "...", ".N.", "###"}, false, 1},
      {"on a burning cell", {".B.", "...", ".x.", "###"}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Map.FreeChildren();
    Player = nullptr;
    MapPlayer = nullptr;
    Load(c.Level);
    Step(36);
    EXPECT_EQ(CountCells(CellBomb), c.Explodes ? 0 : 1);
    EXPECT_EQ(MapCells[1][1].cType, c.Explodes ? CellExplosion : CellBomb);
    if (Player) {
      ASSERT_EQ(Player->Hits.size(), 1u);
      EXPECT_FLOAT_EQ(Player->Hits[0].Amount, c.Hit);
      EXPECT_EQ(Player->State, StateHurt);
    }
  }
}

TEST_F(ObjectsBombTest, BombKillsNibbitClimbingIntoIt) {
  Load({
      "B",
      ".",
      ".",
      "N",
      "#",
  });
  Step(18);  // one step before the Bomb arrives in (0, 1)
  Player->Move(0, -1, 18);
  Step();
  ASSERT_EQ(Player->Hits.size(), 1u);
  EXPECT_FLOAT_EQ(Player->Hits[0].Amount, 1000.0f);
  EXPECT_EQ(Player->State, StateDead);
  EXPECT_EQ(Host.Outcomes, std::vector<int32_t>{2});
}

TEST_F(ObjectsBombTest, BombPushedOverAGapFallsAndExplodes) {
  Load({
      "B..",
      "#..",
      "###",
  });
  TPushing* bomb = Add(CreateObjectFromCell(0, 0));
  bomb->StartPushed(1, 0);
  Step(27);
  EXPECT_EQ(MapCells[1][1].cType, CellBomb) << "falling on the next step";
  Step(18);
  EXPECT_EQ(CountCells(CellBomb), 0);
  EXPECT_EQ(MapCells[1][1].cType, CellExplosion);
}

TEST_F(ObjectsBombTest, RemoteBombPushedOverAGapStaysInTheAir) {
  Load({
      "R..",
      "#..",
      "###",
  });
  TPushing* bomb = Add(CreateObjectFromCell(0, 0));
  bomb->StartPushed(1, 0);
  Step(27);
  EXPECT_EQ(Grid(), (Rows{".R.", "#..", "###"}));
  EXPECT_EQ(Map.Count, 0);
  Step(50);
  EXPECT_EQ(Grid(), (Rows{".R.", "#..", "###"}));
}

TEST_F(ObjectsBombTest, MineCountsDown72StepsAndTakesBackItsCell) {
  Load({
      ".N..",
      "####",
  });
  // Nibbit plants it: the Mine registers, then Nibbit takes the cell back.
  MapCells[1][0].cObject = nullptr;
  TBomb3* mine = Add(new TBomb3(1, 0));
  Player->EnterCell(1, 0);
  Step(10);
  EXPECT_EQ(ObjectAt(1, 0), Player) << "Nibbit still stands on it";
  EXPECT_EQ(MapCells[1][0].cType, CellNibbit);
  Player->Move(1, 0, 18);
  Step();
  EXPECT_EQ(ObjectAt(1, 0), mine) << "Nibbit is headed elsewhere";
  EXPECT_EQ(MapCells[1][0].cType, CellMine);
  Step(18);
  EXPECT_EQ(ObjectAt(1, 0), mine) << "his leaving does not free it";
  Player->Move(1, 0, 18);
  Step(72 - 30);
  EXPECT_FALSE(mine->Dead);
  EXPECT_EQ(CountCells(CellExplosion), 0);
  Step();
  EXPECT_EQ(CountCells(CellMine), 0);
  EXPECT_EQ(MapCells[1][0].cType, CellExplosion);
  EXPECT_TRUE(Player->Hits.empty()) << "he got away in time";
}

}  // namespace
