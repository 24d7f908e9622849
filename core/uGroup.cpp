// uGroup: the screen root.
#include "core/uGroup.h"

#include <cmath>
#include <iterator>
#include <numbers>

#include "config/uOptions.h"
#include "core/D3DApp.h"
#include "core/uScreenCodes.h"
#include "core/uT.h"
#include "render/uITF.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uTexLabels.h"
#include "render/uV.h"
#include "render/uVec.h"
#include "screens/uGameDat.h"
#include "screens/uSound.h"

TGroup* Root = nullptr;

namespace {

struct TFontRow {
  TIndexedTextureFont** Global;
  const char* Path;
};

// The fonts in the order the root creates them.
const TFontRow FontRows[] = {
    {&FontBWComic16, "\\Fonts\\BWComic16.itf"},
    {&FontComic16, "\\Fonts\\Comic16.itf"},
    {&FontComic24, "\\Fonts\\Comic24.itf"},
    {&FontYellowMyriad21, "\\Fonts\\YellowMyriad21.itf"},
    {&FontHaettenschweiler, "\\Fonts\\Haettenschweiler.itf"},
    {&FontMenu0, "\\Fonts\\MenuFont0_0.itf"},
    {&FontMenu1, "\\Fonts\\MenuFont0_1.itf"},
    {&FontMenu2, "\\Fonts\\MenuFont0_2.itf"},
    {&FontGameMenu0, "\\Fonts\\GameMenuFont_0.itf"},
    {&FontGameMenu1, "\\Fonts\\GameMenuFont_1.itf"},
    {&FontGameMenu2, "\\Fonts\\GameMenuFont_2.itf"},
};
static_assert(std::size(FontRows) == 11, "the root loads eleven fonts");

}  // namespace

TGroup::TGroup(TPlatformWindow* window) {
  Root = this;
  for (const TFontRow& f : FontRows) *f.Global = Add(new TIndexedTextureFont(ProgramDir + f.Path));
  TexArr = Add(new TTexArr(TexGroupNone));
  TexArr->RestoreDeviceObjects();
  StateBlockDepot = Add(new TStateBlockDepot());
  StateBlockDepot->RestoreDeviceObjects();
  LoadStore();
  // After the store: the depot takes its volumes from the current player.
  SoundDepot = new TSoundDepot(window);
  SampleRequests = SoundDepot;
  if (ShowStatistics) CreateStatsLabel();
  Restored = 0;
  if (D3DDevice) CheckD3D(D3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0));
  RequestedScreen = Options.SeparateLevel ? ScreenGame : ScreenSplash;
}

TGroup::~TGroup() {
  SaveStore();
  FreeStore();
  // The children go first (TMaster's part of the destruction), the depot last.
  FreeChildren();
  for (const TFontRow& f : FontRows) *f.Global = nullptr;
  delete SoundDepot;
  SoundDepot = nullptr;
  if (Root == this) Root = nullptr;
}

bool TGroup::KeyEvent(uint16_t key) { return KeyFocus ? KeyFocus->KeyEvent(key) : false; }

int32_t TGroup::CreateLights() {
  if (!D3DDevice) return 0;
  const D3DLIGHT8 light = MakeDirectionalLight(D3DVECTOR{0, 0, 1}, 1, 1, 1, 0);
  return D3DDevice->SetLight(0, &light);
}

int32_t TGroup::RestoreDeviceObjects() {
  LogLine("TGroup.RestoreDeviceObjects: ----->>start");
  if (CreateLights() < 0)
    LogLine("TGroup.RestoreDeviceObjects: CreateLights failed");
  else
    LogLine("TGroup.RestoreDeviceObjects: CreateLights succeeded");
  SetDefaultStates();
  int32_t result = 0;
  TBasic* node = this;
  while (NextInTree(node)) {
    result = node->RestoreDeviceObjects();
    if (result < 0)
      LogLine("TGroup.RestoreDeviceObjects: " + node->ClassName() + ".RestoreDeviceObjects failed");
  }
  Restored = 1;
  LogLine("TGroup.RestoreDeviceObjects: <<-----end");
  return result;
}

