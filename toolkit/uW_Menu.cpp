// uW_Menu: the screen and menu base and the menu background.
#include "toolkit/uW_Menu.h"

#include <algorithm>
#include <cmath>

#include "config/uCaps.h"
#include "config/uOptions.h"
#include "core/uFrame.h"
#include "core/uInput.h"
#include "platform/KeyMap.h"
#include "render/uDebug.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uTexLabels.h"
#include "render/uV.h"
#include "render/uVec.h"

namespace {

// The keys the application keeps for itself: quit and the statistics line.
constexpr uint16_t KeyQuit = VK_Q, KeyStatistics = VK_OEM_3;

// Below this many repeats a device gets the grid sky instead of the plane.
constexpr uint32_t PlaneRepeats = 10;

// The plane's drift: a fixed direction, a fixed speed in texture units a step.
constexpr double DriftSpeed = 0.0005, DriftAngle = -0.5;

// The gradient ends at this world height (81.5 % down the screen).
constexpr float GradientBottomY = -0.63f;

constexpr float SkyTilt = 2.2107964f;      // radians about x
constexpr float SkyTurnPerStep = 0.0002f;  // radians about z, by Age
constexpr float SkyShiftX = 2.0f;          // world units

}  // namespace

bool IsApplicationKey(uint16_t key) {
  if (KeysDown.test(KeyQuit) || KeysDown.test(KeyStatistics) || KeysDown.test(VK_CONTROL))
    return true;
  return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU;
}

void CentreLabelAt(TTexLabel& label, int32_t x, int32_t y) {
  const int32_t w = WorldToPixels(label.Width), h = WorldToPixels(label.Height);
  label.SetPixelPos(static_cast<float>(x - w / 2), static_cast<float>(y - h / 2));
}

namespace {

uint8_t MouseButtonsHeld() {
  return Mouse ? static_cast<uint8_t>(Mouse->LeftDown | (Mouse->RightDown << 1)) : 0;
}

}  // namespace

TMouseButtonWatch::TMouseButtonWatch() : Held(MouseButtonsHeld()) {}

bool TMouseButtonWatch::WentDown() {
  const uint8_t now = MouseButtonsHeld();
  const bool pressed = (now & ~Held) != 0;
  Held = now;
  return pressed;
}

bool IsAnyKey(uint16_t key) { return AnyKeyDown() && !IsApplicationKey(key); }

void ShowCursorForMode() { SetCursorVisible(Options.Windowed == 1 ? 1 : 0); }

void OpenPage(TBasic& page) {
  ShowCursorForMode();
  KeyFocus = &page;
  MouseFocus = &page;
}

// [SECTION] TW_Menu

TW_Menu::TW_Menu() {
  KeyFocus = this;
  MouseFocus = this;
}

void TW_Menu::BeforeStep() {
  if (!Mouse) return;
  const int32_t idle = Mouse->IdleSteps();
  if (idle == 2 * StepsPerSecond) {
    CursorHidden = 1;
    SetCursorVisible(0);
  }
  if (idle == 0) {
    CursorHidden = 0;
    SetCursorVisible(1);
  }
}

// [SECTION] TNewSky

TNewSky::TNewSky() {
  SetPrimitiveType(D3DPT_TRIANGLELIST);
  SetVertexType(5);
  SetPrimitiveCount(static_cast<uint32_t>(Columns * Rows * 2));
  BuildVertices();
  CreateVertexBuffer();
  FillVertexBuffer();
}

void TNewSky::BuildVertices() {
  TVertex5* v = V5();
  const float left0 = -static_cast<float>(Columns) * CellSize / 2;
  const float bottom0 = -static_cast<float>(Rows) * CellSize / 2;
  int32_t n = 0;
  for (int32_t r = 0; r < Rows; ++r)
    for (int32_t c = 0; c < Columns; ++c) {
      const float l = left0 + static_cast<float>(c) * CellSize, rt = l + CellSize;
      const float b = bottom0 + static_cast<float>(r) * CellSize, t = b + CellSize;
      // Mirrored in odd columns and rows, so neighbours share their edges.
      const float ul = c % 2 == 0 ? 0.0f : 1.0f, ur = 1.0f - ul;
      const float vb = r % 2 == 0 ? 1.0f : 0.0f, vt = 1.0f - vb;
      const TVertex5 lt{l, t, 0, 0, ul, vt}, rtp{rt, t, 0, 0, ur, vt}, lb{l, b, 0, 0, ul, vb},
          rb{rt, b, 0, 0, ur, vb};
      const TVertex5 cell[6] = {lt, rtp, lb, rtp, lb, rb};
      for (const TVertex5& q : cell)
        if (n < VertexCount) v[n++] = q;
    }
}

