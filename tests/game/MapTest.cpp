// The game map: what a load creates and in which order, the random phases,
// refused levels, where the level comes from, and the grid as text.
#include <fstream>
#include <vector>

#include "config/uOptions.h"
#include "game/fixtures/PlayFixture.h"
#include "render/uV.h"

namespace {

using play::PlayFixture;
using play::TLevelText;

class MapTest : public PlayFixture {};

struct TCellPos {
  int32_t x, y;
  bool operator==(const TCellPos&) const = default;
};

std::vector<TCellPos> ObjectCells(const TMap& map) {
  std::vector<TCellPos> cells;
  for (TBasic* o = map.First; o; o = o->Next)
    if (auto* m = dynamic_cast<TMoving*>(o)) cells.push_back({m->x0, m->y0});
  return cells;
}

TEST_F(MapTest, CreatesObjectsBottomRowFirstAndEachRowFromTheRight) {
  LoadRows({"00000000", "0J  o  0", "0  L  J0", "0@   J 0", "00000000"});
  EXPECT_EQ(ObjectCells(*Map),
            (std::vector<TCellPos>{{5, 3}, {1, 3}, {6, 2}, {3, 2}, {4, 1}, {1, 1}}));
  EXPECT_EQ(MapPlayer, ObjectAt<TPlayer>(1, 3));
}

TEST_F(MapTest, StackedDropletsInTheAirBothFallLowerOneFirst) {
  LoadRows({"00000", "0 o 0", "0 o 0", "0   0", "0@  0", "00000"});
  const std::vector<TCellPos> cells = ObjectCells(*Map);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[1], (TCellPos{2, 2}));
  EXPECT_EQ(cells[2], (TCellPos{2, 1}));
  // The lower one claims the cell below on its first step, the upper one
  // then falls into the cell it leaves.
  Step(20);
  EXPECT_EQ(Cell(2, 4).cType, CellDroplet);
  EXPECT_EQ(Cell(2, 3).cType, CellDroplet);
}

TEST_F(MapTest, DropletOnADropletWithBothSidesFreeRollsLeftFirst) {
  LoadRows({"0000000", "0  o  0", "0  o  0", "0000000", "0@00000", "0000000"});
  auto* top = ObjectAt<TStone>(3, 1);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(ObjectAt<TStone>(3, 2), nullptr);  // the lower one rests on the wall
  Step();
  EXPECT_EQ(top->State, StateSlide);
  EXPECT_EQ(top->x1, 2);
}

TEST_F(MapTest, BombOnTheFloorStaysACellAndOneInTheAirFallsAndExplodes) {
  LoadRows({"0000000", "0   B 0", "0     0", "0B    0", "0000000", "0@00000", "0000000"});
  EXPECT_EQ(ObjectAt<TBomb1>(1, 3), nullptr);
  ASSERT_NE(ObjectAt<TBomb1>(4, 1), nullptr);
  Step(37);
  EXPECT_EQ(Cell(4, 3).cType, CellExplosion);
  EXPECT_EQ(Cell(1, 3).cType, CellBomb);
}

TEST_F(MapTest, SameSeedGivesEveryCellTheSamePhaseInReadingOrder) {
  const std::vector<std::string> rows = {"0000", "0 @0", "0000"};
  LoadRows(rows);
  std::vector<int32_t> first;
  for (int32_t y = 0; y < MapHeight; ++y)
    for (int32_t x = 0; x < MapWidth; ++x) first.push_back(Cell(x, y).cPhase);
  LoadRows(rows);
  std::vector<int32_t> second;
  for (int32_t y = 0; y < MapHeight; ++y)
    for (int32_t x = 0; x < MapWidth; ++x) second.push_back(Cell(x, y).cPhase);
  EXPECT_EQ(first, second);
  RandSeed = 500;
  for (int32_t phase : first) EXPECT_EQ(phase, int32_t(Random(1000)));
}

TEST_F(MapTest, RefusesLevelsWithoutExactlyOneNibbit) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> levels = {
      {{"000", "0 0", "000"}, "TMap.LoadLevel: the level has no Nibbit"},
      {{"0000", "0@@0", "0000"}, "TMap.LoadLevel: the level has 2 Nibbits; it needs exactly one"},
  };
  for (const auto& [rows, message] : levels) {
    TLevelText text;
    text.Rows = rows;
    TLevelEntry entry;
    ASSERT_EQ(ParseLevelSource(play::SourceOf(text), entry), "");
    TMap map(entry.Level, entry.Cells);
    EXPECT_FALSE(map.Loaded);
    EXPECT_EQ(map.LoadError, message);
    EXPECT_EQ(map.Count, 0);
    EXPECT_EQ(MapWidth, 0);
    EXPECT_EQ(MapPlayer, nullptr);
    map.Step();  // nothing to do, nothing breaks
  }
}

