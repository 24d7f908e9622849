// The map view, the per-cell pictures, the batched cells, the shared quad
// and the order in which the map draws: on a null device, through what the
// drawing code asks for.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "core/uInput.h"
#include "core/uUtil.h"
#include "game/fixtures/ViewFixture.h"

namespace {

using view::TDraw;
using view::TRecordingQuad;
using view::ViewFixture;

class MapViewTest : public ViewFixture {};

// --- The view ----------------------------------------------------------------

TEST_F(MapViewTest, ZoomFrom32To64PixelsTakes139StepsAndStopsOnTheTarget) {
  TargetCellSize = CellSizeOfPixels(32);
  ShowRows(Box(40, 30, 20, 15));
  EXPECT_EQ(CellPixels, 32);
  EXPECT_FLOAT_EQ(ViewWidth, 32);
  TargetCellSize = CellSizeOfPixels(64);
  int32_t steps = 0;
  while (CellSize != TargetCellSize && steps < 1000) {
    Step();
    ++steps;
    EXPECT_LE(CellSize, TargetCellSize);
  }
  EXPECT_EQ(steps, 139);
  EXPECT_EQ(Zooming, 1);
  EXPECT_EQ(CellPixels, 64);
  EXPECT_FLOAT_EQ(CellScale, 1);
  Step();
  EXPECT_EQ(Zooming, 0);
  EXPECT_EQ(CellSize, TargetCellSize);
}

TEST_F(MapViewTest, ALevelNarrowerThanTheDisplayKeepsTheViewAtItsLeftEdge) {
  ShowRows(Box(12, 8, 1, 1));
  Hold({ScanRight});
  for (int i = 0; i < 300; ++i) {
    Step();
    ASSERT_EQ(ViewLeft, 0) << "step " << i;
    ASSERT_EQ(ViewTop, 0);
  }
  EXPECT_EQ(Nibbit().x0, 10);
  EXPECT_FLOAT_EQ(Map->ScrollWidth, ViewWidth);
}

TEST_F(MapViewTest, TheViewFollowsNibbitSmoothlyAndWritesTheListeningPoint) {
  ShowRows(Box(80, 20, 2, 10));
  EXPECT_EQ(ViewLeft, 0);
  Hold({ScanRight});
  float last = ViewLeft, fastest = 0;
  for (int i = 0; i < 1400; ++i) {
    Step();
    const float moved = ViewLeft - last;
    ASSERT_GE(moved, 0) << "the view never jumps back, step " << i;
    fastest = std::max(fastest, moved);
    last = ViewLeft;
    // Nibbit stays well inside the view.
    ASSERT_GT(Nibbit().PosX, ViewLeft + 1);
    ASSERT_LT(Nibbit().PosX, ViewLeft + ViewWidth - 1);
    ASSERT_NEAR(ViewCenterX, ViewLeft + HalfViewWidth, 7.f / 64);  // set before the last 7 pixels
  }
  EXPECT_GT(ViewLeft, 40) << "it went along";
  EXPECT_LT(fastest, 0.25f) << "a quarter cell a step at most: no jumps";
  // Standing still, it settles on him and stops.
  Release();
  Step(1500);
  const float settled = ViewLeft;
  Step(10);
  EXPECT_EQ(ViewLeft, settled);
  // At the level's right edge: as far as the scroll range goes.
  EXPECT_EQ(ViewLeft, TargetLeft);
  EXPECT_FLOAT_EQ(ViewLeft, Map->ScrollWidth - ViewWidth);
}

// The easing as the view's rule states it, step by step from Nibbit's
// positions: the corner closes k = 0.011 x d of its distance (d: Nibbit's
// distance from the centre, 1024 pixels wide), is snapped as a world point
// (1/384 of a cell at 768 rows), and is there within 7 pixels in world
// units. Returns Nibbit's offset from the view's centre, pixels at 64 a
// cell, after each position.
std::vector<float> ReferenceEasing(const std::vector<std::pair<float, float>>& nibbit,
                                   float scrollLeftMax, float halfW, float halfH) {
  const double upp = 2.0 / 768, worldRight = 1024.0 / 768;
  auto snapWorld = [&](double& x, double& y) {
    const double px = std::nearbyint((x + worldRight) / upp), py = std::nearbyint((1 - y) / upp);
    x = (px - 0.5) * upp - worldRight;
    y = -(py - 0.5) * upp + 1;
  };
  double left = nibbit[0].first - halfW + 0.5, top = nibbit[0].second - halfH + 0.5;
  std::vector<float> offsets;
  for (const auto& [px, py] : nibbit) {
    const double tl = std::clamp(px - halfW + 0.5, 0.0, double(scrollLeftMax));
    const double tt = std::max(0.0, py - halfH + 0.5);
    const double ex = px - (left + halfW), ey = py - (top + halfH - 0.5);
    const double k = 0.011 * std::sqrt(ex * ex + ey * ey);
    left += (tl - left) * k;
    top += (tt - top) * k;
    snapWorld(left, top);
    if (std::fabs(left - tl) < 7 * upp) left = tl;
    if (std::fabs(top - tt) < 7 * upp) top = tt;
    offsets.push_back(float((px + 0.5 - (left + halfW)) * 64));
  }
  return offsets;
}

TEST_F(MapViewTest, NibbitRunsAheadOfTheViewWhichArrivesOnceHeStops) {
  ShowRows(Box(140, 20, 20, 10));
  std::vector<std::pair<float, float>> nibbit;
  std::vector<float> offsets;  // Nibbit's from the view's centre, pixels
  auto record = [&] {
    nibbit.emplace_back(Nibbit().PosX, Nibbit().PosY);
    offsets.push_back((Nibbit().PosX + 0.5f - (ViewLeft + HalfViewWidth)) * 64);
  };
  Hold({ScanRight});
  while (Nibbit().x0 < 60) {
    Step();
    record();
  }
  const size_t stopped = offsets.size();
  Release();
  for (int i = 0; i < 1500; ++i) {
    Step();
    record();
  }
  const std::vector<float> reference =
      ReferenceEasing(nibbit, Map->ScrollWidth - ViewWidth, HalfViewWidth, HalfViewHeight);
  // At full pace he runs 2 to 2.5 cells ahead, as the rule has it.
  for (size_t i = stopped / 2; i < stopped; ++i) {
    ASSERT_NEAR(offsets[i], reference[i], 4) << "walking, step " << i;
    ASSERT_GT(offsets[i], 2 * 64) << i;
    ASSERT_LT(offsets[i], 2.6 * 64) << i;
  }
  // Once he stops it catches up as the rule does, then goes on to the end
  // where the rule's snapping leaves it short; it never overshoots.
  for (size_t i = stopped; i < offsets.size(); ++i) {
    ASSERT_LE(offsets[i], reference[i] + 2) << "standing, step " << i - stopped;
    ASSERT_GE(offsets[i], 0) << i - stopped;
  }
  EXPECT_NEAR(offsets[stopped + 60], reference[stopped + 60], 4) << "a second after";
  EXPECT_NEAR(offsets[stopped + 120], reference[stopped + 120], 10) << "two seconds after";
  EXPECT_EQ(offsets.back(), 0) << "on him at last";
  EXPECT_EQ(ViewLeft, TargetLeft);
  EXPECT_GT(reference.back(), 16) << "the rule's snapping stalls short of him";
  size_t arrived = offsets.size();
  while (arrived > stopped && offsets[arrived - 1] == 0) --arrived;
  EXPECT_LT(arrived - stopped, 700u) << "arrived within 700 steps of his stop";
}

TEST_F(MapViewTest, WithoutAMapTheViewIsReported) {
  SetCellSize(CellSizeOfPixels(64));
  SetWinCoords(false);
  const std::string log = Log();
  EXPECT_NE(log.find("uMapWin.SetCellSize : WinMap=nil"), std::string::npos);
  EXPECT_NE(log.find("uMapWin.SetWinCoords : WinMap=nil"), std::string::npos);
}

// --- Per-cell pictures -------------------------------------------------------

TEST_F(MapViewTest, CellPictureFollowsItsTable) {
  ShowRows({"@ "});
  MapCells[1][0].cPhase = 100;
  struct Case {
    uint8_t Code;
    uint32_t T;
    int32_t Age;
    uint8_t TerminalUsed;
    int32_t DiamondsLeft;
    int32_t Slot;
  };
  const Case cases[] = {
      {CellEmpty, 0, 0, 0, 1, NoPicture},
      {CellCloud, 0, 0, 0, 1, 260 + 100 * 17 / 128},
      {CellThundercloud, 27, 0, 0, 1, 260 + 16},  // (100 + 27) mod 128 = 127
      {CellCloud, 28, 0, 0, 1, 260},              // wraps
      {CellExplosion, 0, 0, 0, 1, 97},
      {CellJawz, 0, 0, 0, 1, 64},
      {CellLookie, 0, 0, 0, 1, 74},
      {CellNibbit, 0, 0, 0, 1, 600},
      {CellBomb, 0, 0, 0, 1, 1},
      {CellRemoteBomb, 0, 0, 0, 1, 5},
      {CellMine, 0, 0, 0, 1, 10},
      {CellDroplet, 0, 0, 0, 1, 200},
      {CellDiamond, 0, 0, 0, 1, 30 + 36 * 15 / 64},  // 100 mod 64 = 36
      {83, 0, 0, 0, 1, 143},
      {102, 0, 0, 0, 1, 162},
      {CellPipe4, 0, 0, 0, 1, 132},
      {CellPipe2, 0, 0, 0, 1, 131},
      {CellPipe1, 0, 0, 0, 1, 130},
      {CellGravPipe4, 0, 0, 0, 1, 122},
      {CellGravPipe2, 0, 0, 0, 1, 121},
      {CellGravPipe1, 0, 0, 0, 1, 120},
      {CellTerminal, 0, 9, 0, 1, 210},
      {CellTerminal, 0, 9, 1, 1, 213},
      {CellTerminal, 0, 39, 1, 1, 210},  // 39 div 3 = 13 wraps
      {CellExit, 0, 0, 0, 1, 80},
      {CellExit, 0, 0, 0, 0, 81},
      {CellExit, 0, 0, 0, -2, 81},
      {CellQuestion, 0, 10, 0, 1, 170 + 7},  // 110 mod 44 = 22: half way
  };
  for (const Case& c : cases) {
    StepCounter = c.T;
    Map->Age = c.Age;
    TerminalUsed = c.TerminalUsed;
    ViewHost.DiamondsLeft = c.DiamondsLeft;
    EXPECT_EQ(CellPicture(1, 0, c.Code), c.Slot) << "code " << int(c.Code) << " at step " << c.T;
  }
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(CellPicture(1, 0, 7), NoPicture);
  EXPECT_NE(Log().find("Map.Draw: unknown cell type"), std::string::npos);
}

TEST_F(MapViewTest, DrawCellsShowsEveryVisibleCellWithAPictureOnItsCellTurned) {
  ShowRows({"@.e", "n  ", "  $"});
  TRecordingQuad quad;
  MapSprite = &quad;
  DrawCells(TCellLayer::Picture);
  MapSprite = nullptr;
  // Nibbit's own cell shows him as an object, not as a cell.
  ASSERT_EQ(quad.Draws.size(), 4u);
  EXPECT_EQ(quad.Draws[0].Slot, CellPicture(1, 0, CellCloud));
  EXPECT_EQ(quad.Draws[1].Slot, 130);
  EXPECT_EQ(quad.Draws[1].Orientation, DirRight);
  EXPECT_EQ(quad.Draws[2].Orientation, DirUp);
  EXPECT_EQ(quad.Draws[2].X, 0);
  EXPECT_EQ(quad.Draws[2].Y, 1);
  EXPECT_EQ(quad.Draws[3].Slot, CellPicture(2, 2, CellDiamond));
}

// --- The batched cells -------------------------------------------------------

TEST_F(MapViewTest, BatchedListsAreRebuiltOnlyWhenAPictureOtherThanEmptyChanged) {
  ShowRows({"0000000", "0@ ...0", "0 B...0", "0000000"}, true);
  ASSERT_NE(CellBatch, nullptr);
  EXPECT_EQ(CellBatch->KindList(KindOfCode(CellCloud)).size(), 6u);
  const int64_t built = CellBatch->Rebuilds;
  CellBatch->PrepareDraw();
  CellBatch->Draw();
  EXPECT_EQ(CellBatch->Rebuilds, built) << "nothing changed";
  SetCellImage(2, 1, CellEmpty);  // empty to empty: kind 0 only
  CellBatch->Draw();
  EXPECT_EQ(CellBatch->Rebuilds, built);
  Explosion(4, 2, 0, BlastPlain);  // over the Clouds
  EXPECT_TRUE(ChangedKinds.test(0));
  EXPECT_TRUE(ChangedKinds.test(size_t(KindOfCode(CellCloud))));
  CellBatch->Draw();
  EXPECT_EQ(CellBatch->Rebuilds, built + 1);
  EXPECT_TRUE(CellBatch->KindList(KindOfCode(CellCloud)).empty());
  EXPECT_TRUE(ChangedKinds.none());
}

TEST_F(MapViewTest, BatchedCellsCostOneDrawPerVisibleKindAndShowTheExitOpen) {
  ShowRows({"0000000", "0@ .X$0", "0 B.1 0", "0000000"}, true);
  ViewHost.DiamondsLeft = 1;
  EXPECT_EQ(CellBatch->KindPicture(KindOfCode(CellExit)), SlotExitClosed);
  ViewHost.DiamondsLeft = 0;
  EXPECT_EQ(CellBatch->KindPicture(KindOfCode(CellExit)), SlotExitOpen);
  ResetGraphicsCounters();
  int32_t triangles = 0;
  for (int32_t k = 1; k < KindCount; ++k) triangles += CellBatch->FillKind(k);
  // Ice Walls 0 and 1, Cloud, Exit, Bomb (the Diamond falls: an object),
  // each cell two triangles.
  EXPECT_EQ(triangles, 2 * (18 + 1 + 2 + 1 + 1));
  EXPECT_EQ(GraphicsCounters().BufferUploads, 1u) << "one fill for all kinds";
}

TEST_F(MapViewTest, AWindowBeyondTheTemplatesAndTheKindListsDropsNoCell) {
  // 1920 x 1200 at 8 pixels a cell: 241 x 150 cells, 36150 Clouds at once.
  InitPixelTables(1920, 1200);
  TargetCellSize = CellSizeOfPixels(8);
  ShowRows(Box(300, 200, 150, 100, '.'), true);
  EXPECT_EQ(WinCellsX, 241);
  EXPECT_EQ(WinCellsY, 150);
  const size_t clouds = CellBatch->KindList(KindOfCode(CellCloud)).size();
  EXPECT_EQ(clouds, size_t(241 * 150 - 1));
  EXPECT_GT(clouds, size_t(TCells::KindListSize));
  EXPECT_EQ(CellBatch->FillKind(KindOfCode(CellCloud)), int32_t(2 * clouds));
  EXPECT_GE(CellBatch->TemplateCols, 241);
  EXPECT_EQ(Log(), "");
}

// --- The shared quad ---------------------------------------------------------

struct TXY {
  float X, Y;
};
std::vector<TXY> Corners(TGameRect& q) {
  std::vector<TXY> c;
  for (int i = 0; i < 4; ++i) c.push_back({q.V5()[i].X, q.V5()[i].Y});
  return c;
}

TEST_F(MapViewTest, SharedQuadPlacesAlignedTurnedMirroredAndRotated) {
  ShowRows(Box(30, 20, 3, 3));
  TGameRect& q = *static_cast<TGameRect*>(MapSprite);
  q.SetSizeCells(1, 1);
  const TWorldPoint p = MapToWorld(4, 5);
  const float l = p.X, t = p.Y, r = p.X + CellSize, b = p.Y - CellSize;
  struct Case {
    int32_t Orientation, Mirror;
    std::vector<TXY> Want;
  };
  const Case cases[] = {
      {4, 0, {{r, t}, {l, t}, {r, b}, {l, b}}}, {0, 0, {{r, t}, {l, t}, {r, b}, {l, b}}},
      {1, 0, {{l, t}, {l, b}, {r, t}, {r, b}}}, {2, 0, {{l, b}, {r, b}, {l, t}, {r, t}}},
      {3, 0, {{r, b}, {r, t}, {l, b}, {l, t}}}, {4, 1, {{l, t}, {r, t}, {l, b}, {r, b}}},
  };
  for (const Case& c : cases) {
    q.PlaceAligned(c.Orientation, c.Mirror, 5, 4);
    const auto got = Corners(q);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(got[size_t(i)].X, c.Want[size_t(i)].X)
          << "orientation " << c.Orientation << " V" << i;
      EXPECT_FLOAT_EQ(got[size_t(i)].Y, c.Want[size_t(i)].Y)
          << "orientation " << c.Orientation << " V" << i;
    }
  }
  // Rotated by nothing: the aligned quad, half a cell on (centred).
  q.PlaceAligned(4, 0, 5, 4);
  const auto aligned = Corners(q);
  q.PlaceRotated(5, 4, 1, 1, 0);
  const auto rotated = Corners(q);
  const TWorldPoint c = MapToWorld(4.5f, 5.5f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(rotated[size_t(i)].X - c.X, aligned[size_t(i)].X - (l + CellSize / 2), 1e-5f);
    EXPECT_NEAR(rotated[size_t(i)].Y - c.Y, aligned[size_t(i)].Y - (t - CellSize / 2), 1e-5f);
  }
  // A quarter turn moves each corner one place on.
  q.PlaceRotated(5, 4, 1, 1, std::numbers::pi_v<float> / 2);
  const auto turned = Corners(q);
  EXPECT_NEAR(turned[0].X, rotated[1].X, 1e-5f);  // top-right goes to top-left
  EXPECT_NEAR(turned[0].Y, rotated[1].Y, 1e-5f);
  // Shift moves every corner.
  q.Shift(0.25f, -0.5f);
  EXPECT_FLOAT_EQ(q.V5()[3].X, turned[3].X + 0.25f);
  EXPECT_FLOAT_EQ(q.V5()[3].Y, turned[3].Y - 0.5f);
}

