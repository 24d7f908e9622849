// uMapDraw: the map's drawing (TMap.Render's Draw, DrawObjects, DrawObject,
// DrawPlayer), handed out as GameMapDrawing, and the blood drops,
// TBloodMaster. Everything but the blood
// goes through the shared quad MapSprite; the blood owns its quad.
#include <algorithm>
#include <cmath>

#include "core/uFrame.h"
#include "core/uInput.h"
#include "core/uSamples.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "game/uCells.h"
#include "game/uGameObjects.h"
#include "game/uMap.h"
#include "game/uMapWin.h"
#include "platform/KeyMap.h"
#include "render/uDebug.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uV.h"

namespace {

// Virtual-key codes of the diagnostic views.
constexpr uint16_t KeyRuleLayer = VK_1;
constexpr uint16_t KeyRuleLayerObjects = VK_2;
constexpr uint16_t KeyPictureLayer = VK_3;
constexpr uint32_t HalfWhite = 0x80FFFFFFu;

// Spoken syllables: samples SampleWord0..3, around 22 kHz.
constexpr int32_t SyllableFrequency = 22000;
constexpr float SyllableVolume = 0.15f;

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] The map and its objects
//-----------------------------------------------------------------------------

const TMapDrawing GameMapDrawing = {
    [](TMap& map) { map.Draw(); },
    []() -> TBasic* { return new TCells; },
    [](int32_t count, float angle, float y, float x) -> TBasic* {
      return new TBloodMaster(count, angle, y, x);
    },
};

void TMap::Draw() {
  if (!MapSprite) return;
  if (AnyKeyHeld({KeyRuleLayer}) || AnyKeyHeld({KeyRuleLayerObjects})) {
    MapSprite->SetStateBlock(BlockFadingTexture);
    MapSprite->SetQuadColor(HalfWhite);
    MapSprite->BeginDraw();
    DrawCells(TCellLayer::Rules);
    MapSprite->SetQuadColor(0xFFFFFFFFu);
    if (AnyKeyHeld({KeyRuleLayerObjects})) {
      MapSprite->SetStateBlock(BlockAlphaTexture);
      DrawObjects();
    }
    return;
  }
  if (AnyKeyHeld({KeyPictureLayer}) || !CellBatch) {
    MapSprite->SetStateBlock(BlockAlphaTexture);
    MapSprite->BeginDraw();
    DrawCells(TCellLayer::Picture);
    DrawObjects();
    return;
  }
  CellBatch->PrepareDraw();
  CellBatch->Draw();
  MapSprite->SetStateBlock(BlockAlphaTexture);
  MapSprite->BeginDraw();
  DrawObjects();
}

void TMap::DrawObjects() {
  for (TBasic* b = First; b; b = b->Next) {
    auto* o = dynamic_cast<TGameObject*>(b);
    if (o && o->MyType != TypePlayer && o->MyType != TypeBomb3 && o->MyType != TypeSmoke)
      DrawObject(*o);
  }
  DrawPlayer();
  // Planted Mines, smoke and blood over everything.
  for (TBasic* b = First; b; b = b->Next) {
    if (auto* blood = dynamic_cast<TBloodMaster*>(b)) {
      blood->Render();
      MapSprite->BeginDraw();
    } else if (auto* o = dynamic_cast<TGameObject*>(b);
               o && (o->MyType == TypeBomb3 || o->MyType == TypeSmoke)) {
      DrawObject(*o);
    }
  }
}

void TMap::DrawObject(TGameObject& o) {
  if (!o.Visible) return;
  if (o.PosX < ViewLeft - 1 || o.PosX > ViewLeft + ViewWidth + 1 || o.PosY < ViewTop - 1 ||
      o.PosY > ViewTop + ViewHeight + 1)
    return;
  const uint8_t t = o.MyType;
  if (t == TypeEated || t == TypeEnemy || (t >= TypeExpl && t <= TypeSmoke))
    o.DoDraw();
  else if (t != TypeTimer)
    ReportError("Unknown GameObject type");
}

