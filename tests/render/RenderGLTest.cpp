// The primitives on the OpenGL back end under llvmpipe, read back pixel for
// pixel: texels land on pixels with no blur or shift, labels show their
// glyphs, and the fading blocks blend as Direct3D's fixed pipeline does.
// Skipped without a display.
#include <cstdlib>
#include <cstring>

#include "../TestFolder.h"
#include "RenderFixture.h"
#include "platform/Window.h"
#include "render/uITF.h"
#include "render/uTFF.h"
#include "render/uTexLabels.h"
#include "render/uVec.h"
#include "render/uVisual.h"

namespace {

using namespace rendertest;

constexpr int W = 256, H = 192;

class GLRender : public ::testing::Test {
 protected:
  fs::path Dir;
  std::string SavedProgramDir;
  TPlatformWindow* Window = nullptr;
  TStateBlockDepot* Depot = nullptr;
  TTexArr* Table = nullptr;

  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    Dir = MakeTestFolder("wd_render_gl");
    WriteFile(Dir / "Textures" / "Menu0Back.tga", SolidTGA(4, 4));
    WriteFile(Dir / "Textures" / "Tarvik" / "Publisher1_logo.tga", SolidTGA(4, 4));
    SavedProgramDir = ProgramDir;
    ProgramDir = Dir.string();
    Options = TOptionsRec{};
    Options.Width = W, Options.Height = H, Options.HalfWidth = W / 2, Options.HalfHeight = H / 2;
    ResetFrameGlobals();
    ResetViewGlobals();
    InitPixelTables(W, H);
    TextureFormat = D3DFMT_A8R8G8B8;
    CanMirrorTextures = 1;

    SelectGraphicsBackEnd(TGraphicsBackEnd::OpenGL);
    D3D = Direct3DCreate8(220);
    if (!D3D) GTEST_SKIP() << "no video";
    Window = CreatePlatformWindow("render test", 0, 0, W, H, true);
    ASSERT_NE(Window, nullptr) << PlatformWindowError();
    D3DPRESENT_PARAMETERS p;
    p.Windowed = 1;
    p.BackBufferWidth = W;
    p.BackBufferHeight = H;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = Window;
    ASSERT_EQ(D3D->CreateDevice(0, D3DDEVTYPE_HAL, Window, 0x22, &p, &D3DDevice), D3D_OK);
    // The screen root's camera: world units straight to clip space, x
    // squeezed by the aspect.
    const D3DMATRIX id = MatIdentity();
    const D3DMATRIX proj = MatScaling(float(H) / W, 1, 1);
    D3DDevice->SetTransform(D3DTS_VIEW, &id);
    D3DDevice->SetTransform(D3DTS_PROJECTION, &proj);
    Depot = new TStateBlockDepot;
    Depot->RestoreDeviceObjects();
    SetDefaultStates();
    Table = new TTexArr(0);
  }

  void TearDown() override {
    delete Table;
    delete Depot;
    ReleaseTextureCache();
    if (D3DDevice) {
      EXPECT_EQ(D3DDevice->Release(), 0u);
    }
    if (D3D) D3D->Release();
    ResetFrameGlobals();
    ResetViewGlobals();
    Options = TOptionsRec{};
    if (Window) DestroyPlatformWindow(Window);
    if (!SavedProgramDir.empty() || !Dir.empty()) ProgramDir = SavedProgramDir;
    std::error_code ec;
    if (!Dir.empty()) fs::remove_all(Dir, ec);
  }

  void Begin(uint32_t background) {
    D3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1, 0);
    D3DDevice->BeginScene();
  }
  std::vector<uint32_t> End() {
    D3DDevice->EndScene();
    std::vector<uint32_t> px;
    int32_t w = 0, h = 0;
    EXPECT_TRUE(ReadBackBufferPixels(D3DDevice, px, w, h));
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    return px;
  }
  static uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
    return px[size_t(y) * W + x] & 0xFFFFFF;
  }
};

uint32_t Texel(int x, int y) {
  return 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | ((x ^ y) & 1) * 255;
}