TEST_F(MapViewTest, SharedQuadHalvesSpansAndColours) {
  ShowRows(Box(30, 20, 3, 3));
  TGameRect& q = *static_cast<TGameRect*>(MapSprite);
  auto uv = [&](int i) { return std::make_pair(q.V5()[i].U, q.V5()[i].V); };
  q.SetTexHalf(2);
  EXPECT_EQ(uv(0), std::make_pair(1.f, 0.5f));
  EXPECT_EQ(uv(3), std::make_pair(0.f, 1.f));
  q.SetTexHalf(4);
  EXPECT_EQ(uv(1), std::make_pair(0.5f, 0.f));
  q.SetTexHalf(5);
  EXPECT_EQ(uv(1), std::make_pair(0.5f, 0.f)) << "unchanged";
  q.ResetTexCoords();
  EXPECT_EQ(uv(0), std::make_pair(1.f, 0.f));
  EXPECT_EQ(uv(1), std::make_pair(0.f, 0.f));
  q.PlaceSpan(2, 3, 4, 7, 0.25f, 0, 0.75f, 1);
  const TWorldPoint a = MapToWorld(3, 2), b = MapToWorld(7, 4);
  EXPECT_FLOAT_EQ(q.V5()[1].X, b.X);
  EXPECT_FLOAT_EQ(q.V5()[1].Y, a.Y);
  EXPECT_EQ(uv(2), std::make_pair(0.25f, 1.f));
  ResetGraphicsCounters();
  q.SetQuadColor(q.QuadColor());
  EXPECT_EQ(GraphicsCounters().BufferUploads, 0u) << "the same colour touches nothing";
  q.SetQuadColor(0x80FFFFFFu);
  EXPECT_EQ(GraphicsCounters().BufferUploads, 1u);
  EXPECT_EQ(q.V5()[2].Color, 0x80FFFFFFu);
}