void TGroup::InvalidateDeviceObjects() {
  if (!Restored) return;
  TBasic* node = this;
  while (NextInTree(node)) node->InvalidateDeviceObjects();
  Restored = 0;
}

void TGroup::BeforeStep() {
  // No screen of the game can be opened yet: a request stays pending.
  if (SoundDepot) {
    SoundDepot->Age += 1;
    SoundDepot->Step();
  }
}

void TGroup::Render() {
  SetCamera();
  DrawStandInPicture();
  TMaster::Render();
}

void TGroup::SetCamera() {
  if (!D3DDevice) return;
  D3DMATRIX projection{}, view{};
  MatPerspectiveFovLH(projection, std::numbers::pi_v<float> / 2, WorldHeight / WorldWidth, 0,
                      1000);
  MatLookAtLH(view, D3DVECTOR{0, 0, -1}, D3DVECTOR{0, 0, 0}, D3DVECTOR{0, 100, 0});
  D3DDevice->SetTransform(D3DTS_PROJECTION, &projection);
  D3DDevice->SetTransform(D3DTS_VIEW, &view);
}

void TGroup::CreateStatsLabel() {
  StatsLabel = Add(new TTexLabel(FontBWComic16, "", -3));
  StatsLabel->StateBlock = BlockFadingTexture;
  StatsLabel->SetColor(WithAlpha(0xFFFFFF, 1));
  StatsLabel->SetTop(StatsLabel->Height + WorldBottom);
  StatsLabel->FillVertexBuffer();
}

void TGroup::HideStatsLabel() {
  if (StatsLabel) StatsLabel->Visible = 0;
}

void TGroup::SetStatisticsText(const std::string& text) {
  ++StatisticsUpdates;
  if (!StatsLabel) return;
  StatsLabel->SetText(text);
  StatsLabel->Visible = 1;
}

namespace {

struct TScreenVertex {
  float X, Y, Z, Rhw;
  uint32_t Color;
};

void Quad(IDirect3DDevice8* dev, float l, float t, float r, float b, uint32_t top, uint32_t bottom) {
  const TScreenVertex v[4] = {
      {l, t, 0, 1, top}, {r, t, 0, 1, top}, {l, b, 0, 1, bottom}, {r, b, 0, 1, bottom}};
  dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TScreenVertex));
}

}  // namespace

// A sky gradient with a green worm crawling along a cloud bank: flat
// shapes in screen pixels, drawn with no texture.
void TGroup::DrawStandInPicture() {
  IDirect3DDevice8* dev = D3DDevice;
  if (!dev) return;
  const float w = static_cast<float>(Options.Width);
  const float h = static_cast<float>(Options.Height);
  dev->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  dev->SetTexture(0, nullptr);
  dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  dev->SetRenderState(D3DRS_ZENABLE, 0);
  dev->SetRenderState(D3DRS_LIGHTING, 0);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  dev->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);

  Quad(dev, 0, 0, w, h, 0xFF3A8EE6, 0xFFBFE3FF);          // sky
  Quad(dev, 0, h * 0.75f, w, h, 0xFFFFFFFF, 0xFFE8F1FA);  // cloud bank
  // The worm: five segments swaying with the step clock.
  const float cell = h / 12;
  for (int i = 0; i < 5; ++i) {
    const float x = w * 0.3f + i * cell * 0.9f;
    const float sway = std::sin((StepCounter + i * 8) * 0.1f) * cell * 0.15f;
    const float y = h * 0.75f - cell + sway;
    Quad(dev, x, y, x + cell, y + cell, 0xFF6BD24A, 0xFF3C9A2E);
  }
  const float hx = w * 0.3f + 4 * cell * 0.9f;
  const float hy = h * 0.75f - cell + std::sin((StepCounter + 32) * 0.1f) * cell * 0.15f;
  Quad(dev, hx + cell * 0.55f, hy + cell * 0.15f, hx + cell * 0.85f, hy + cell * 0.45f, 0xFFFFFFFF,
       0xFFFFFFFF);  // eye
  Quad(dev, hx + cell * 0.66f, hy + cell * 0.22f, hx + cell * 0.8f, hy + cell * 0.38f, 0xFF10202A,
       0xFF10202A);  // pupil
}