//-----------------------------------------------------------------------------
// [SECTION] Nibbit's pictures
//-----------------------------------------------------------------------------

namespace {

// One picture of Nibbit: slot, texture half, size in cells, orientation,
// mirror and offset in cells.
struct TNibbitPicture {
  int32_t Slot = SlotNibbitStill;
  int32_t Half = 0;
  float W = 1, H = 1;
  int32_t Orientation = 4;
  int32_t Mirror = 0;
  float Ox = 0, Oy = 0;
};

// The first picture whose limit the value is below (or at, with atMost).
struct TStage {
  float Limit;
  int32_t Slot, Half;
};
template <size_t N>
TStage Pick(const TStage (&stages)[N], float p) {
  for (const TStage& s : stages)
    if (p < s.Limit) return s;
  return stages[N - 1];
}

constexpr float Always = 1e30f;

TNibbitPicture Walking(const TPlayer& n) {
  TNibbitPicture pic;
  const float p = n.Progress;
  if (n.StepY != 0) {
    static constexpr TStage vertical[] = {{0.2f, SlotMovingVer01, 3},  {0.3f, SlotMovingVer01, 4},
                                          {0.4f, SlotMovingVer23, 3},  {0.6f, SlotMovingVer23, 4},
                                          {0.7f, SlotMovingVer23, 3},  {0.8f, SlotMovingVer01, 4},
                                          {Always, SlotMovingVer01, 3}};
    const TStage s = Pick(vertical, p);
    pic.Slot = s.Slot, pic.Half = s.Half, pic.W = 1, pic.H = 2;
    if (n.StepY > 0) {
      pic.Orientation = 2;
      pic.Oy = -0.8f;
    } else {
      pic.Orientation = 0;
    }
    return pic;
  }
  static constexpr TStage eating[] = {
      {0.1f, SlotEatingHor12, 1},         {0.2f, SlotEatingHor12, 2}, {0.35f, SlotEatingHor34, 1},
      {0.7f, SlotEatingHor34, 2},         {0.8f, SlotEatingHor12, 1}, {0.9f, SlotEatingHor12, 2},
      {Always, SlotTurning3MovingHor0, 2}};
  static constexpr TStage crawling[] = {{0.1f, SlotTurning3MovingHor0, 2},
                                        {0.25f, SlotMovingHor12, 1},
                                        {0.6f, SlotMovingHor12, 2},
                                        {0.8f, SlotMovingHor12, 1},
                                        {Always, SlotTurning3MovingHor0, 2}};
  const TStage s = EatenObject ? Pick(eating, p) : Pick(crawling, p);
  pic.Slot = s.Slot, pic.Half = s.Half, pic.W = 2, pic.H = 1;
  if (n.StepX >= 0) pic.Mirror = 1, pic.Ox = -1;
  return pic;
}

// Standing ("DoStability"): turning away, landing, blinking, yawning and
// sleeping by how long he has stood. false: nothing to draw.
bool Standing(const TPlayer& n, TNibbitPicture& pic) {
  const int32_t a = -n.StepsLeft;
  if (a <= 14) {
    switch (n.OldState) {
      case StateRest:
      case TPlayer::StateMine:
      case TPlayer::StateTalk:
      case StateHurt: return true;
      case StateMove:
      case StatePushed:
      case TPlayer::StateTerminal:
      case TPlayer::StatePipe:
      case TPlayer::StateLick:
        if (n.PrevDirect == DirRight || n.PrevDirect == DirLeft) {
          pic.Slot = a <= 9 ? SlotTurning12 : SlotTurning12 + 1;
          pic.Half = a <= 4 ? 1 : a < 10 ? 2 : 1;
          pic.W = 2;
          if (n.PrevDirect != DirLeft) pic.Mirror = 1, pic.Ox = -1;
        }
        return true;
      case StateFall:
        pic.Slot = a <= 3    ? SlotFalling
                   : a <= 7  ? SlotFalling + 1
                   : a <= 11 ? SlotFalling + 2
                             : SlotNibbitStill;
        return true;
      default: ReportError("TMap.DrawPlayer.DoStability : Unknown OldState"); return false;
    }
  }
  if (a <= 1799) {
    const int32_t r = a % 400;
    if (r >= 375)
      pic.Slot = SlotBlinking + (r < 380 ? 0 : r < 385 ? 1 : r < 390 ? 2 : r < 395 ? 1 : 0);
    return true;
  }
  if (a >= 3001) {
    const int32_t r = a % 400;
    pic.Slot = SlotYawning + (r <= 369 ? 17 : r <= 379 ? 14 : r <= 384 ? 16 : 17);
    return true;
  }
  // Yawning and falling asleep: the last step of each picture.
  static constexpr int32_t until[] = {1809, 1819, 1829, 1839, 1859, 1879, 1899, 1979, 1989,
                                      1999, 2009, 2019, 2029, 2039, 2059, 2079, 2199, 2204};
  for (int32_t i = 0; i < int32_t(std::size(until)); ++i)
    if (a <= until[i]) {
      pic.Slot = i == 0 ? SlotNibbitStill : SlotYawning + i - 1;
      return true;
    }
  pic.Slot = SlotYawning + 17;
  return true;
}

// The mouth size of a letter of a hint.
int32_t MouthOf(char c) {
  if (c == '\n' || c == ' ') return 0;
  if ((c >= '0' && c <= '9') || c == 'e' || c == 'i' || c == 'u') return 3;
  if (c == 'a' || c == 'o' || c == 'y') return 4;
  return 2;
}

TNibbitPicture Talking(TPlayer& n) {
  TNibbitPicture pic;
  const float c = float(n.Age - n.LastLetterAge) / 16.f;
  const float e = c < 0.5f ? 2 * c : 2 * (1 - c);
  const bool inText = n.LettersShown >= 0 && size_t(n.LettersShown) < n.HintText.size();
  const int32_t s = inText ? MouthOf(n.HintText[size_t(n.LettersShown)]) : 0;
  const int32_t f = int32_t(std::lround(float(s) * e));
  if (f >= 1 && f <= 4) pic.Slot = (SlotTalking - 1) + f;
  if (e < 0.75f && n.LetterChanged == 1) {
    n.LetterChanged = 0;
    if (s != 0) {
      // Only heard: the syllable's pitch and sample never touch the rules.
      const int32_t v = int32_t(PresentationRandom(2000));
      const int32_t k = int32_t(PresentationRandom(4));
      if (SampleRequests)
        SampleRequests->PlaySpoken(SampleWord0 + k, SyllableFrequency + v, SyllableVolume);
    }
  }
  return pic;
}

TNibbitPicture Licking(const TPlayer& n) {
  TNibbitPicture pic;
  const float p = n.Progress;
  if (n.Direct == DirUp || n.Direct == DirDown) {
    static constexpr TStage vertical[] = {
        {0.14f, SlotMovingVer01, 3},  {0.29f, SlotLickingVer12, 3},
        {0.43f, SlotLickingVer12, 4}, {0.57f, SlotLickingVer3Exiting1, 3},
        {0.71f, SlotLickingVer12, 4}, {0.86f, SlotLickingVer12, 3},
        {Always, SlotMovingVer01, 3}};
    const TStage s = Pick(vertical, p);
    pic.Slot = s.Slot, pic.Half = s.Half, pic.W = 1, pic.H = 2, pic.Mirror = 1;
    if (n.Direct == DirDown)
      pic.Orientation = 2, pic.Oy = -1;
    else
      pic.Orientation = 0;
    return pic;
  }
  static constexpr TStage sideways[] = {
      {0.11f, SlotTurning3MovingHor0, 2}, {0.22f, SlotLickingHor12, 1},
      {0.33f, SlotLickingHor12, 2},       {0.44f, SlotLickingHor34, 1},
      {0.55f, SlotLickingHor34, 2},       {0.67f, SlotLickingHor34, 1},
      {0.78f, SlotLickingHor12, 2},       {0.89f, SlotLickingHor12, 1},
      {Always, SlotTurning3MovingHor0, 2}};
  const TStage s = Pick(sideways, p);
  pic.Slot = s.Slot, pic.Half = s.Half, pic.W = 2, pic.H = 1;
  if (n.Direct == DirRight) pic.Mirror = 1, pic.Ox = -1;
  return pic;
}

// The jump through a pipe: a near span shrinking into the pipe and, in
// the second half, a far span growing out of it.
void DrawPipeJump(const TPlayer& n, const TNibbitPicture& pic) {
  const float p = n.Progress, q = p - 0.5f;
  const float x0 = float(n.x0) + pic.Ox, y0 = float(n.y0) + pic.Oy;
  const float x1 = float(n.x1) + pic.Ox, y1 = float(n.y1) + pic.Oy;
  const bool horizontal = n.Direct == DirRight || n.Direct == DirLeft;
  // The other axis of the texture: the half of the picture.
  float lo = 0, hi = 0.5f;
  if (horizontal ? pic.Half != 1 : pic.Half != 3) lo = 0.5f, hi = 1;
  auto span = [&](float ya, float xa, float yb, float xb, float a, float b) {
    if (horizontal)
      MapSprite->PlaceSpan(ya, xa, yb, xb, a, lo, b, hi);
    else
      MapSprite->PlaceSpan(ya, xa, yb, xb, lo, a, hi, b);
    MapSprite->Render();
  };
  switch (n.Direct) {
    case DirRight:
      span(y0, x0 + 2 * p, y0 + 1, x0 + 2, 1, p);
      if (q > 0) span(y1, x1 + 1, y1 + 1, x1 + 1 + 2 * q, q, 0);
      break;
    case DirLeft:
      span(y0, x0, y0 + 1, x0 + 2 - 2 * p, p, 1);
      if (q > 0) span(y1, x1 + 1 - 2 * q, y1 + 1, x1 + 1, 0, q);
      break;
    case DirUp:
      span(y0, x0, y0 + 2 - 2 * p, x0 + 1, p, 1);
      if (q > 0) span(y1 + 1 - 2 * q, x1, y1 + 1, x1 + 1, 0, q);
      break;
    case DirDown:
      span(y0 + 2 * p, x0, y0 + 1.8f, x0 + 1, 1, 0.1f + p);
      if (q > 0) span(y1 + 0.8f, x1, y1 + 1 + 2 * q, x1 + 1, 0.1f + q, 0);
      break;
    default: break;
  }
  MapSprite->ResetTexCoords();
}

}  // namespace