// --- What the map draws, in which order --------------------------------------

TEST_F(MapViewTest, ObjectsFirstThenNibbitThenMinesSmokeAndBlood) {
  ShowRows({"00000000", "0 J    0", "0     @0", "0      0", "00000000"});
  AddToMap(new TBomb3(4, 3));
  AddToMap(new TSmoke(1, 3, 0));
  AddBloodBurst(5, NoBloodAngle, 2.5f, 6.5f);
  TRecordingQuad quad;
  TSpriteQuad* shared = MapSprite;
  MapSprite = &quad;
  Map->DrawObjects();
  MapSprite = shared;
  std::vector<std::string> order;
  for (const TDraw& d : quad.Draws) {
    if (d.BeginDraw)
      order.push_back("begin");
    else if (d.Slot >= 600)
      order.push_back("Nibbit");
    else if (d.Slot >= 60 && d.Slot < 70)
      order.push_back("Jawz");
    else if (d.Slot >= 10 && d.Slot < 26)
      order.push_back("Mine");
    else if (d.Slot >= 260 && d.Slot < 280)
      order.push_back("smoke");
    else
      order.push_back(std::to_string(d.Slot));
  }
  // The smoke's five puffs; the blood begins the quad's run again.
  EXPECT_EQ(order, (std::vector<std::string>{"Jawz", "Nibbit", "Mine", "smoke", "smoke", "smoke",
                                             "smoke", "smoke", "begin"}));
  // A Cloud puff is faint: a quarter of white at its start, drawn with the
  // block that scales the texture's alpha by it; the quad's block comes back.
  for (const TDraw& d : quad.Draws) {
    if (d.Slot < 260 || d.Slot >= 280) continue;
    EXPECT_EQ(d.Block, BlockFadingTexture);
    EXPECT_EQ(d.Color, 0x40FFFFFFu);
  }
  EXPECT_EQ(quad.Block, BlockAlphaTexture);
}

