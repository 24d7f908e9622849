// uMapWin: see the header.
#include "game/uMapWin.h"

#include <algorithm>
#include <cmath>

#include "core/uFrame.h"
#include "core/uT.h"
#include "game/uCells.h"
#include "game/uGameObjects.h"
#include "game/uMap.h"
#include "render/uTex.h"

// With the view, which asks it to rebuild, rather than with the batch:
// the view's rules run in programs that never draw.
TCells* CellBatch = nullptr;
float TargetCellSize = 0;
int32_t CellPixels = 1;
float HalfViewWidth = 0;
float HalfViewHeight = 0;
float TargetLeft = 0;
float TargetTop = 0;
float ViewCenterX = 0;
float ViewCenterY = 0;
uint8_t Zooming = 0;
int32_t WinCellsX = 0;
int32_t WinCellsY = 0;

namespace {

constexpr float ZoomFactor = 1.005f;

// Whole cells of size pixels covering n pixels, rounded up.
int32_t CellsCovering(int32_t n, int32_t size) { return n / size + (n % size != 0 ? 1 : 0); }

// The view's corner coordinate limited to 0 .. limit (limit 0 or below:
// the level is smaller than the view, which stays at 0).
float LimitCorner(float v, float limit) {
  if (v >= limit) v = limit;
  return v < 0 ? 0 : v;
}

// Where the view eases to, before it is put on whole pixels: the easing
// runs on these, so that a move of less than a pixel a step adds up
// instead of being rounded away (which stalled the view short of its
// target, most of all after Nibbit stopped).
float EaseLeft = 0, EaseTop = 0;

// The slowest approach, in display pixels a step: the easing slows down as
// it closes in (its speed goes with the square of the distance); this is
// where it stops slowing, so that it arrives instead of creeping for ever.
constexpr float SlowestApproachPixels = 0.5f;
// Within this distance the view is there (7 pixels in world units, as
// cells: a pixel or so at the usual cell sizes).
constexpr float ArrivedPixels = 7;

// How fast the view closes in, by display width.
float FollowFactor(int32_t width) {
  if (width <= 640) return 0.03f;
  if (width <= 800) return 0.022f;
  if (width <= 1024) return 0.011f;
  if (width <= 1280) return 0.008f;
  return 0.007f;
}

}  // namespace

void ResetMapView() {
  CellBatch = nullptr;
  TargetCellSize = 0;
  CellPixels = 1;
  HalfViewWidth = HalfViewHeight = 0;
  TargetLeft = TargetTop = 0;
  EaseLeft = EaseTop = 0;
  ViewCenterX = ViewCenterY = 0;
  Zooming = 0;
  WinCellsX = WinCellsY = 0;
}

float CellSizeOfPixels(int32_t n) { return float(n) * UnitsPerPixel; }

void SetCellSize(float size) {
  if (!CurrentMap) {
    ReportError("uMapWin.SetCellSize : WinMap=nil");
    return;
  }
  CellSize = size;
  // The view's size in cells has one formula, uV's, for everything.
  CellScale = MapViewZoom();
  CellPixels = std::max(1, int32_t(std::lround(MapViewCellPixels())));
  ViewWidth = MapViewWidth();
  ViewHeight = MapViewHeight();
  HalfViewWidth = ViewWidth / 2;
  HalfViewHeight = ViewHeight / 2;
  CurrentMap->ScrollWidth = std::max(float(MapWidth), ViewWidth);
  CurrentMap->ScrollHeight = std::max(float(MapHeight), ViewHeight);
  WinCellsX = PixelTableWidth / CellPixels + 1 + (PixelTableWidth % CellPixels != 0 ? 1 : 0);
  WinCellsY = CellsCovering(PixelTableHeight, CellPixels);
  if (CellBatch) {
    CellBatch->CreateBuffer();
    CellBatch->Rebuild();
  }
}

void ZoomStep() {
  if (CellSize == TargetCellSize) {
    Zooming = 0;
    return;
  }
  float size = CellSize > TargetCellSize ? CellSize / ZoomFactor : CellSize * ZoomFactor;
  // Never past the target: the last step lands on it exactly.
  if ((CellSize > TargetCellSize && size < TargetCellSize) ||
      (CellSize < TargetCellSize && size > TargetCellSize))
    size = TargetCellSize;
  Zooming = 1;
  SetCellSize(size);
}

