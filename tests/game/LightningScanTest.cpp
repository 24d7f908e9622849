// The lightning scan walks the grid's set of Thunderclouds; the plain scan
// of every cell of the window around Nibbit is the reference. Generated
// levels full of Thunderclouds, bombs, falling things and enemies are
// played twice with the same random keys, once with each scan, and must
// give the same grid, the same Random state and the same objects at every
// step. The set itself must hold exactly the grid's Thunderclouds.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/fixtures/PlayFixture.h"

namespace {

using play::PlayFixture;

// The scan as it was: every cell of the window, rows top to bottom, each
// left to right.
class TPlainScanMap : public TMap {
 public:
  using TMap::TMap;

 protected:
  void Lightning() override {
    if (!MapPlayer) return;
    const TScanReach reach = LightningScanReach();
    const int32_t px = MapPlayer->x0, py = MapPlayer->y0;
    const int32_t left = MaxInt(0, px - reach.Columns),
                  right = MinInt(MapWidth - 1, px + reach.Columns);
    const int32_t top = MaxInt(0, py - reach.Rows), bottom = MinInt(MapHeight - 1, py + reach.Rows);
    for (int32_t y = top; y <= bottom; ++y) {
      for (int32_t x = left; x <= right; ++x) {
        const TMapCell& cell = MapCells[x][y];
        if (cell.cType == CellThundercloud && !cell.cObject && Random() < LightningChance)
          Add(new TBug(x, y));
      }
    }
  }
};

// A generator of its own, so that the levels do not depend on Random.
class TDice {
 public:
  explicit TDice(uint32_t seed) : State(seed) {}
  uint32_t Below(uint32_t n) {
    State = State * 1664525u + 1013904223u;
    return uint32_t((uint64_t(State >> 8) * n) >> 24);
  }