TEST_F(MapViewTest, NothingOutsideTheViewOrInvisibleIsDrawn) {
  ShowRows(Box(60, 12, 2, 5));
  auto* far = new TBomb3(40, 5);
  AddToMap(far);
  auto* hidden = new TBomb3(3, 5);
  hidden->Visible = 0;
  AddToMap(hidden);
  TRecordingQuad quad;
  TSpriteQuad* shared = MapSprite;
  MapSprite = &quad;
  Map->DrawObjects();
  MapSprite = shared;
  ASSERT_EQ(quad.Draws.size(), 1u);
  EXPECT_EQ(quad.Draws[0].Slot, SlotNibbitStill);
}

// Nibbit's picture by his state.
class NibbitPictureTest : public ViewFixture {
 protected:
  TDraw Drawn() {
    TRecordingQuad quad;
    TSpriteQuad* shared = MapSprite;
    MapSprite = &quad;
    Map->DrawPlayer();
    MapSprite = shared;
    EXPECT_EQ(quad.Draws.size(), 1u);
    return quad.Draws.empty() ? TDraw{} : quad.Draws.back();
  }
};

TEST_F(NibbitPictureTest, WalkingPushingAndLicking) {
  ShowRows({"000000000", "0 .@ o  0", "000000000"});
  Hold({ScanLeft});
  Step(2);
  ASSERT_EQ(Nibbit().State, StateMove);
  TDraw d = Drawn();
  EXPECT_EQ(d.W, 2);
  EXPECT_EQ(d.Mirror, 0) << "heading left";
  EXPECT_EQ(d.Slot, EatenObject ? 640 : 741);
  Release();
  Step(60);
  Hold({ScanRight});
  Step(30);  // back to where he was, then against the Droplet
  while (Nibbit().State != StatePushed && Map->Age < 400) Step();
  ASSERT_EQ(Nibbit().State, StatePushed);
  d = Drawn();
  EXPECT_EQ(d.Slot, 610);
  EXPECT_EQ(d.Mirror, 1) << "pushing right";
  Release();
  Step(60);
  Hold({ScanSpace, ScanDown});
  ShowRows({"00000", "0 @ 0", "0 . 0", "00000"});
  Step(3);
  ASSERT_EQ(Nibbit().State, TPlayer::StateLick);
  d = Drawn();
  EXPECT_EQ(d.H, 2);
  EXPECT_EQ(d.Orientation, 2) << "licking downwards";
  EXPECT_FLOAT_EQ(d.Y, Nibbit().PosY - 1);
}