void TMap::DrawPlayer() {
  TPlayer* n = Player();
  if (!MapSprite || !n || !n->Visible) return;
  TNibbitPicture pic;
  const float p = n->Progress;
  switch (n->State) {
    case StateRest:
      if (!Standing(*n, pic)) return;
      break;
    case StateMove: pic = Walking(*n); break;
    case TPlayer::StatePipe:
      MapSprite->SetTextureSlot((pic = Walking(*n)).Slot);
      MapSprite->SetTexHalf(pic.Half);
      DrawPipeJump(*n, pic);
      return;
    case StatePushed:
    case TPlayer::StateTerminal:
      if (n->Direct == DirUp || n->Direct == DirDown) {
        pic = Walking(*n);
      } else {
        pic.Slot = SlotPushingHor + (p < 0.2f ? 0 : p < 0.4f ? 1 : p < 0.6f ? 2 : p < 0.8f ? 1 : 0);
        if (n->Direct == DirRight) pic.Mirror = 1;
      }
      break;
    case TPlayer::StateExiting:
      if (p < 0.14f) {
        pic.Slot = SlotLickingVer3Exiting1, pic.Half = 4, pic.H = 2;
      } else {
        static constexpr float limits[] = {0.29f, 0.42f, 0.57f, 0.71f, 0.86f};
        int32_t i = 0;
        while (i < 5 && p >= limits[i]) ++i;
        pic.Slot = SlotExiting + i;
      }
      break;
    case TPlayer::StateLick: pic = Licking(*n); break;
    case TPlayer::StateMine: pic.Slot = SlotExcrementing + int32_t((0.99f - p) * 2); break;
    case StateFall: pic.Slot = SlotFalling; break;
    case TPlayer::StateTalk: pic = Talking(*n); break;
    case StateHurt: pic.Slot = SlotFalling + (p < 0.33f ? 0 : p < 0.67f ? 1 : 2); break;
    default: break;
  }
  MapSprite->SetTextureSlot(pic.Slot);
  MapSprite->SetSizeCells(pic.W, pic.H);
  MapSprite->PlaceAligned(pic.Orientation, pic.Mirror, n->PosY + pic.Oy, n->PosX + pic.Ox);
  MapSprite->SetTexHalf(pic.Half);
  MapSprite->Render();
  MapSprite->SetTexHalf(0);
}