 private:
  uint32_t State;
};

struct TCase {
  const char* Name;
  int32_t W, H;
  bool GravityOn;
  uint32_t LevelSeed, KeySeed;
  int32_t Steps;
  int32_t Thunder;  // percent of Thunderclouds among the cells
};

TLevelEntry Generate(const TCase& c) {
  TDice dice(c.LevelSeed);
  TLevelEntry entry;
  entry.Level.Header.W = c.W;
  entry.Level.Header.H = c.H;
  entry.Level.Header.Gravity = c.GravityOn ? 1 : 0;
  entry.Level.Header.DiamondsToEat = 5;
  entry.Cells.assign(size_t(c.W) * size_t(c.H), 0);
  // Nibbit off the middle, so that the window is cut by the level's edges
  // on some sides and not on others as he walks.
  const int32_t nx = int32_t(dice.Below(uint32_t(c.W))), ny = int32_t(dice.Below(uint32_t(c.H)));
  // Percent of the cells besides the Thunderclouds; the rest is empty.
  const struct {
    uint8_t Code;
    int32_t Percent;
  } mix[] = {{CellBomb, 6},    {CellDroplet, 7},    {CellDiamond, 3},  {CellJawz, 1},
             {CellLookie, 1},  {CellRemoteBomb, 2}, {CellTerminal, 1}, {CellMine, 1},
             {CellIceWall, 2}, {CellCloud, 15}};
  for (int32_t y = 0; y < c.H; ++y)
    for (int32_t x = 0; x < c.W; ++x) {
      int32_t roll = int32_t(dice.Below(100)) - c.Thunder;
      uint8_t code = roll < 0 ? CellThundercloud : CellEmpty;
      for (const auto& m : mix) {
        if (roll < 0) break;
        if (roll < m.Percent) code = m.Code;
        roll -= m.Percent;
      }
      if (x == nx && y == ny) code = CellNibbit;
      const uint8_t dir = code == CellJawz || code == CellLookie ? uint8_t(dice.Below(4)) : DirNone;
      entry.Cells[size_t(y) * size_t(c.W) + size_t(x)] = CellWord(code, dir);
    }
  return entry;
}

// Arrows, now and then with Space or Ctrl, or nothing, held for a few steps.
std::vector<std::vector<uint8_t>> KeyPlan(const TCase& c) {
  static const uint8_t arrows[] = {ScanUp, ScanDown, ScanLeft, ScanRight};
  TDice dice(c.KeySeed);
  std::vector<std::vector<uint8_t>> plan;
  while (int32_t(plan.size()) < c.Steps) {
    std::vector<uint8_t> keys;
    const uint32_t roll = dice.Below(10);
    if (roll < 7) keys.push_back(arrows[dice.Below(4)]);
    if (roll == 7) keys = {ScanSpace, arrows[dice.Below(4)]};
    if (roll == 8) keys = {ScanLeftCtrl};
    for (uint32_t n = 5 + dice.Below(40); n > 0; --n) plan.push_back(keys);
  }
  plan.resize(size_t(c.Steps));
  return plan;
}

// One step as the map left it: the grid, the Random state and the objects.
struct TTrace {
  std::vector<size_t> Grids;
  std::vector<uint32_t> Seeds;
  std::vector<int32_t> Counts;
  int32_t FlashSteps = 0;  // steps with a flash going on
  int32_t BlastSteps = 0;  // steps with a burning cell
  int32_t CloudsAtStart = 0, CloudsAtEnd = 0;
};

class LightningScanTest : public PlayFixture {
 protected:
  // Played as the level session plays it, with the map of either scan.
  TTrace Play(const TCase& c, bool plain) {
    const TLevelEntry entry = Generate(c);
    const auto plan = KeyPlan(c);
    THeadlessGame host;
    CurrentGame = &host;
    RandSeed = LevelSeed;
    PresentationSeed = LevelSeed;
    StepCounter = 0;
    Keyboard->StartRecording();
    std::unique_ptr<TMap> map = plain ? std::make_unique<TPlainScanMap>(entry.Level, entry.Cells)
                                      : std::make_unique<TMap>(entry.Level, entry.Cells);
    TTrace trace;
    EXPECT_TRUE(map->Loaded) << map->LoadError;
    if (!map->Loaded) return trace;
    StartCounters(host, *map);
    trace.CloudsAtStart = CountCells(CellThundercloud);
    for (int32_t step = 0; step < c.Steps; ++step) {
      Hold({});
      for (uint8_t key : plan[size_t(step)]) Held[key] = 0x80;
      StepLevel(*map);
      trace.Grids.push_back(std::hash<std::string>{}(MapToText()));
      trace.Seeds.push_back(RandSeed);
      trace.Counts.push_back(map->Count);
      bool flash = false, blast = false;
      for (TBasic* o = map->First; o; o = o->Next) {
        flash = flash || static_cast<TGameObject*>(o)->MyType == TypeBug;
        blast = blast || static_cast<TGameObject*>(o)->MyType == TypeExpl;
      }
      trace.FlashSteps += flash;
      trace.BlastSteps += blast;
      if (!plain) ExpectSetIsTheGrid(step);
    }
    trace.CloudsAtEnd = CountCells(CellThundercloud);
    CurrentGame = nullptr;
    map.reset();
    return trace;
  }