void TNewSky::PrepareRender() {
  SetStream();
  ASB(Block(BlockOpaqueTexture));
  ASB(Block(BlockSmoothing));
  ST(0, SlotTexture(SlotMenuSky));
  D3DMATRIX m = MatIdentity();
  MatRotateXYZ(m, SkyTilt, 0, 0);
  MatRotateXYZ(m, 0, 0, static_cast<float>(Age) * SkyTurnPerStep);
  m._41 += SkyShiftX;
  if (D3DDevice) D3DDevice->SetTransform(D3DTS_WORLD, &m);
}

void TNewSky::DrawPrimitives() { DrawAll(); }

// [SECTION] TMenuBackGround

bool MenuGradientColors(int32_t bits, uint32_t colors[4]) {
  if (bits == 32) {
    const uint32_t c[4] = {0x00FFFFFF, 0x30FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    std::copy(c, c + 4, colors);
    return true;
  }
  if (bits == 16) {
    const uint32_t c[4] = {0x40FFFFFF, 0x80FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    std::copy(c, c + 4, colors);
    return true;
  }
  return false;
}

TMenuBackGround::TMenuBackGround() {
  int32_t pictureBlock = BlockOpaqueTexture;
  if (Options.MenuAnime) {
    if (DeviceCaps.MaxTextureRepeat < PlaneRepeats) {
      Sky = Add(new TNewSky());
    } else {
      const float a = static_cast<float>(Options.Width) / static_cast<float>(Options.Height);
      Plane = Add(new TTexRectXYZ(D3DVECTOR{-10 * a, 1, 0}, D3DVECTOR{10 * a, -7, 10}));
      Plane->TexIndex = SlotMenuSky;
      Plane->StateBlock = BlockOpaqueTexture;
      Plane->Smooth = 1;
      Plane->SetTexCoords(U0, V0, U1, V1);
      Plane->FillVertexBuffer();
    }
    Gradient = Add(new TColorRect());
    Gradient->StateBlock = BlockTranslucentColor;
    Gradient->SetRectPixels(0, 0, Options.Width, WorldToPixel(0, GradientBottomY).Y);
    uint32_t c[4];
    if (MenuGradientColors(FormatBits(Options.Format), c))
      Gradient->SetCornerColors(c[0], c[1], c[2], c[3]);
    Gradient->FillVertexBuffer();
    pictureBlock = BlockAlphaTexture;
  }
  const bool native = Options.Width == 1024 && Options.Height == 768;
  Picture = Add(new TTexRect256(0, 0, "\\Textures\\Menu0Back.tga", !native));
  Picture->StateBlock = pictureBlock;
  if (!native && Picture->PicWidth > 0 && Picture->PicHeight > 0) {
    // Scaled about its centre, which lies at the screen's centre.
    Picture->UseTransform = 1;
    Picture->Scaled = 1;
    Picture->ScaleX = static_cast<float>(Options.Width) / static_cast<float>(Picture->PicWidth);
    Picture->ScaleY = static_cast<float>(Options.Height) / static_cast<float>(Picture->PicHeight);
  }
}

void TMenuBackGround::BeforeStep() {
  if (!Options.MenuAnime || !Plane) return;
  StepU = DriftSpeed * std::sin(DriftAngle);
  StepV = DriftSpeed * std::cos(DriftAngle);
  U0 = static_cast<float>(U0 + StepU);
  U1 = static_cast<float>(U1 + StepU);
  V0 = static_cast<float>(V0 + StepV);
  V1 = static_cast<float>(V1 + StepV);
  if (V0 > 10 && V1 > 10) V0 -= 10, V1 -= 10;
  if (U0 > 10 && U1 > 10) U0 -= 10, U1 -= 10;
  if (V0 < 0 && V1 < 0) V0 += 10, V1 += 10;
  if (U0 < 0 && U1 < 0) U0 += 10, U1 += 10;
  Plane->SetTexCoords(U0, V0, U1, V1);
  Plane->FillVertexBuffer();
}
