// The cell codes and the grid: the kind table against every byte value, the
// code predicates as tables, the direction helpers, SetCellImage's marking
// and the wake-up tests CanStartFall and CanStartSlide.
#include <gtest/gtest.h>

#include <memory>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "TempProgramDir.h"
#include "core/uT.h"
#include "game/uGameObjects.h"

namespace {

namespace fs = std::filesystem;

// A temporary program folder, so that reports land in its Error.log.
class CellsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Temp = std::make_unique<TTempProgramDir>("wd-cells");
    Dir = Temp->Path();
    ResetWorld();
    SetLevel(8, 8);
  }
  void TearDown() override {
    ResetWorld();
    Temp.reset();
  }
  static void SetLevel(int32_t w, int32_t h) {
    MapWidth = w;
    MapHeight = h;
    for (int32_t x = 0; x < w; ++x)
      for (int32_t y = 0; y < h; ++y) MapCells[x][y] = TMapCell{};
  }
  static void Put(int32_t x, int32_t y, uint8_t code) { MapCells[x][y].cType = code; }
  std::string Log() const {
    std::error_code ec;
    if (!fs::exists(Dir / "Error.log", ec)) return "";
    std::ifstream file(Dir / "Error.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  fs::path Dir;
  std::unique_ptr<TTempProgramDir> Temp;
};

// Kind index of every code, from the code ranges of the table.
int32_t ExpectedKind(int c) {
  const int singles[][2] = {{0, 0},    {10, 1},   {11, 2},   {20, 3},   {30, 4},   {31, 5},
                            {40, 6},   {50, 7},   {51, 8},   {52, 9},   {60, 10},  {61, 11},
                            {120, 24}, {121, 25}, {122, 26}, {130, 27}, {131, 28}, {132, 29},
                            {140, 30}, {141, 31}, {150, 32}};
  for (auto [code, kind] : singles)
    if (c == code) return kind;
  if (c >= 80 && c <= 88) return 12 + (c - 80);
  if (c >= 100 && c <= 102) return 21 + (c - 100);
  return -1;
}

TEST_F(CellsTest, EveryByteHasTheKindOfTheTable) {
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(KindOfCode(uint8_t(c)), ExpectedKind(c));
    if (ExpectedKind(c) >= 0) {
      EXPECT_EQ(GetIndexCell(uint8_t(c)), ExpectedKind(c));
      EXPECT_EQ(CellKinds[size_t(ExpectedKind(c))].Code, c);
    }
  }
  EXPECT_EQ(Log(), "") << "valid codes are never reported";
}

TEST_F(CellsTest, UnknownCodeIsReportedAndCountsAsEmpty) {
  for (uint8_t c : {1, 89, 99, 103, 119, 255}) EXPECT_EQ(GetIndexCell(c), 0);
  EXPECT_NE(Log().find("uT.GetIndexCell: unknown cell type"), std::string::npos);
}

struct TPredicateCase {
  const char* Name;
  bool (*Test)(uint8_t);
  std::set<int> True;  // exactly these bytes
};

std::set<int> Range(int lo, int hi, std::set<int> more = {}) {
  for (int c = lo; c <= hi; ++c) more.insert(c);
  return more;
}

TEST_F(CellsTest, PredicatesHoldForExactlyTheirCodes) {
  const TPredicateCase cases[] = {
      {"IsFallingKind", IsFallingKind, {50, 60, 61}},
      {"IsRoundKind", IsRoundKind, {60, 61}},
      {"IsSlipperyTop", IsSlipperyTop, Range(100, 119, {60, 61})},
      {"IsSidePushable", IsSidePushable, {50, 51, 60}},
      {"IsVertPushable", IsVertPushable, {51}},
      {"IsPipeKind", IsPipeKind, Range(120, 122, Range(130, 132))},
      {"IsGravPipeKind", IsGravPipeKind, Range(130, 132)},
      {"IsBlastProof", IsBlastProof, Range(80, 99)},
  };
  for (const TPredicateCase& p : cases)
    for (int c = 0; c < 256; ++c)
      EXPECT_EQ(p.Test(uint8_t(c)), p.True.count(c) == 1) << p.Name << "(" << c << ")";
}

TEST_F(CellsTest, DirectionHelpers) {
  const struct {
    uint8_t Dir;
    TStep Step;
    float Angle;
  } steps[] = {{0, {1, 0}, 0},
               {1, {0, -1}, float(M_PI / 2)},
               {2, {-1, 0}, float(M_PI)},
               {3, {0, 1}, float(3 * M_PI / 2)},
               {4, {0, 0}, 0},
               {5, {0, 0}, 0},
               {255, {0, 0}, 0}};
  for (const auto& s : steps) {
    EXPECT_EQ(StepOf(s.Dir), s.Step) << int(s.Dir);
    EXPECT_FLOAT_EQ(AngleOf(s.Dir), s.Angle) << int(s.Dir);
    if (s.Dir < 4) {
      EXPECT_EQ(DirectionOf(s.Step.dx, s.Step.dy), s.Dir);
    }
  }
  // The vertical component wins; no step is no direction.
  EXPECT_EQ(DirectionOf(1, 1), DirDown);
  EXPECT_EQ(DirectionOf(-5, -2), DirUp);
  EXPECT_EQ(DirectionOf(-3, 0), DirLeft);
  EXPECT_EQ(DirectionOf(0, 0), DirNone);
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b) {
      bool opposite = (a < 4 && b < 4 && (a + 2) % 4 == b);
      EXPECT_EQ(IsOpposite(uint8_t(a), uint8_t(b)), opposite) << a << "," << b;
    }
}

