// Explosions and the short-lived objects: the blast block at edges and
// walls, Nibbit in a blast, chains, Lookie Diamonds, burning cells, the
// Terminal, eating, and the Random draws with and without drawing.
#include <gtest/gtest.h>

#include "FixtureObjects.h"

namespace {

using fixture::ObjectsFixture;
using Rows = std::vector<std::string>;

class ObjectsBlastTest : public ObjectsFixture {};

TEST_F(ObjectsBlastTest, BlockIsClippedAndSparesIceWalls) {
  struct Case {
    const char* Name;
    Rows Level;
    int32_t X, Y;
    Rows After;
  };
  const Case cases[] = {
      {"left edge", {"...", "...", "..."}, 0, 1, {"xx.", "xx.", "xx."}},
      {"corner", {"...", "...", "..."}, 2, 2, {"...", ".xx", ".xx"}},
      {"beside Ice Walls", {".#..", ".#..", ".#.."}, 2, 1, {".#xx", ".#xx", ".#xx"}},
      {"Clouds, Snowflakes, pipes burn", {"cs.", "P?T", "..."}, 1, 0, {"xxx", "xxx", "..."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Map.FreeChildren();
    Load(c.Level);
    Explosion(c.X, c.Y, 0, BlastPlain);
    EXPECT_EQ(Grid(), c.After);
    Step(36);
    EXPECT_EQ(CountCells(CellExplosion), 0) << "burnt out after 36 steps";
  }
}

TEST_F(ObjectsBlastTest, NibbitInTheBlast) {
  struct Case {
    float Progress;  // how far he is on his way out of the blasted cell
    float Hit;       // 0: spared
  };
  const Case cases[] = {{0.25f, 0.75f}, {0.3f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Progress);
    Map.FreeChildren();
    Load({
        "#N..",
        "####",
    });
    Player->Move(1, 0, 18);
    Player->Progress = c.Progress;
    Explosion(0, 0, 0, BlastPlain);
    if (c.Hit > 0) {
      ASSERT_EQ(Player->Hits.size(), 1u);
      EXPECT_FLOAT_EQ(Player->Hits[0].Amount, c.Hit);
      EXPECT_EQ(Player->Hits[0].Source, nullptr);
      EXPECT_EQ(Player->State, StateHurt);
      // Pulled back whole into the blasted cell; the cell does not burn.
      EXPECT_EQ(Player->x1, 1);
      EXPECT_FLOAT_EQ(Player->PosX, 1.0f);
      EXPECT_EQ(Grid(), (Rows{"#N..", "####"}));
    } else {
      EXPECT_TRUE(Player->Hits.empty());
      EXPECT_EQ(Grid(), (Rows{"#xN.", "####"}));
    }
  }
}

TEST_F(ObjectsBlastTest, FourFullHitsKillNibbit) {
  Load({
      "N.",
      "##",
  });
  for (int i = 0; i < 4; ++i) {
    Explosion(0, 0, 0, BlastPlain);
    Step(30);
  }
  EXPECT_EQ(Player->State, StateDead);
  EXPECT_EQ(Host.Outcomes, std::vector<int32_t>{2});
  EXPECT_EQ(Host.HeartHealth.size(), 4u);
  EXPECT_EQ(MapCells[0][0].cType, CellExplosion) << "he dies in a blast of his own";
}

TEST_F(ObjectsBlastTest, TwoBombsSideBySide) {
  Load({
      "B...",
      ".B..",
      "####",
  });
  // The falling Bomb lands beside the resting one and explodes on its 19th
  // step (one to decide, 18 to fall).
  Step(19);
  ASSERT_EQ(MapCells[0][1].cType, CellExplosion);
  EXPECT_EQ(CountObjects(TypeTimer), 1) << "the second Bomb's fuse";
  EXPECT_EQ(MapCells[2][1].cType, CellEmpty);
  // The fuse of 36 counts down from the step that lit it.
  Step(34);
  EXPECT_EQ(MapCells[2][1].cType, CellEmpty);
  Step();
  EXPECT_EQ(CountObjects(TypeTimer), 0);
  EXPECT_EQ(MapCells[2][1].cType, CellExplosion);
  EXPECT_EQ(CountCells(CellBomb), 0);
}

TEST_F(ObjectsBlastTest, LookieExplosionMakesDiamonds) {
  struct Case {
    const char* Name;
    Rows Level;
    int32_t Diamonds;
  };
  const Case cases[] = {
      {"a cave of nine", {"#####", "#...#", "#.L.#", "#...#", "#####"}, 9},
      {"beside an Ice Wall column", {"######", "#..#.#", "#.L#.#", "#..#.#", "######"}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Map.FreeChildren();
    Load(c.Level);
    ClearCell(2, 2, true);  // caught: a Lookie fuse
    Step(36 + 36 + 5);
    EXPECT_EQ(CountCells(CellDiamond), c.Diamonds);
    EXPECT_EQ(Log(), "");
  }
}

TEST_F(ObjectsBlastTest, LookieDiamondsAreNotDoubled) {
  Load({
      "#####",
      "#...#",
      "#...#",
      "#...#",
      "#####",
  });
  Explosion(2, 2, 0, BlastLookie);
  Step(10);
  // A second Lookie blast on the centre: its fuse wipes the centre, so the
  // first centre fire burns on unregistered and ends first.
  Add(new TTimer(2, 2, 1, BlastLookie));
  Step(60);
  EXPECT_EQ(CountCells(CellDiamond), 9);
  EXPECT_EQ(CountObjects(TypeDiamond), 0);
  int32_t objects = 0;
  for (TBasic* b = Map.First; b; b = b->Next)
    objects += static_cast<TGameObject*>(b)->MyType != TypeSmoke;
  EXPECT_EQ(objects, 0);
}

TEST_F(ObjectsBlastTest, BurningCellIsRestarted) {
  Load({
      "...",
      "...",
  });
  Explosion(0, 0, 0, BlastPlain);
  Step(30);
  Explosion(2, 0, 0, BlastPlain);  // reaches (1, *) again
  Step(10);
  EXPECT_EQ(Grid(), (Rows{".xx", ".xx"}));
  Step(26);
  EXPECT_EQ(Grid(), (Rows{"...", "..."}));
}

TEST_F(ObjectsBlastTest, ChainThroughCreaturesAndBombs) {
  Load({
      "JRMB...",
      "#######",
  });
  Explosion(0, 0, 0, BlastPlain);
  // A fuse of 36 counts down from the step it is lit in: lit before the
  // first step it goes off on step 36; lit by a blast during a step, 35
  // steps after that one. Each blast catches the next thing.
  const int32_t gaps[] = {36, 35, 35};
  int32_t x = 2;
  for (int32_t gap : gaps) {
    Step(gap - 1);
    EXPECT_NE(MapCells[x][0].cType, CellExplosion) << x;
    Step();
    EXPECT_EQ(MapCells[x][0].cType, CellExplosion) << x;
    x += 1;
  }
  EXPECT_EQ(Host.Awards.size(), 0u) << "points are the enemy class's business";
}

TEST_F(ObjectsBlastTest, Terminal) {
  struct Case {
    const char* Name;
    Rows Level;
    uint8_t Used;
  };
  const Case cases[] = {
      {"no Remote Bombs", {"T..", "..."}, 0},
      {"three Remote Bombs", {"R.R", "..R"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Map.FreeChildren();
    TerminalUsed = 0;
    RandSeed = 500;
    Load(c.Level);
    const Rows before = Grid();
    SetOffRemoteBombs();
    EXPECT_EQ(TerminalUsed, c.Used);
    if (!c.Used) {
      EXPECT_EQ(Map.Count, 0);
      EXPECT_EQ(RandSeed, 500u) << "no draws";
      EXPECT_EQ(Grid(), before);
      continue;
    }
    // One Random(30) per Remote Bomb, in reading order: 20, 25, 18 after
    // the level's seed; none is 0, so all three are fuses.
    struct Fuse {
      int32_t X, Y, Steps;
    };
    const Fuse fuses[] = {{0, 0, 20}, {2, 0, 25}, {2, 1, 18}};
    TBasic* b = Map.First;
    for (const Fuse& f : fuses) {
      ASSERT_NE(b, nullptr);
      auto* timer = dynamic_cast<TTimer*>(b);
      ASSERT_NE(timer, nullptr);
      EXPECT_EQ(timer->TimerX, f.X);
      EXPECT_EQ(timer->TimerY, f.Y);
      EXPECT_EQ(timer->StepsLeft, f.Steps);
      b = b->Next;
    }
    Step(30 + 36);
    EXPECT_EQ(CountCells(CellRemoteBomb), 0);
  }
}

TEST_F(ObjectsBlastTest, EatingPaysOut) {
  struct Case {
    const char* Name;
    uint8_t Code;
    int32_t DiamondsLeft;
    std::vector<int32_t> Awards;
    int32_t DiamondsAfter;
    int32_t BombsAfter;
  };
  const Case cases[] = {
      {"needed Diamond", CellDiamond, 1, {10}, 0, 0},
      {"spare Diamond", CellDiamond, 0, {20}, 0, 0},
      {"Mine", CellMine, 3, {}, 3, 1},
      {"Cloud", CellCloud, 3, {}, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Map.FreeChildren();
    Host = THeadlessGame{};
    Host.DiamondsLeft = c.DiamondsLeft;
    Load({
        ".o.",
        "...",
        "###",
    });
    Map.FreeChildren();  // hold the Droplet over the eaten cell
    MapCells[1][1].cType = c.Code;
    EatenObject = Add(new TEated(1, 1, 1, 0, 0, 0.5f, c.Code));
    EXPECT_EQ(MapCells[1][1].cType, CellEmpty) << "free for the rules at once";
    Step(15);
    EXPECT_EQ(EatenObject, nullptr);
    EXPECT_EQ(Host.Awards, c.Awards);
    EXPECT_EQ(Host.DiamondsLeft, c.DiamondsAfter);
    EXPECT_EQ(Host.Bombs, c.BombsAfter);
    EXPECT_EQ(CountObjects(TypeSmoke), c.Code == CellCloud ? 1 : 0);
    EXPECT_EQ(CountObjects(TypeStone), 1) << "the freed cell wakes the Droplet above";
  }
}

TEST_F(ObjectsBlastTest, UnknownCellCodesAreReportedAndPlayGoesOn) {
  Load({
      ".o.z",
      "..zz",
      "zzzz",
  });
  Step(40);  // the Droplet falls and rests on the unknown code
  EXPECT_EQ(MapCells[1][1].cType, CellDroplet);
  Explosion(2, 1, 0, BlastPlain);
  EXPECT_NE(Log().find("uT.GetIndexCell: unknown cell type"), std::string::npos);
  EXPECT_EQ(MapCells[2][1].cType, CellExplosion) << "an unknown code burns like an empty cell";
  Step(200);
  EXPECT_EQ(CountCells(CellExplosion), 0);
  EXPECT_EQ(CountObjects(TypeExpl), 0);
}

// --- Drawing changes nothing -------------------------------------------------

// Counts what it is asked to draw.
class TCountingQuad : public TSpriteQuad {
 public:
  int32_t Renders = 0;
  uint32_t Color = 0xFFFFFFFFu;
  int32_t Block = 16;
  void SetTextureSlot(int32_t) override {}
  void SetCellTexture(uint8_t, int32_t, int32_t) override {}
  void SetSizeCells(float, float) override {}
  void PlaceAligned(int32_t, int32_t, float, float) override {}
  void PlaceRotated(float, float, float, float, float) override {}
  void Deform(float, float, float, float, float, float, float, float) override {}
  void SetTexHalf(int32_t) override {}
  void ResetTexCoords() override {}
  void SetQuadColor(uint32_t c) override { Color = c; }
  uint32_t QuadColor() const override { return Color; }
  void SetStateBlock(int32_t b) override { Block = b; }
  int32_t StateBlock() const override { return Block; }
  void SetTextureFactor(uint32_t) override {}
  void Render() override { ++Renders; }
  void BeginDraw() override {}
  void PlaceSpan(float, float, float, float, float, float, float, float) override {}
  void Shift(float, float) override {}
};

TEST_F(ObjectsBlastTest, DrawingKeepsRulesAndDraws) {
  const Rows level = {"..o..o.", "B.o.d.R", ".ss.J..", "cc....#", "#######"};
  auto play = [&](TSpriteQuad* sprite) {
    Map.FreeChildren();
    RandSeed = 500;
    MapSprite = sprite;
    Load(level);
    for (int i = 0; i < 200; ++i) {
      if (i == 40) SetOffRemoteBombs();
      Step();
      for (TBasic* b = Map.First; b; b = b->Next) static_cast<TGameObject*>(b)->DoDraw();
    }
    MapSprite = nullptr;
    return std::make_pair(Grid(), RandSeed);
  };
  const auto headless = play(nullptr);
  TCountingQuad quad;
  const auto drawn = play(&quad);
  EXPECT_GT(quad.Renders, 0);
  EXPECT_EQ(drawn, headless);
  EXPECT_EQ(quad.Color, 0xFFFFFFFFu) << "colour put back";
  EXPECT_EQ(quad.Block, 16) << "state block put back";
  EXPECT_EQ(Log(), "");
}

}  // namespace