  void ExpectSetIsTheGrid(int32_t step) {
    for (int32_t y = 0; y < MapHeight; ++y)
      for (int32_t x = 0; x < MapWidth; ++x)
        if (Thunderclouds.Contains(x, y) != (MapCells[x][y].cType == CellThundercloud)) {
          ADD_FAILURE() << "step " << step + 1 << ": the set and the grid differ at " << x << ", "
                        << y;
          return;
        }
  }
};

TEST_F(LightningScanTest, SetScanPlaysEveryStepAsThePlainScan) {
  const TCase cases[] = {
      // name                       W    H  gravity level key  steps thunder
      {"small, all in reach", 24, 16, true, 1, 2, 1500, 40},
      {"wide, cut left and right", 300, 40, false, 3, 4, 2000, 35},
      {"tall, cut top and bottom", 40, 260, true, 5, 6, 2000, 35},
      {"big, gravity off", 200, 150, false, 7, 8, 2000, 30},
      {"big, gravity on", 220, 180, true, 9, 10, 1000, 45},
      {"whole grid", 512, 512, false, 11, 12, 60, 30},
      {"three rows", 64, 3, true, 13, 14, 1000, 50},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TTrace set = Play(c, false);
    const TTrace plain = Play(c, true);
    ASSERT_EQ(set.Grids.size(), size_t(c.Steps));
    ASSERT_EQ(plain.Grids.size(), size_t(c.Steps));
    for (int32_t i = 0; i < c.Steps; ++i) {
      const size_t s = size_t(i);
      if (set.Grids[s] != plain.Grids[s] || set.Seeds[s] != plain.Seeds[s] ||
          set.Counts[s] != plain.Counts[s]) {
        ADD_FAILURE() << "the scans part at step " << i + 1;
        break;
      }
    }
    // The case did what it is there for: clouds flashed, things blew up,
    // and some Thunderclouds went (blasted or eaten).
    EXPECT_GT(set.FlashSteps, 0);
    EXPECT_GT(set.BlastSteps, 0);
    EXPECT_LT(set.CloudsAtEnd, set.CloudsAtStart);
  }
}

TEST(CellSetTest, WalksAWindowInReadingOrderAndForgetsEmptiedRows) {
  TCellSet set;
  const std::vector<std::pair<int32_t, int32_t>> members = {
      {0, 0}, {63, 0}, {64, 0}, {511, 0}, {5, 1}, {200, 63}, {200, 64}, {0, 511}, {511, 511}};
  for (auto [x, y] : members) set.Insert(x, y);
  auto walk = [&set](int32_t left, int32_t top, int32_t right, int32_t bottom) {
    std::vector<std::pair<int32_t, int32_t>> seen;
    set.ForEachIn(left, top, right, bottom,
                  [&seen](int32_t x, int32_t y) { seen.emplace_back(x, y); });
    return seen;
  };
  EXPECT_EQ(walk(0, 0, 511, 511), members);
  EXPECT_EQ(walk(63, 0, 200, 64),
            (std::vector<std::pair<int32_t, int32_t>>{{63, 0}, {64, 0}, {200, 63}, {200, 64}}));
  EXPECT_EQ(walk(6, 1, 199, 510), (std::vector<std::pair<int32_t, int32_t>>{}));
  EXPECT_EQ(walk(5, 0, 4, 511), (std::vector<std::pair<int32_t, int32_t>>{})) << "an empty window";
  set.Erase(5, 1);
  set.Erase(5, 1);
  EXPECT_FALSE(set.Contains(5, 1));
  set.Erase(63, 0);
  EXPECT_TRUE(set.Contains(64, 0)) << "the neighbour stays";
  EXPECT_EQ(walk(0, 0, 100, 100), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {64, 0}}));
  // A visit that adds a member further on sees it; one behind is not seen.
  std::vector<std::pair<int32_t, int32_t>> seen;
  set.ForEachIn(0, 0, 511, 511, [&](int32_t x, int32_t y) {
    seen.emplace_back(x, y);
    if (x == 64 && y == 0) {
      set.Insert(65, 0);
      set.Insert(1, 0);
    }
  });
  EXPECT_EQ(seen,
            (std::vector<std::pair<int32_t, int32_t>>{
                {0, 0}, {64, 0}, {65, 0}, {511, 0}, {200, 63}, {200, 64}, {0, 511}, {511, 511}}));
  set.Clear();
  EXPECT_EQ(walk(0, 0, 511, 511), (std::vector<std::pair<int32_t, int32_t>>{}));
}

}  // namespace
