// uSky: the sky behind the level.
#include "screens/uSky.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "config/uOptions.h"
#include "core/uFrame.h"
#include "core/uInput.h"
#include "core/uSamples.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "game/uGameObjects.h"
#include "game/uLevelSession.h"
#include "game/uMap.h"
#include "game/uMapWin.h"
#include "render/uDebug.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uV.h"
#include "render/uVec.h"
#include "store/uSound.h"

TSky* GameSky = nullptr;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr int32_t CellPixels64 = 64;

TTexRec SkySlotRec(int32_t slot) {
  if (!TexArr || slot < 0 || slot >= TexSlotCount) return {};
  return TexArr->Tex[slot];
}

float TexRatio(int32_t part, int32_t whole) {
  return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.0f;
}

// Fade in over fade steps, hold, fade out over fade steps.
float Fade(int32_t age, int32_t fade, int32_t hold) {
  if (fade <= 0) return 1;
  if (age <= fade) return static_cast<float>(age) / static_cast<float>(fade);
  if (age <= fade + hold) return 1;
  return std::max(0.0f, 1 - static_cast<float>(age - fade - hold) / static_cast<float>(fade));
}

// Block 16 when fully visible, else block 18 with the alpha in the vertex
// colour; smoothing when cells are not drawn one to one.
uint32_t FadeStates(float x) {
  ASB(Block(x != 1 ? BlockFadingTexture : BlockAlphaTexture));
  if (!MapViewAtNaturalZoom()) ASB(Block(BlockSmoothing));
  return WithAlpha(0xFFFFFF, std::clamp(x, 0.0f, 1.0f));
}

// Nibbit's centre, or the view's centre without him.
void PlayerCentre(float& x, float& y) {
  if (MapPlayer) {
    x = MapPlayer->PosX + 0.5f;
    y = MapPlayer->PosY + 0.5f;
  } else {
    x = ViewCenterX;
    y = ViewCenterY;
  }
}

// Whether every container above node draws: a plane under a hidden game
// screen (Help over the level) is not heard either.
bool Shown(const TBasic& node) {
  for (const TMaster* m = node.Owner; m; m = m->Owner)
    if (!m->Visible) return false;
  return true;
}