void SetWinCoords(bool snap) {
  if (!CurrentMap) {
    ReportError("uMapWin.SetWinCoords : WinMap=nil");
    return;
  }
  if (!MapPlayer) return;
  const float px = MapPlayer->PosX, py = MapPlayer->PosY;
  TargetLeft = LimitCorner(px - HalfViewWidth + 0.5f, CurrentMap->ScrollWidth - ViewWidth);
  TargetTop = LimitCorner(py - HalfViewHeight + 0.5f, CurrentMap->ScrollHeight - ViewHeight);
  if (snap) {
    ViewLeft = EaseLeft = TargetLeft;
    ViewTop = EaseTop = TargetTop;
    ViewCenterX = ViewLeft + HalfViewWidth;
    ViewCenterY = ViewTop + HalfViewHeight;
    return;
  }
  const float p = MapViewCellPixels();
  // A view moved by someone else is eased on from where it is.
  const float pixel = p > 0 ? 1 / p : 0;
  if (std::fabs(EaseLeft - ViewLeft) > pixel) EaseLeft = ViewLeft;
  if (std::fabs(EaseTop - ViewTop) > pixel) EaseTop = ViewTop;
  // The farther Nibbit is from the centre, the faster the view moves.
  const float ex = px - (EaseLeft + HalfViewWidth);
  const float ey = py - (EaseTop + HalfViewHeight - 0.5f);
  const float d = std::sqrt(ex * ex + ey * ey);
  const int32_t w = std::max(1, PixelTableWidth);
  const float k = FollowFactor(w) * d * (1024.f / float(w));
  const float slowest = SlowestApproachPixels * pixel, arrived = ArrivedPixels * UnitsPerPixel;
  auto ease = [&](float& at, float target) {
    const float gap = target - at;
    float move = gap * k;
    // Never slower than the slowest approach, never past the target.
    if (std::fabs(move) < slowest) move = std::copysign(std::min(slowest, std::fabs(gap)), gap);
    at += move;
    if (std::fabs(at - target) < arrived) at = target;
  };
  ease(EaseLeft, TargetLeft);
  ease(EaseTop, TargetTop);
  // Drawn on whole display pixels: the view's corner is in cells, so the
  // pixel grid is that of the cells as drawn now; there, it is on target.
  auto onPixels = [p](float at, float target) {
    return at == target || p <= 0 ? at : std::nearbyint(at * p) / p;
  };
  ViewLeft = onPixels(EaseLeft, TargetLeft);
  ViewTop = onPixels(EaseTop, TargetTop);
  ViewCenterX = ViewLeft + HalfViewWidth;
  ViewCenterY = ViewTop + HalfViewHeight;
}

void InitView() {
  SetCellSize(TargetCellSize);
  SetWinCoords(true);
  if (CellBatch) CellBatch->Rebuild();
}

//-----------------------------------------------------------------------------
// [SECTION] Per-cell pictures
//-----------------------------------------------------------------------------

namespace {

// Frame of a cycle of period steps shown as count frames (truncated).
int32_t Frame(int64_t t, int32_t period, int32_t frames) {
  return int32_t(double(t % period) / double(period) * double(frames));
}

}  // namespace

int32_t CellPicture(int32_t x, int32_t y, uint8_t code) {
  const int64_t phase =
      (x >= 0 && x < MapMaxSize && y >= 0 && y < MapMaxSize) ? MapCells[x][y].cPhase : 0;
  const int64_t t = int64_t(StepCounter);
  const int64_t age = CurrentMap ? CurrentMap->Age : 0;
  switch (code) {
    case CellEmpty: return NoPicture;
    case CellCloud:
    case CellThundercloud: return SlotCloud + Frame(phase + t, 128, 17);
    case CellExplosion: return (SlotExplo + 7);
    case CellJawz: return (SlotJawz + 4);
    case CellLookie: return (SlotLookie + 4);
    case CellNibbit: return SlotNibbitStill;
    case CellBomb: return SlotBomb;
    case CellRemoteBomb: return SlotRemoteBomb;
    case CellMine: return SlotTimeBomb;
    case CellDroplet: return SlotDrop;
    case CellDiamond: return SlotDiamond + Frame(phase + t, 64, 15);
    case CellTerminal: return SlotTerminal + (TerminalUsed == 1 ? int32_t((age / 3) % 13) : 0);
    case CellExit:
      return CurrentGame && CurrentGame->DiamondsLeft <= 0 ? SlotExitOpen : SlotExitClosed;
    case CellQuestion:
      return SlotQuestion + int32_t(std::lround(double((phase + age) % 44) / 44.0 * 14.0));
    default: break;
  }
  if (code >= CellIceWall && code <= CellIceWallLast) return SlotHardBlock + (code - CellIceWall);
  if (code >= CellSnowflake && code <= CellSnowflakeLast)
    return SlotSoftBlock + (code - CellSnowflake);
  switch (code) {
    case CellPipe4: return SlotPipe4;
    case CellPipe2: return SlotPipe2;
    case CellPipe1: return SlotPipe1;
    case CellGravPipe4: return SlotGravPipe4;
    case CellGravPipe2: return SlotGravPipe2;
    case CellGravPipe1: return SlotGravPipe1;
    default: break;
  }
  ReportError("Map.Draw: unknown cell type");
  return NoPicture;
}

void DrawCells(TCellLayer layer) {
  if (!MapSprite) return;
  MapSprite->SetSizeCells(1, 1);
  const int32_t left = int32_t(ViewLeft), top = int32_t(ViewTop);
  const int32_t right = std::min(int32_t(ViewLeft + ViewWidth), MapWidth - 1);
  const int32_t bottom = std::min(int32_t(ViewTop + ViewHeight), MapHeight - 1);
  for (int32_t y = std::max(top, 0); y <= bottom; ++y) {
    for (int32_t x = std::max(left, 0); x <= right; ++x) {
      const TMapCell& cell = MapCells[x][y];
      if (cell.cOverlay) continue;
      const int32_t slot =
          CellPicture(x, y, layer == TCellLayer::Picture ? cell.cImage : cell.cType);
      if (slot == NoPicture) continue;
      MapSprite->SetTextureSlot(slot);
      MapSprite->PlaceAligned(cell.cDirect, 0, float(y), float(x));
      MapSprite->Render();
    }
  }
}