// SetRectPixels puts the picture exactly on its pixels; SetFromTexture
// places its top edge half a pixel lower, so the same picture lands one row
// further down (the layouts of the screens count on both).
TEST_F(GLRender, TexRectLandsTexelForPixel) {
  WriteFile(Dir / "Textures" / "Grid.tga", MakeTGA(64, 64, Texel));
  Table->CreateTex(10, ProgramDir + "\\Textures\\Grid.tga");
  struct Case {
    bool FromTexture;
    int Left, Top;  // where texel (0, 0) must land
  };
  for (const Case& c : {Case{false, 37, 21}, Case{true, 37, 22}}) {
    TTexRect r;
    r.TexIndex = 10;
    r.StateBlock = 12;
    if (c.FromTexture) {
      r.SetFromTexture(37, 21, false);
    } else {
      r.SetRectPixels(37, 21, 37 + 64, 21 + 64);
      r.SetFullTexCoords();
    }
    r.FillVertexBuffer();
    Begin(0xFF000000);
    r.Render();
    const std::vector<uint32_t> px = End();
    int wrong = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if (At(px, c.Left + x, c.Top + y) != (Texel(x, y) & 0xFFFFFF) && ++wrong < 4)
          ADD_FAILURE() << "texel " << x << "," << y << " reads " << std::hex
                        << At(px, c.Left + x, c.Top + y);
    EXPECT_EQ(wrong, 0) << c.FromTexture;
    // Nothing spills over the edges.
    EXPECT_EQ(At(px, c.Left - 1, c.Top + 5), 0u);
    EXPECT_EQ(At(px, c.Left + 5, c.Top - 1), 0u);
    EXPECT_EQ(At(px, c.Left + 64, c.Top + 5), 0u);
    EXPECT_EQ(At(px, c.Left + 5, c.Top + 64), 0u);
  }
}

TEST_F(GLRender, LabelShowsItsGlyph) {
  std::vector<uint8_t> itf(ITFFileSize, 0);
  itf[0] = 2, itf[1] = 'a', itf[2] = ' ';
  const int32_t lineHeight = 16, a[6] = {0, 0, 8, 10, 2, 0}, space[6] = {8, 0, 4, 1, 0, 0};
  std::memcpy(&itf[256], &lineHeight, 4);
  std::memcpy(&itf[272], a, 24);
  std::memcpy(&itf[296], space, 24);
  WriteFile(Dir / "Fonts" / "T.itf", itf);
  WriteFile(Dir / "Fonts" / "T.tga",
            MakeTGA(64, 32, [](int x, int y) { return x < 8 && y < 10 ? 0xFFFFFFFFu : 0u; }));
  TIndexedTextureFont font(ProgramDir + "\\Fonts\\T.itf");
  TTexLabel label(&font, "a", 0);
  label.SetPixelPos(20, 30);
  Begin(0xFF000000);
  label.Render();
  const std::vector<uint32_t> px = End();
  for (int y = 28; y < 46; ++y)
    for (int x = 18; x < 30; ++x) {
      const bool glyph = x >= 20 && x < 28 && y >= 32 && y < 42;
      EXPECT_EQ(At(px, x, y), glyph ? 0xFFFFFFu : 0u) << x << "," << y;
    }
}

TEST_F(GLRender, FadingBlocksBlendAsDirect3D) {
  WriteFile(Dir / "Textures" / "Red.tga", SolidTGA(8, 8, 0x80FF0000));
  Table->CreateTex(11, ProgramDir + "\\Textures\\Red.tga");
  struct Case {
    uint32_t Block, Expected;
  };
  // Background blue, texture red at alpha 0.5, vertex colour green at 0.5.
  for (const Case& c :
       {Case{16, 0x800080}, Case{17, 0x000080}, Case{18, 0x4000C0}, Case{19, 0x0000C0}}) {
    TTexRect r;
    r.TexIndex = 11;
    r.StateBlock = c.Block;
    r.SetFromTexture(0, 0, false);
    r.SetColor(0x8000FF00);
    r.FillVertexBuffer();
    Begin(0xFF0000FF);
    r.Render();
    const uint32_t got = At(End(), 4, 4);
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(int(got >> shift & 0xFF), int(c.Expected >> shift & 0xFF), 2)
          << "block " << c.Block << " got " << std::hex << got;
  }
}

}  // namespace