uint32_t ToARGB(const D3DCOLORVALUE& c) {
  auto ch = [](float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  return ColorRGBA(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

D3DCOLORVALUE Rgb(int r, int g, int b) {
  return D3DCOLORVALUE{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

}  // namespace

// [SECTION] The day

float DayFraction(const std::string& hhmm) {
  return static_cast<float>(DayStepOf(hhmm)) / DaySteps;
}

int32_t DayStepOf(const std::string& hhmm) {
  const size_t colon = hhmm.find(':');
  if (colon == std::string::npos) return 0;
  const int32_t minutes = ValInt(hhmm.substr(0, colon)) * 60 + ValInt(hhmm.substr(colon + 1));
  // In whole numbers, so "13:00" is exactly 3250 and not a float's 3249.
  return minutes * DaySteps / (24 * 60);
}

const std::array<TSkyColorPair, 9>& SkyKeyColors() {
  static const std::array<TSkyColorPair, 9> pairs = {{
      {Rgb(85, 77, 49), Rgb(35, 36, 39)},        // 00:00
      {Rgb(87, 91, 100), Rgb(52, 65, 91)},       // 03:00
      {Rgb(188, 197, 220), Rgb(106, 131, 196)},  // 06:00
      {Rgb(255, 255, 255), Rgb(160, 189, 255)},  // 09:00
      {Rgb(221, 237, 255), Rgb(86, 126, 235)},   // 12:00
      {Rgb(245, 187, 103), Rgb(117, 54, 99)},    // 15:00
      {Rgb(173, 158, 103), Rgb(76, 79, 84)},     // 18:00
      {Rgb(61, 65, 71), Rgb(32, 41, 65)},        // 21:00
      {Rgb(85, 77, 49), Rgb(35, 36, 39)},        // 24:00
  }};
  return pairs;
}

void SkyColorsAt(float timeOfDay, uint32_t& top, uint32_t& bottom) {
  const auto& pairs = SkyKeyColors();
  const float t = std::clamp(timeOfDay, 0.0f, 1.0f) * 8;
  const int32_t k = std::min(7, static_cast<int32_t>(t));
  const float f = t - static_cast<float>(k);
  top = ToARGB(LerpColor(pairs[k].Top, pairs[k + 1].Top, f));
  bottom = ToARGB(LerpColor(pairs[k].Bottom, pairs[k + 1].Bottom, f));
}

uint32_t PlainSkyColor(int32_t skyVariant) {
  const auto& pairs = SkyKeyColors();
  // A negative value from a damaged level gets the first tint.
  switch (skyVariant >= 0 ? skyVariant % 3 : 0) {
    case 1: return ToARGB(LerpColor(pairs[5].Top, pairs[5].Bottom, 0.5f));
    case 2: return ToARGB(LerpColor(pairs[2].Top, pairs[2].Bottom, 0.25f));
    default: return ToARGB(LerpColor(pairs[6].Top, pairs[6].Bottom, 0.5f));
  }
}

// [SECTION] TMapObject

TMapObject::TMapObject(float x, float y, int32_t texture, int32_t fadeLength, int32_t holdLength,
                       TMapObject** reference)
    : TMapTexRect(texture, x, y),
      FadeLength(fadeLength),
      HoldLength(holdLength),
      LifeEnd(fadeLength + holdLength + fadeLength),
      AddrRefToMe(reference) {}

float TMapObject::FadeFactor() const { return Fade(Age, FadeLength, HoldLength); }

void TMapObject::Step() {
  if (Age < LifeEnd) return;
  Dead = 1;
  if (!AddrRefToMe) {
    ReportError("TMapObject.Step: AddrRefToMe=nil");
    return;
  }
  if (*AddrRefToMe == this) *AddrRefToMe = nullptr;
  AddrRefToMe = nullptr;
}

void TMapObject::ApplyStates() { SetColor(FadeStates(FadeFactor())); }

// [SECTION] TBigStar

TBigStar::TBigStar(int32_t texture, TMapObject** reference, int32_t length)
    : TMapObject(0, 0, texture, 200, length - 400, reference) {
  ArcSpeed = LifeEnd > 0 ? Pi / static_cast<float>(LifeEnd) : 0;
  ArcCenterX = ViewLeft + ViewWidth / 2;
  ArcRadiusX = ViewWidth / 2;
  ArcRadiusY = ViewHeight / 2 - 1;
  ArcBaseY = ViewTop + ViewHeight / 2 + 3.5f * static_cast<float>(PresentationRandom());
  SetMapX(ArcCenterX + ArcRadiusX);
  SetMapY(ArcBaseY);
}

void TBigStar::Step() {
  SetMapX(std::cos(ArcAngle) * ArcRadiusX + ArcCenterX);
  SetMapY(ArcBaseY - std::sin(ArcAngle) * ArcRadiusY);
  ArcAngle += ArcSpeed;
  TMapObject::Step();
}

// [SECTION] THeron

THeron::THeron(THeron** reference)
    : TMapTexRect(SlotHeron, ViewLeft + ViewWidth - 1, ViewTop + ViewHeight / 2),
      BaseY(ViewTop + ViewHeight / 2),
      Reference(reference) {}

THeron::~THeron() {
  if (Reference && *Reference == this) *Reference = nullptr;
}

void THeron::Step() {
  SetMapX(MapX - 0.01f);
  SetMapY(BaseY - std::sin(static_cast<float>(Age) * 0.005f));
  // Wing beat 0 1 2 3 2 1 0 over 70 steps.
  const int32_t d = Age % 70;
  const int32_t t = d <= 39 ? d : 69 - d;
  TexIndex = SlotHeron + t / 10;
}

// [SECTION] The plane

TPlane::TPlane() : TMapTexRect(SlotPlane, 0, 0) {
  float px = 0, py = 0;
  PlayerCentre(px, py);
  SetMapX(px + 5);
  SetMapY(py - 5);
  Rotated = 1;
  ChooseTarget();
}

void TPlane::ChooseTarget() {
  float px = 0, py = 0;
  PlayerCentre(px, py);
  // Somewhere around Nibbit, but not too close to him.
  do {
    TargetX = px + 25 * (static_cast<float>(PresentationRandom()) - 0.5f);
    TargetY = py + 25 * (static_cast<float>(PresentationRandom()) - 0.5f);
  } while (PointDistance(TargetX, TargetY, px, py) <= 10);
  Aim();
}

void TPlane::Aim() {
  const float a = std::atan2(TargetY - MapY, TargetX - MapX);
  // Always a full turn away: the plane circles before it heads off.
  TargetHeading = TargetHeading > a ? a + 2 * Pi : a - 2 * Pi;
}

void TPlane::Step() {
  const float dx = std::cos(Heading) * Speed;
  SetMapX(MapX + dx);
  SetMapY(MapY + std::sin(Heading) * Speed);
  Heading += TargetHeading > Heading ? 0.03f : -0.03f;
  Angle = dx > 0 ? -Heading : -Heading - Pi;
  Mirrored = dx < 0 ? 1 : 0;
  if (std::fabs(MapX - TargetX) < 1.5f && std::fabs(MapY - TargetY) < 1.5f)
    ChooseTarget();
  else if (Age % 32 == 15)
    Aim();
  if (Age % 16 == 0) {
    if (Owner) Owner->Add(new TPlaneCloud(MapY, MapX));
    float px = 0, py = 0;
    PlayerCentre(px, py);
    const float d = PointDistance(MapX, MapY, px, py);
    if (d < 10 && SoundDepot && Shown(*this))
      SoundDepot->PlayEx(SamplePlane, 16000, 0, SoundDepot->EffectVolume((10 - d) / 10));
  }
}

void TPlane::Render() {
  if (!IsInView()) return;
  TexIndex = SlotPlane + (Age % 16) * 6 / 16;
  // The picture flies to the right; flying left it is mirrored.
  TVertex5* v = V5();
  const bool swapped = v[0].U > v[1].U;
  if (swapped != (Mirrored != 0)) {
    std::swap(v[0].U, v[1].U);
    std::swap(v[2].U, v[3].U);
    FillVertexBuffer();
  }
  PrepareRender();
  DrawAll();
}

TPlaneCloud::TPlaneCloud(float y, float x) : TMapTexRect(SlotPlaneCloud, x, y) { Rotated = 1; }

void TPlaneCloud::Step() {
  PuffAlpha += AlphaStep;
  PuffScale = 1 - PuffAlpha - 0.2f;
  Angle = PuffAlpha;
  if (Age >= Lifetime) Dead = 1;
}

void TPlaneCloud::UpdatePlacement() {
  TMapTexRect::UpdatePlacement();
  Scaled = 1;
  ScaleX = ScaleY = PuffScale * (MapViewAtNaturalZoom() ? 1 : MapViewZoom());
}

void TPlaneCloud::ApplyStates() {
  ASB(Block(BlockFadingTexture));
  SetColor(WithAlpha(0xFFFFFF, std::clamp(PuffAlpha, 0.0f, 1.0f)));
}

TPlaneMaster::TPlaneMaster() { Plane = Add(new TPlane()); }

// [SECTION] Layered batches

namespace {

int32_t PowerOfTwoAtLeast(int64_t n, int32_t ceiling) {
  int32_t p = 1;
  while (p < n && p < ceiling) p *= 2;
  return p;
}

}  // namespace

int32_t StarQuadCount(int32_t w, int32_t h) {
  return PowerOfTwoAtLeast(int64_t(std::max(w, 0)) * std::max(h, 0), 65536);
}

int32_t CloudQuadCount(int32_t w, int32_t h) {
  return PowerOfTwoAtLeast(std::max<int64_t>(int64_t(std::max(w, 0)) * std::max(h, 0) / 30, 16),
                           2048);
}

float TLayeredBatch::LayerScale(int32_t layer) const {
  const float s = 1 - 15 * LayerStep + static_cast<float>(layer) * LayerStep;
  return std::fabs(s - 1) < 0.0001f ? 1.0f : s;
}

void TLayeredBatch::MakeQuads(int32_t count, bool widen, bool mirrorEvenLayers, float spread) {
  QuadCount = std::max(count, Layers);
  const TTexRec rec = SkySlotRec(TexIndex);
  const int32_t perLayer = QuadCount / Layers;
  Quads.resize(static_cast<size_t>(QuadCount));
  // Draws in quad order: x, y, then the clouds' width.
  for (int32_t i = 0; i < QuadCount; ++i) {
    const float s = LayerScale(i / perLayer);
    TQuad& q = Quads[static_cast<size_t>(i)];
    q.OX = (static_cast<float>(PresentationRandom()) - 0.5f) / s * static_cast<float>(MapWidth) *
           spread;
    q.OY = (static_cast<float>(PresentationRandom()) - 0.5f) / s * static_cast<float>(MapHeight) *
           spread;
    q.HW = static_cast<float>(rec.Width) / 2;
    if (widen) q.HW *= 1.25f + 0.75f * static_cast<float>(PresentationRandom());
    q.HH = static_cast<float>(rec.Height) / 2;
    q.Mirror = mirrorEvenLayers && (i / perLayer) % 2 == 0;
  }
  SetPrimitiveType(D3DPT_TRIANGLELIST);
  SetVertexType(5);
  SetPrimitiveCount(static_cast<uint32_t>(QuadCount * 2));
  BuildVertices();
  CreateVertexBuffer();
  FillVertexBuffer();
}

void TLayeredBatch::BuildVertices() {
  const TTexRec rec = SkySlotRec(TexIndex);
  const float u = TexRatio(rec.Width, rec.TexWidth), w = TexRatio(rec.Height, rec.TexHeight);
  const float cell = PixelsToWorld(CellPixels64);
  TVertex5* v = V5();
  int32_t n = 0;
  for (const TQuad& q : Quads) {
    const float x = q.OX * cell, y = -q.OY * cell;
    const float hw = PixelsToWorld(q.HW), hh = PixelsToWorld(q.HH);
    const float ul = q.Mirror ? u : 0, ur = q.Mirror ? 0 : u;
    const TVertex5 tl{x - hw, y + hh, 0, Color, ul, 0}, tr{x + hw, y + hh, 0, Color, ur, 0},
        bl{x - hw, y - hh, 0, Color, ul, w}, br{x + hw, y - hh, 0, Color, ur, w};
    const TVertex5 six[6] = {tl, tr, bl, tr, bl, br};
    for (const TVertex5& c : six)
      if (n < VertexCount) v[n++] = c;
  }
}

void TLayeredBatch::DrawPrimitives() {
  if (!D3DDevice || !VertexBuffer || QuadCount < Layers) return;
  const int32_t perLayer = QuadCount / Layers;
  const TWorldPoint centre = MapToWorld(CentreX, CentreY);
  const float zoom = MapViewAtNaturalZoom() ? 1 : MapViewZoom();
  for (int32_t l = 0; l < Layers; ++l) {
    const float s = LayerScale(l);
    D3DMATRIX m = MatIdentity();
    m._11 = m._22 = s * zoom;
    m._41 = centre.X * CentreFactor * s;
    m._42 = centre.Y * CentreFactor * s;
    CheckD3D(D3DDevice->SetTransform(D3DTS_WORLD, &m));
    CheckD3D(D3DDevice->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<uint32_t>(l * perLayer * 6),
                                      static_cast<uint32_t>(perLayer * 2)));
  }
}

void TLayeredBatch::Render() {
  if (!Visible) return;
  SetStream();
  ApplyStates();
  ST(0, SlotTexture(TexIndex));
  DrawPrimitives();
}

// [SECTION] TStarMaster

TStarMaster::TStarMaster(int32_t visibleLength) : VisibleLength(visibleLength) {
  TexIndex = SlotStar;
  LayerStep = 0.5f / Layers;
  CentreFactor = 0.7f;
  CentreX = static_cast<float>(MapWidth / 2);
  CentreY = static_cast<float>(MapHeight / 2);
  FadeOutStart = VisibleLength - FadeLength;
  Color = WithAlpha(0xFFFFFF, 0);
  // Over the whole sky of the level and beyond its edges, one star a cell or
  // so: packed into a quarter of the map they read as a block of glitter.
  MakeQuads(StarQuadCount(MapWidth, MapHeight), false, false, 1.5f);
}

void TStarMaster::SetColor(uint32_t c) {
  if (c == Color) return;
  Color = c;
  TVertex5* v = V5();
  for (int32_t i = 0; i < VertexCount; ++i) v[i].Color = c;
  FillVertexBuffer();
}

float TStarMaster::FadeFactor() const {
  return Fade(Age, FadeLength, VisibleLength - 2 * FadeLength);
}

void TStarMaster::Step() {
  // The field comes back at the same time every day.
  if (Age >= DaySteps) Age -= DaySteps;
  if (Age < VisibleLength) SetColor(WithAlpha(0xFFFFFF, FadeFactor()));
}

void TStarMaster::Render() {
  if (Age < VisibleLength) TLayeredBatch::Render();
}

void TStarMaster::ApplyStates() { FadeStates(FadeFactor()); }

// [SECTION] TCloudMaster

TCloudMaster::TCloudMaster() {
  TexIndex = SlotSkyCloud;
  LayerStep = 0.8f / Layers;
  Step();
  MakeQuads(CloudQuadCount(MapWidth, MapHeight), true, true, 0.25f);
}

void TCloudMaster::Step() {
  CentreX = std::cos(static_cast<float>(Age) * 0.001f) * 20 + static_cast<float>(MapWidth / 2);
  CentreY = std::sin(static_cast<float>(Age) * 0.001f) + static_cast<float>(MapHeight / 2);
}

void TCloudMaster::ApplyStates() {
  ASB(Block(BlockAlphaTexture));
  ASB(Block(BlockSmoothing));
}

// [SECTION] TSky

TSky::TSky() {
  GameSky = this;
  PresentationSeed = LevelSeed;
  SunStep = DayStepOf("03:00");
  SunLength = DayStepOf("13:00") - SunStep;
  MoonStep = DayStepOf("17:00");
  MoonLength = DayStepOf("03:00") - MoonStep;
  StarStep = DayStepOf("12:00");
  StarLength = DayStepOf("03:00") - StarStep;
  for (int32_t* length : {&SunLength, &MoonLength, &StarLength})
    if (*length < 0) *length += DaySteps;
  DayStep = SunStep;
  TimeOfDay = DayFraction("03:00");
  if (Options.SkyGradient) {
    Gradient = Add(new TColorRect());
    Gradient->StateBlock = BlockVertexColor;
    Gradient->SetRectPixels(0, 0, Options.Width, Options.Height);
  }
  SkyColors = SkyKeyColors();
  SkyColorsAt(TimeOfDay, PlainTop, PlainBottom);
  if (Gradient) {
    Gradient->SetCornerColors(PlainTop, PlainTop, PlainBottom, PlainBottom);
    Gradient->FillVertexBuffer();
  }
}

TSky::~TSky() {
  // The scenery clears its references into this object as it goes.
  FreeChildren();
  if (GameSky == this) GameSky = nullptr;
}

void TSky::HideIdleCursor() {
  if (!Mouse) return;
  const int32_t idle = Mouse->IdleSteps();
  if (idle == 2 * StepsPerSecond) SetCursorVisible(0);
  if (idle == 0) SetCursorVisible(1);
}

void TSky::CreateScenery() {
  if (DayStep == SunStep) {
    Sun = Add(new TBigStar(SlotSun + SunVariant, &Sun, SunLength));
    SunVariant = (SunVariant + 1) % 2;
  }
  if (DayStep == MoonStep) {
    Moon = Add(new TBigStar(SlotMoon + MoonVariant, &Moon, MoonLength));
    MoonVariant = (MoonVariant + 1) % 3;
  }
  if (!Clouds && Age > 0) Clouds = Add(new TCloudMaster());
  if (!Stars && DayStep == StarStep) Stars = Add(new TStarMaster(StarLength));
  if (!Heron && Age > 0) Heron = Add(new THeron(&Heron));
  if (!Planes && Age > 0) Planes = Add(new TPlaneMaster());
}

void TSky::BeforeStep() {
  HideIdleCursor();
  uint32_t top = 0, bottom = 0;
  SkyColorsAt(TimeOfDay, top, bottom);
  if (Gradient && (top != PlainTop || bottom != PlainBottom)) {
    Gradient->SetCornerColors(top, top, bottom, bottom);
    Gradient->FillVertexBuffer();
  }
  PlainTop = top;
  PlainBottom = bottom;
  if (Options.SkyObjects) CreateScenery();
  TimeOfDay += TimeStep;
  if (TimeOfDay >= 1) {
    TimeOfDay -= 1;
    Day += 1;
    DayStep = 0;
  }
  DayStep += 1;
}

void TSky::Render() {
  if (!Visible) return;
  if (Gradient) {
    Gradient->Render();
  } else if (D3DDevice) {
    const int32_t variant = CurrentMap ? CurrentMap->LevelData.Header.SkyVariant : 0;
    CheckD3D(D3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, PlainSkyColor(variant), 1.0f, 0));
  }
  TBasic* const order[] = {Stars, Sun, Moon, Heron, Planes, Clouds};
  for (TBasic* node : order)
    if (node) node->Render();
}