TEST_F(MapTest, WithSeparateLevelPlaysTheFileLastTxtNamesAndWithoutAPlayerNothing) {
  const uint8_t savedSeparate = Options.SeparateLevel;
  TLevelText text;
  text.Rows = {"00000", "0@ $0", "00000"};
  text.Diamonds = 1;
  TLevelEntry entry;
  ASSERT_EQ(ParseLevelSource(play::SourceOf(text), entry), "");
  const std::vector<uint8_t> file = EncodeLevelRecord(entry.Level, entry.Cells);
  std::filesystem::create_directories(Dir / "Levels");
  std::ofstream(Dir / "my.lev", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  std::ofstream(Dir / "Levels" / "Last.txt") << (Dir / "my.lev").string() << "\n";

  Options.SeparateLevel = 1;
  {
    TMap map;
    EXPECT_TRUE(map.Loaded) << map.LoadError;
    EXPECT_EQ(MapWidth, 5);
    EXPECT_EQ(map.LevelData.Header.DiamondsToEat, 1);
  }
  Options.SeparateLevel = 0;
  {
    TMap map;  // no player, so no collection to read
    EXPECT_FALSE(map.Loaded);
    EXPECT_EQ(map.LoadError, "TMap.LoadLevel: the level could not be loaded");
  }
  Options.SeparateLevel = savedSeparate;
}

TEST_F(MapTest, GridTextUsesTheLevelLegendWithEnemiesByTheirHeading) {
  TLevelText text;
  text.Rows = {"0123", "x.~*", "@BRM", "o$+-", "|enw", "s#=!",
               "ENWS", "TX? ", ">^<v", ")A(U", "JL a"};
  text.Extra = "legend a = 121 none\n";
  Load(text);
  const std::string expected = "0123\nx.~*\n@BRM\no$+-\n|enw\ns#=!\nENWS\nTX? \n>^<v\n)A(U\nJL %\n";
  // Before any step the objects are where the level put them; the
  // explosion cell burns as '*'.
  EXPECT_EQ(MapToText(), expected);
}

TEST_F(MapTest, FreedEnemiesPayOnlyWhileTheGameScreenIsThere) {
  LoadRows({"00000", "0@ J0", "00000"});
  auto* jawz = ObjectAt<TEnemy>(3, 1);
  jawz->Die();
  jawz->RemoveFromMap();
  Step();
  EXPECT_EQ(Host.Awards, std::vector<int32_t>{100});
  LoadRows({"00000", "0@ L0", "00000"});
  CloseMap();
  EXPECT_EQ(Host.Awards, std::vector<int32_t>{100});
}

}  // namespace

namespace {

// Lightning strikes by the rules' generator, so where it may strike must not
// follow the display or the zoom: a level far wider than any view plays the
// same draws whatever both are.
TEST_F(MapTest, LightningReachDoesNotFollowTheDisplayOrTheZoom) {
  const TOptionsRec saved = Options;
  const float savedCellSize = CellSize;
  std::string clouds(118, '~');
  std::vector<std::string> rows = {std::string(120, '0')};
  for (int i = 0; i < 6; ++i) rows.push_back("0" + clouds + "0");
  rows.push_back("0@" + std::string(117, ' ') + "0");
  rows.push_back(std::string(120, '0'));
  struct TCase {
    int32_t Width, Height;
    float CellSize;  // world units; 0: no view yet
  };
  const TCase cases[] = {{1024, 768, 0},
                         {1024, 768, 2.f * 16 / 768},
                         {800, 600, 2.f * 64 / 600},
                         {1920, 1080, 2.f * 8 / 1080},
                         {640, 480, 2.f * 128 / 480}};
  std::vector<uint32_t> seeds;
  for (const TCase& c : cases) {
    Options.Width = c.Width;
    Options.Height = c.Height;
    CellSize = c.CellSize;
    LoadRows(rows);
    Step(300);
    seeds.push_back(RandSeed);
  }
  Options = saved;
  CellSize = savedCellSize;
  for (size_t i = 1; i < seeds.size(); ++i) EXPECT_EQ(seeds[i], seeds[0]) << "case " << i;
  EXPECT_EQ(LightningScanReach().Columns, 85);
  EXPECT_EQ(LightningScanReach().Rows, 64);
}

}  // namespace