//-----------------------------------------------------------------------------
// [SECTION] Blood
//-----------------------------------------------------------------------------

TBloodMaster::TBloodMaster(int32_t count, float angle, float y, float x) {
  TexIndex = SlotBlood;
  StateBlock = BlockFadingTexture;
  OriginX = x;
  OriginY = y;
  DropCount = std::clamp(count, 0, MaxDrops);
  DropGravity = Gravity == 1 ? 0.0012f : 0.0008f;
  for (int32_t i = 0; i < DropCount; ++i) {
    float sx, sy;
    if (angle != NoBloodAngle && i % 8 != 0) {
      // Drawn in this order: angle and factor for x, then for y.
      const double ax = PresentationRandom(), fx = PresentationRandom();
      const double ay = PresentationRandom(), fy = PresentationRandom();
      sx = float(std::cos(angle + (ax - 0.5) * 2) * (fx + 0.35) * 0.5);
      sy = float(std::sin(angle + (ay - 0.5) * 2) * (fy + 0.35) * 0.5);
    } else {
      sx = float(PresentationRandom() - 0.5);
      sy = float(PresentationRandom() - 0.5 - 0.1);
    }
    TDrop& d = Drops[i];
    d.dx = d.dy = 0;
    d.vx = sx * 0.1f;
    d.vy = sy * 0.1f;
    d.Angle = VectorAngle(d.vx, d.vy);
    d.WidthScale = d.HeightScale = float(PresentationRandom() * 0.5 + 0.5);
  }
  FitTexture();
  SetCenteredVertices();
  UseTransform = 1;
  Rotated = 1;
  Scaled = 1;
  FillVertexBuffer();
}

