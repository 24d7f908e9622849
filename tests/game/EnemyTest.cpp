// Enemies on a real map: the left-hand rule, bites, and what they leave
// behind when smashed.
#include <string>
#include <vector>

#include "game/fixtures/PlayFixture.h"

namespace {

using play::PlayFixture;
using play::TLevelText;

class EnemyTest : public PlayFixture {};

TEST_F(EnemyTest, ComesBackFromTheEndOfACorridorByTwoRightTurns) {
  // Nibbit is walled off far below.
  LoadRows({"00000000", "0>    00", "00000000", "0@000000", "00000000"});
  auto* jawz = ObjectAt<TEnemy>(1, 1);
  ASSERT_NE(jawz, nullptr);
  std::vector<uint8_t> headings{jawz->Direct};
  for (int i = 0; i < 200; ++i) {
    Step();
    if (jawz->Direct != headings.back()) headings.push_back(jawz->Direct);
    ASSERT_EQ(jawz->y0, 1) << "left the corridor at step " << i + 1;
    ASSERT_TRUE(jawz->x1 >= 1 && jawz->x1 <= 5);
  }
  // Right, down (blocked: turned again), left, up, right ...
  ASSERT_GE(headings.size(), 3u);
  EXPECT_EQ(headings[0], DirRight);
  EXPECT_EQ(headings[1], DirDown);
  EXPECT_EQ(headings[2], DirLeft);
  // Two moves of 18 steps (1 -> 5 is four cells), two turns of 10, then on
  // its way back.
  EXPECT_LT(jawz->x0, 5);
}

TEST_F(EnemyTest, WithoutHeadingKeepsTurningOnTheSpot) {
  LoadRows({"0000000", "0     0", "0  J  0", "0     0", "0000000", "0@00000", "0000000"});
  auto* jawz = ObjectAt<TEnemy>(3, 2);
  ASSERT_NE(jawz, nullptr);
  Step(100);
  EXPECT_EQ(jawz->State, TEnemy::StateTurn);
  EXPECT_EQ(jawz->Direct, DirNone);
  EXPECT_EQ(jawz->x1, 3);
  EXPECT_EQ(jawz->y1, 2);
}

// Nibbit walks left out of the cell on the enemy's left; the enemy decides
// when he has done the given number of steps of his 18.
struct TFollowCase {
  const char* Name;
  int32_t NibbitSteps;
  bool Follows;
};

class EnemyFollowTest : public PlayFixture, public ::testing::WithParamInterface<TFollowCase> {};

TEST_P(EnemyFollowTest, FollowsNibbitOnlyUntilHalfOfHimIsOut) {
  LoadRows({"00000", "0   0", "0 @^0", "00000"});
  auto* enemy = ObjectAt<TEnemy>(3, 2);
  ASSERT_NE(enemy, nullptr);
  Hold({ScanLeft});
  PollKeyboard();
  for (int32_t i = 0; i < GetParam().NibbitSteps; ++i) Nibbit().Step();
  ASSERT_EQ(Nibbit().x1, 1);
  enemy->NextAction();
  if (GetParam().Follows) {
    // Turning left, after him.
    EXPECT_EQ(enemy->State, TEnemy::StateTurn);
    EXPECT_EQ(enemy->NewDirect, DirLeft);
  } else {
    // Straight on, and a right turn when it arrives.
    EXPECT_EQ(enemy->State, StateMove);
    EXPECT_EQ(enemy->y1, 1);
    EXPECT_EQ(enemy->TurnRightNext, 1);
    for (int i = 0; i < 18; ++i) enemy->Step();
    EXPECT_EQ(enemy->State, TEnemy::StateTurn);
    EXPECT_EQ(enemy->NewDirect, DirRight);
  }
}

// After 9 of his steps 8/18 of him are out, after 12 steps 11/18.
INSTANTIATE_TEST_SUITE_P(Progress, EnemyFollowTest,
                         ::testing::Values(TFollowCase{"LessThanHalfOut", 9, true},
                                           TFollowCase{"MoreThanHalfOut", 12, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EnemyTest, BitesNibbitAndTurnsRightInsteadOfEnteringHisCell) {
  LoadRows({"000000", "0>@  0", "000000"});
  auto* jawz = ObjectAt<TEnemy>(1, 1);
  Step();
  ASSERT_EQ(Host.HeartHealth.size(), 1u);
  EXPECT_FLOAT_EQ(Host.HeartHealth[0], 0.75f);
  EXPECT_EQ(jawz->State, TEnemy::StateTurn);
  EXPECT_EQ(jawz->NewDirect, DirDown);
  EXPECT_EQ(jawz->x1, 1);
  EXPECT_EQ(Cell(2, 1).cType, CellNibbit);
}

// A Droplet drops through a gap onto a Lookie turning in its cave.
struct TLookieCase {
  const char* Name;
  std::vector<std::string> Rows;
  int32_t Diamonds;
};

class EnemyLookieTest : public PlayFixture, public ::testing::WithParamInterface<TLookieCase> {};

TEST_P(EnemyLookieTest, SmashedLookieTurnsItsBlockIntoDiamonds) {
  LoadRows(GetParam().Rows);
  Step(100);
  EXPECT_EQ(CountCells(CellDiamond), GetParam().Diamonds);
  EXPECT_EQ(CountCells(CellLookie), 0);
  EXPECT_EQ(Host.Awards, std::vector<int32_t>{150});
}

INSTANTIATE_TEST_SUITE_P(Caves, EnemyLookieTest,
                         ::testing::Values(TLookieCase{"OpenCave",
                                                       {"00000", "00o00", "0   0", "0 L 0", "0   0",
                                                        "00000", "0@000", "00000"},
                                                       9},
                                           TLookieCase{"BesideIceWall",
                                                       {"00000", "00o00", "0  00", "0 L00", "0  00",
                                                        "00000", "0@000", "00000"},
                                                       6}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EnemyTest, JawzSmashedBetweenCellsExplodesTwiceTwentyStepsApart) {
  LoadRows({"xxxxxxx", "0>    0", "xxxxxxx", "0000000", "0@00000", "0000000"});
  auto* jawz = ObjectAt<TEnemy>(1, 1);
  Step(9);
  ASSERT_EQ(jawz->State, StateMove);
  ASSERT_EQ(jawz->x1, 2);
  // As a falling thing smashes it.
  jawz->Die();
  jawz->RemoveFromMap();
  jawz->Explode();
  EXPECT_EQ(Cell(1, 1).cType, CellExplosion);
  EXPECT_EQ(Cell(2, 1).cType, CellExplosion);
  EXPECT_EQ(Cell(3, 1).cType, CellEmpty);
  Step(19);
  EXPECT_EQ(Cell(3, 1).cType, CellEmpty);
  Step(1);
  EXPECT_EQ(Cell(3, 1).cType, CellExplosion);
  EXPECT_EQ(Cell(4, 1).cType, CellEmpty);
}

}  // namespace