TEST_F(CellsTest, SetCellImageMarksOldAndNewKinds) {
  ChangedKinds.reset();
  MapCells[2][3].cImage = CellCloud;
  SetCellImage(2, 3, CellDiamond);
  EXPECT_EQ(MapCells[2][3].cImage, CellDiamond);
  EXPECT_EQ(ChangedKinds, TKindSet().set(1).set(11));

  // The same picture again still marks its kind.
  ChangedKinds.reset();
  SetCellImage(2, 3, CellDiamond);
  EXPECT_EQ(ChangedKinds, TKindSet().set(11));

  // An invalid code is reported, marked as kind 0 and stored all the same.
  ChangedKinds.reset();
  SetCellImage(2, 3, 99);
  EXPECT_EQ(MapCells[2][3].cImage, 99);
  EXPECT_EQ(ChangedKinds, TKindSet().set(0).set(11));
  EXPECT_NE(Log().find("uT.GetIndexCell: unknown cell type"), std::string::npos);
}

TEST_F(CellsTest, CanStartFall) {
  Put(1, 1, CellBomb);
  Put(2, 1, CellDroplet);
  Put(3, 1, CellDiamond);
  Put(4, 1, CellRemoteBomb);  // never falls
  Put(5, 1, CellDroplet);
  Put(5, 2, CellCloud);    // held up
  Put(6, 7, CellDroplet);  // on the bottom row: the border holds it
  EXPECT_TRUE(CanStartFall(1, 1));
  EXPECT_TRUE(CanStartFall(2, 1));
  EXPECT_TRUE(CanStartFall(3, 1));
  EXPECT_FALSE(CanStartFall(4, 1));
  EXPECT_FALSE(CanStartFall(5, 1));
  EXPECT_FALSE(CanStartFall(6, 7));
  EXPECT_FALSE(CanStartFall(-1, 1));
  // A registered object is already moving.
  MapCells[2][1].cObject = reinterpret_cast<TGameObject*>(&MapCells[0][0]);
  EXPECT_FALSE(CanStartFall(2, 1));
}

// A Droplet at (3, 3) on a support, both cells of the left and right columns
// free: whether it rolls depends on the support alone.
TEST_F(CellsTest, CanStartSlideDependsOnTheSupport) {
  const struct {
    uint8_t Support;
    bool Slides;
  } cases[] = {{80, false},         {88, false},         {CellBomb, false},
               {CellCloud, false},  {CellNibbit, false}, {CellRemoteBomb, false},
               {CellDroplet, true}, {CellDiamond, true}, {100, true},
               {102, true}};
  for (const auto& c : cases) {
    SetLevel(8, 8);
    Put(3, 3, CellDroplet);
    Put(3, 4, c.Support);
    EXPECT_EQ(CanStartSlide(3, 3, -1), c.Slides) << int(c.Support);
    EXPECT_EQ(CanStartSlide(3, 3, +1), c.Slides) << int(c.Support);
  }
}

TEST_F(CellsTest, CanStartSlideNeedsAFreeSideColumnInsideTheField) {
  Put(3, 3, CellDiamond);
  Put(3, 4, CellDroplet);
  Put(2, 4, CellCloud);  // left: the landing cell is taken
  Put(4, 3, CellCloud);  // right: the cell beside is taken
  EXPECT_FALSE(CanStartSlide(3, 3, -1));
  EXPECT_FALSE(CanStartSlide(3, 3, +1));
  // At the left edge the side column is outside the level.
  Put(0, 5, CellDroplet);
  Put(0, 6, CellDroplet);
  EXPECT_FALSE(CanStartSlide(0, 5, -1));
  EXPECT_TRUE(CanStartSlide(0, 5, +1));
  // A Bomb is not round; an object in the cell is already moving.
  Put(6, 1, CellBomb);
  Put(6, 2, CellDroplet);
  EXPECT_FALSE(CanStartSlide(6, 1, -1));
  MapCells[0][5].cObject = reinterpret_cast<TGameObject*>(&MapCells[0][0]);
  EXPECT_FALSE(CanStartSlide(0, 5, +1));
}

TEST_F(CellsTest, A512WideLevelUsesTheWholeGrid) {
  MapWidth = 512;
  MapHeight = 512;
  EXPECT_TRUE(InField(511, 511));
  EXPECT_FALSE(InField(512, 0));
  EXPECT_FALSE(InField(0, 512));
  EXPECT_FALSE(InField(-1, 0));
  MapCells[511][510] = TMapCell{};
  MapCells[511][511] = TMapCell{};
  MapCells[511][510].cType = CellDroplet;
  EXPECT_TRUE(CanStartFall(511, 510));
  MapCells[511][511].cType = CellDroplet;
  EXPECT_FALSE(CanStartFall(511, 511)) << "the bottom row has nothing below";
}

}  // namespace