void TBloodMaster::Step() {
  if (Age == LifeSteps) {
    Dead = 1;
    return;
  }
  for (int32_t i = 0; i < DropCount; ++i) {
    TDrop& d = Drops[i];
    d.dx += CellScale * d.vx;
    d.vy += DropGravity;
    d.dy += CellScale * d.vy;
    d.Angle = -VectorAngle(d.vx, d.vy);
    d.WidthScale *= 0.9995f;
    d.HeightScale *= 0.9995f;
  }
}

void TBloodMaster::PrepareRender() {
  SetStream();
  ASB(Block(BlockFadingTexture));
  ST(0, SlotTexture(SlotBlood));
  SetColor(WithAlpha(0xFFFFFF, std::clamp(float(LifeSteps - Age) / float(LifeSteps), 0.f, 1.f)));
}

void TBloodMaster::Render() {
  if (!D3DDevice || !VertexBuffer || DropCount == 0) return;
  PrepareRender();
  for (int32_t i = 0; i < DropCount; ++i) {
    const TDrop& d = Drops[i];
    ScaleX = d.WidthScale * CellScale;
    ScaleY = d.HeightScale * CellScale;
    Angle = d.Angle;
    const TWorldPoint w = MapToWorld(OriginX + d.dx, OriginY + d.dy);
    X = w.X;
    Y = w.Y;
    SetWorld(true);
    DrawAll();
  }
}