TEST_F(NibbitPictureTest, StandingStillHeBlinksYawnsAndFallsAsleep) {
  ShowRows({"00000", "0 @ 0", "00000"});
  struct Case {
    int32_t Stood;
    int32_t Slot;
  };
  for (const Case& c : {Case{20, 600}, Case{376, 620}, Case{387, 622}, Case{1815, 900},
                        Case{2100, 915}, Case{2205, 917}, Case{3175, 914}}) {
    Nibbit().StepsLeft = -c.Stood;
    EXPECT_EQ(Drawn().Slot, c.Slot) << "after " << c.Stood << " steps";
  }
}

}  // namespace

namespace {

using view::TDraw;
using view::TRecordingQuad;
using view::ViewFixture;

class MapDrawingTest : public ViewFixture {
 protected:
  // DrawObjects through a recording quad, as a frame does.
  std::vector<TDraw> DrawFrame() {
    TRecordingQuad quad;
    TSpriteQuad* shared = MapSprite;
    MapSprite = &quad;
    Map->DrawObjects();
    MapSprite = shared;
    return quad.Draws;
  }
};

TEST_F(MapDrawingTest, AJumpThroughAPipeIsANearSpanThenAFarSpanToo) {
  ShowRows({"000000", "0@+  0", "000000"});
  Hold({ScanRight});
  bool near = false, both = false;
  for (int i = 0; i < 30; ++i) {
    Step();
    if (Nibbit().State != TPlayer::StatePipe) continue;
    int32_t spans = 0;
    for (const TDraw& d : DrawFrame()) spans += d.Span;
    near |= spans == 1 && Nibbit().Progress <= 0.5f;
    both |= spans == 2 && Nibbit().Progress > 0.5f;
  }
  EXPECT_TRUE(near);
  EXPECT_TRUE(both);
  EXPECT_EQ(Nibbit().x0, 3);
}

// Drawing every frame (talking, blood and all) leaves the rules' course
// and their Random sequence exactly as without drawing.
TEST_F(MapDrawingTest, DrawingNeverChangesTheCourseOfALevel) {
  play::TLevelText level;
  level.Rows = {"00000000", "0@?  J 0", "0      0", "00000000"};
  bool talked = false;
  level.Hints = "hint 2 1 \"Hello, worm: eat 10 diamonds\"\n";
  auto play = [&](bool draw) {
    Show(level, true);
    Release();
    std::vector<std::string> course;
    for (int i = 0; i < 700; ++i) {
      if (i == 5) Hold({ScanRight});
      if (i == 30) Release();
      if (i == 400) Nibbit().Hurt(nullptr, 1.0f);
      Step();
      talked |= draw && Nibbit().State == TPlayer::StateTalk;
      if (draw) {
        CellBatch->PrepareDraw();
        CellBatch->Draw();
        DrawFrame();
      }
      if (i % 50 == 0) course.push_back(MapToText() + std::to_string(RandSeed));
    }
    return course;
  };
  const auto quiet = play(false);
  const auto drawn = play(true);
  EXPECT_EQ(drawn, quiet);
  EXPECT_TRUE(talked) << "he read the hint aloud";
}

}  // namespace
