// The OpenGL back end under Mesa's llvmpipe in a virtual display: frames are
// drawn and read back pixel for pixel. Skipped when there is no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/Graphics.h"
#include "platform/Window.h"

namespace {

constexpr int W = 160, H = 120;

// Vertex type 5 of the game: position, colour, texture coordinates.
struct TVertex {
  float X, Y, Z;
  uint32_t Color;
  float U, V;
};
constexpr uint32_t kFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class GLDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    SelectGraphicsBackEnd(TGraphicsBackEnd::OpenGL);
    D3D = Direct3DCreate8(220);
    if (!D3D) GTEST_SKIP() << "no video";
    Window = CreatePlatformWindow("gfx test", 0, 0, W, H, true);
    ASSERT_NE(Window, nullptr) << PlatformWindowError();
    D3DPRESENT_PARAMETERS p;
    p.Windowed = 1;
    p.BackBufferWidth = W;
    p.BackBufferHeight = H;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = Window;
    ASSERT_EQ(D3D->CreateDevice(0, D3DDEVTYPE_HAL, Window, 0x22, &p, &Device), D3D_OK);
    // The game's own defaults: lighting and culling off, flat, no filter.
    Device->SetRenderState(D3DRS_LIGHTING, 0);
    Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    Device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  }
  void TearDown() override {
    if (Device) {
      EXPECT_EQ(Device->Release(), 0u);
    }
    if (D3D) D3D->Release();
    DestroyPlatformWindow(Window);
  }

  std::vector<uint32_t> Frame() {
    std::vector<uint32_t> px;
    int32_t w = 0, h = 0;
    EXPECT_TRUE(ReadBackBufferPixels(Device, px, w, h));
    Width = w;
    Height = h;
    return px;
  }
  uint32_t At(const std::vector<uint32_t>& px, int x, int y) const {
    return px[static_cast<size_t>(y) * Width + x];
  }

  // A quad over the pixels [x, x + w) x [y, y + h) in Direct3D's convention:
  // corners on the pixels' outer edges, half a pixel off the centres, with
  // the identity camera (clip space is world space).
  void DrawQuad(int x, int y, int w, int h, uint32_t color) {
    auto cx = [&](float px) { return 2.0f * (px - 0.5f) / W - 1.0f; };
    auto cy = [&](float py) { return 1.0f - 2.0f * (py - 0.5f) / H; };
    const TVertex v[4] = {
        {cx(x), cy(y), 0.5f, color, 0, 0},
        {cx(x + w), cy(y), 0.5f, color, 1, 0},
        {cx(x), cy(y + h), 0.5f, color, 0, 1},
        {cx(x + w), cy(y + h), 0.5f, color, 1, 1},
    };
    Device->SetVertexShader(kFVF);
    ASSERT_EQ(Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TVertex)), D3D_OK);
  }

  void Stage0(uint32_t colorOp, uint32_t colorArg1, uint32_t colorArg2, uint32_t alphaOp,
              uint32_t alphaArg1) {
    Device->SetTextureStageState(0, D3DTSS_COLOROP, colorOp);
    Device->SetTextureStageState(0, D3DTSS_COLORARG1, colorArg1);
    Device->SetTextureStageState(0, D3DTSS_COLORARG2, colorArg2);
    Device->SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp);
    Device->SetTextureStageState(0, D3DTSS_ALPHAARG1, alphaArg1);
  }

  IDirect3D8* D3D = nullptr;
  IDirect3DDevice8* Device = nullptr;
  TPlatformWindow* Window = nullptr;
  int Width = 0, Height = 0;
};

uint32_t Texel(int x, int y) {
  return 0xFF000000u | (static_cast<uint32_t>(x * 4) << 16) | (static_cast<uint32_t>(y * 4) << 8) |
         static_cast<uint32_t>((x * 7 + y * 13) & 0xFF);
}

TEST_F(GLDevice, ClearsTheWholeBackBuffer) {
  ASSERT_EQ(Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0), D3D_OK);
  const std::vector<uint32_t> px = Frame();
  ASSERT_EQ(Width, W);
  ASSERT_EQ(Height, H);
  for (uint32_t p : px) ASSERT_EQ(p, 0xFF336699u);
  EXPECT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(GLDevice, ClearRespectsViewportAndRectangles) {
  Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  const D3DRECT r{10, 20, 30, 25};
  Device->Clear(1, &r, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
  const std::vector<uint32_t> px = Frame();
  EXPECT_EQ(At(px, 10, 20), 0xFFFFFFFFu);
  EXPECT_EQ(At(px, 29, 24), 0xFFFFFFFFu);
  EXPECT_EQ(At(px, 30, 24), 0xFF000000u);
  EXPECT_EQ(At(px, 29, 25), 0xFF000000u);
  EXPECT_EQ(At(px, 9, 20), 0xFF000000u);
  EXPECT_EQ(At(px, 10, 19), 0xFF000000u);
}

// A 64x64 texture drawn over 64x64 pixels lands texel for pixel, with point
// and with linear filtering alike: no blur, no shift.
TEST_F(GLDevice, TexturedQuadLandsTexelForPixel) {
  IDirect3DTexture8* tex = nullptr;
  ASSERT_EQ(Device->CreateTexture(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
  D3DLOCKED_RECT lr;
  ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch)[x] = Texel(x, y);
  ASSERT_EQ(tex->UnlockRect(0), D3D_OK);

  for (uint32_t filter : {uint32_t{D3DTEXF_POINT}, uint32_t{D3DTEXF_LINEAR}}) {
    SCOPED_TRACE(filter == D3DTEXF_POINT ? "point" : "linear");
    Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    Device->BeginScene();
    Stage0(D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
    Device->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
    Device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
    Device->SetTexture(0, tex);
    DrawQuad(17, 9, 64, 64, 0xFFFFFFFF);
    Device->EndScene();
    const std::vector<uint32_t> px = Frame();
    int wrong = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if (At(px, 17 + x, 9 + y) != Texel(x, y) && wrong++ < 5)
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << At(px, 17 + x, 9 + y)
                        << " not " << Texel(x, y);
    EXPECT_EQ(wrong, 0);
    // Nothing spills over the quad's edges.
    EXPECT_EQ(At(px, 16, 9), 0xFF000000u);
    EXPECT_EQ(At(px, 81, 9), 0xFF000000u);
    EXPECT_EQ(At(px, 17, 8), 0xFF000000u);
    EXPECT_EQ(At(px, 17, 73), 0xFF000000u);
  }
  Device->SetTexture(0, nullptr);
  tex->Release();
}

// Edges through pixel centres follow Direct3D's top-left rule: a quad on
// the clip-space borders covers every pixel once, a quad between centres
// (10, 5) and (20, 15) covers columns 10-19 and rows 5-14.
TEST_F(GLDevice, EdgesOnPixelCentresFollowTheTopLeftRule) {
  Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  Stage0(D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE);
  Device->SetVertexShader(kFVF);
  const TVertex full[4] = {{-1, 1, 0, 0xFFFFFFFF, 0, 0},
                           {1, 1, 0, 0xFFFFFFFF, 0, 0},
                           {-1, -1, 0, 0xFFFFFFFF, 0, 0},
                           {1, -1, 0, 0xFFFFFFFF, 0, 0}};
  ASSERT_EQ(Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, full, sizeof(TVertex)), D3D_OK);
  std::vector<uint32_t> px = Frame();
  int missing = 0;
  for (uint32_t p : px) missing += p != 0xFFFFFFFFu;
  EXPECT_EQ(missing, 0);

  Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  auto cx = [](float sx) { return 2.0f * sx / W - 1.0f; };
  auto cy = [](float sy) { return 1.0f - 2.0f * sy / H; };
  const TVertex part[4] = {{cx(10), cy(5), 0, 0xFFFFFFFF, 0, 0},
                           {cx(20), cy(5), 0, 0xFFFFFFFF, 0, 0},
                           {cx(10), cy(15), 0, 0xFFFFFFFF, 0, 0},
                           {cx(20), cy(15), 0, 0xFFFFFFFF, 0, 0}};
  ASSERT_EQ(Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, part, sizeof(TVertex)), D3D_OK);
  px = Frame();
  int covered = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const bool inside = x >= 10 && x < 20 && y >= 5 && y < 15;
      covered += At(px, x, y) == 0xFFFFFFFFu;
      if (inside != (At(px, x, y) == 0xFFFFFFFFu)) ADD_FAILURE() << "pixel " << x << "," << y;
    }
  EXPECT_EQ(covered, 100);
}

// Direct3D's culling names the winding removed as seen on the screen.
TEST_F(GLDevice, CullingRemovesTheNamedWinding) {
  auto cx = [](float sx) { return 2.0f * (sx - 0.5f) / W - 1.0f; };
  auto cy = [](float sy) { return 1.0f - 2.0f * (sy - 0.5f) / H; };
  // Top-left, bottom-left, top-right: counter-clockwise on the screen.
  const TVertex ccw[3] = {{cx(0), cy(0), 0, 0xFFFFFFFF, 0, 0},
                          {cx(0), cy(20), 0, 0xFFFFFFFF, 0, 0},
                          {cx(20), cy(0), 0, 0xFFFFFFFF, 0, 0}};
  const TVertex cw[3] = {ccw[0], ccw[2], ccw[1]};
  Stage0(D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE);
  Device->SetVertexShader(kFVF);
  struct Case {
    uint32_t Cull;
    const TVertex* Triangle;
    bool Drawn;
  } const cases[] = {{D3DCULL_CCW, ccw, false}, {D3DCULL_CCW, cw, true},
                     {D3DCULL_CW, ccw, true},   {D3DCULL_CW, cw, false},
                     {D3DCULL_NONE, ccw, true}, {D3DCULL_NONE, cw, true}};
  for (const Case& c : cases) {
    Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    Device->SetRenderState(D3DRS_CULLMODE, c.Cull);
    Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, c.Triangle, sizeof(TVertex));
    EXPECT_EQ(At(Frame(), 3, 3) == 0xFFFFFFFFu, c.Drawn)
        << "cull " << c.Cull << (c.Triangle == ccw ? " ccw" : " cw");
  }
}

// Every texture format reaches GL with its own pixel type: channels in
// their places, alpha only where the format has it.
TEST_F(GLDevice, TextureFormatsKeepTheirChannels) {
  struct Format {
    D3DFORMAT Code;
    int R, G, B, A;  // bits per channel, alpha 0 when the format has none
  } const formats[] = {{D3DFMT_A8R8G8B8, 8, 8, 8, 8}, {D3DFMT_X8R8G8B8, 8, 8, 8, 0},
                       {D3DFMT_R5G6B5, 5, 6, 5, 0},   {D3DFMT_X1R5G5B5, 5, 5, 5, 0},
                       {D3DFMT_A1R5G5B5, 5, 5, 5, 1}, {D3DFMT_A4R4G4B4, 4, 4, 4, 4},
                       {D3DFMT_X4R4G4B4, 4, 4, 4, 0}};
  const uint32_t colors[4] = {0xFFFF0000, 0xFF00FF00, 0x800000FF, 0x00C08040};
  // The back buffer keeps alpha, so the texture's own alpha can be seen.
  D3DPRESENT_PARAMETERS p;
  p.Windowed = 1;
  p.BackBufferWidth = W;
  p.BackBufferHeight = H;
  p.BackBufferFormat = D3DFMT_A8R8G8B8;
  p.hDeviceWindow = Window;
  ASSERT_EQ(Device->Reset(&p), D3D_OK);
  Device->SetRenderState(D3DRS_LIGHTING, 0);
  Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  for (const Format& f : formats) {
    SCOPED_TRACE(f.Code);
    IDirect3DTexture8* tex = nullptr;
    ASSERT_EQ(Device->CreateTexture(4, 1, 1, 0, f.Code, D3DPOOL_MANAGED, &tex), D3D_OK);
    D3DLOCKED_RECT lr;
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    auto field = [](uint32_t c, int shift, int bits) { return ((c >> shift) & 255) >> (8 - bits); };
    for (int i = 0; i < 4; ++i) {
      const uint32_t c = colors[i];
      if (f.R == 8) {
        static_cast<uint32_t*>(lr.pBits)[i] = c;
        continue;
      }
      const int aBits = f.Code == D3DFMT_R5G6B5 ? 0 : 16 - f.R - f.G - f.B;
      const uint32_t word = (aBits ? field(c, 24, aBits) << (f.R + f.G + f.B) : 0) |
                            (field(c, 16, f.R) << (f.G + f.B)) | (field(c, 8, f.G) << f.B) |
                            field(c, 0, f.B);
      static_cast<uint16_t*>(lr.pBits)[i] = static_cast<uint16_t>(word);
    }
    ASSERT_EQ(tex->UnlockRect(0), D3D_OK);
    Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    Stage0(D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
    Device->SetTexture(0, tex);
    DrawQuad(0, 0, 4, 1, 0xFFFFFFFF);
    Device->SetTexture(0, nullptr);
    tex->Release();
    const std::vector<uint32_t> px = Frame();
    for (int i = 0; i < 4; ++i) {
      const uint32_t c = colors[i], got = At(px, i, 0);
      auto expect = [](uint32_t v, int bits) {
        if (bits == 0) return 255;
        const uint32_t q = v >> (8 - bits);
        return static_cast<int>((q * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
      };
      EXPECT_NEAR(static_cast<int>((got >> 16) & 255), expect((c >> 16) & 255, f.R), 1) << i;
      EXPECT_NEAR(static_cast<int>((got >> 8) & 255), expect((c >> 8) & 255, f.G), 1) << i;
      EXPECT_NEAR(static_cast<int>(got & 255), expect(c & 255, f.B), 1) << i;
      EXPECT_NEAR(static_cast<int>(got >> 24), expect(c >> 24, f.A), 1) << i;
    }
  }
}

TEST_F(GLDevice, VertexColourAndTheUntexturedLook) {
  Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  // Colour from the vertices alone (block 13 of the game).
  Stage0(D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE);
  DrawQuad(0, 0, 10, 10, 0xFF00FF00);
  // Texture modulated by diffuse with no texture set: the diffuse colour.
  Stage0(D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE);
  DrawQuad(20, 0, 10, 10, 0xFF8000FF);
  // The texture factor as argument.
  Device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF123456);
  Stage0(D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TFACTOR);
  DrawQuad(40, 0, 10, 10, 0xFFFFFFFF);
  const std::vector<uint32_t> px = Frame();
  EXPECT_EQ(At(px, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(At(px, 9, 9), 0xFF00FF00u);
  EXPECT_EQ(At(px, 10, 10), 0xFF000000u);
  EXPECT_EQ(At(px, 25, 5), 0xFF8000FFu);
  EXPECT_EQ(At(px, 45, 5), 0xFF123456u);
}

TEST_F(GLDevice, AlphaBlendingMixesWithTheBackground) {
  Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
  Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  Stage0(D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE);
  DrawQuad(5, 5, 20, 20, 0x80FF0000);
  const uint32_t p = Frame()[static_cast<size_t>(10) * W + 10];
  const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
  EXPECT_NEAR(r, 128, 1);
  EXPECT_EQ(g, 0);
  EXPECT_NEAR(b, 127, 1);
}

TEST_F(GLDevice, AlphaTestDropsFragments) {
  Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  Device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  Device->SetRenderState(D3DRS_ALPHAREF, 0x80);
  Device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  Stage0(D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE);
  DrawQuad(0, 0, 10, 10, 0x7FFFFFFF);
  DrawQuad(20, 0, 10, 10, 0x80FFFFFF);
  const std::vector<uint32_t> px = Frame();
  EXPECT_EQ(At(px, 5, 5), 0xFF000000u);
  EXPECT_EQ(At(px, 25, 5), 0xFFFFFFFFu);
}

// A vertex buffer's diffuse words are converted when it is unlocked; the
// world transform moves the quad.
TEST_F(GLDevice, VertexBufferDrawWithWorldTransform) {
  IDirect3DVertexBuffer8* vb = nullptr;
  ASSERT_EQ(Device->CreateVertexBuffer(4 * sizeof(TVertex), D3DUSAGE_WRITEONLY, kFVF,
                                       D3DPOOL_MANAGED, &vb),
            D3D_OK);
  uint8_t* data = nullptr;
  ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
  auto cx = [](float px) { return 2.0f * (px - 0.5f) / W - 1.0f; };
  auto cy = [](float py) { return 1.0f - 2.0f * (py - 0.5f) / H; };
  const TVertex v[4] = {{cx(0), cy(0), 0, 0xFFFF8000, 0, 0},
                        {cx(8), cy(0), 0, 0xFFFF8000, 1, 0},
                        {cx(0), cy(8), 0, 0xFFFF8000, 0, 1},
                        {cx(8), cy(8), 0, 0xFFFF8000, 1, 1}};
  std::memcpy(data, v, sizeof v);
  ASSERT_EQ(vb->Unlock(), D3D_OK);
  D3DMATRIX world{};
  world._11 = world._22 = world._33 = world._44 = 1;
  world._41 = 2.0f * 40 / W;   // 40 pixels right
  world._42 = -2.0f * 30 / H;  // 30 pixels down
  Device->SetTransform(D3DTS_WORLD, &world);
  Stage0(D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE);
  Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  Device->SetStreamSource(0, vb, sizeof(TVertex));
  Device->SetVertexShader(kFVF);
  ASSERT_EQ(Device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  const std::vector<uint32_t> px = Frame();
  EXPECT_EQ(At(px, 40, 30), 0xFFFF8000u);
  EXPECT_EQ(At(px, 47, 37), 0xFFFF8000u);
  EXPECT_EQ(At(px, 48, 37), 0xFF000000u);
  EXPECT_EQ(At(px, 39, 30), 0xFF000000u);
  Device->SetStreamSource(0, nullptr, 0);
  vb->Release();
}

TEST_F(GLDevice, PretransformedVerticesAreScreenPixels) {
  struct TRhw {
    float X, Y, Z, Rhw;
    uint32_t Color;
  };
  Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  Stage0(D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE);
  const TRhw v[4] = {{49.5f, 59.5f, 0, 1, 0xFF00FFFF},
                     {59.5f, 59.5f, 0, 1, 0xFF00FFFF},
                     {49.5f, 64.5f, 0, 1, 0xFF00FFFF},
                     {59.5f, 64.5f, 0, 1, 0xFF00FFFF}};
  Device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  ASSERT_EQ(Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TRhw)), D3D_OK);
  const std::vector<uint32_t> px = Frame();
  EXPECT_EQ(At(px, 50, 60), 0xFF00FFFFu);
  EXPECT_EQ(At(px, 59, 64), 0xFF00FFFFu);
  EXPECT_EQ(At(px, 60, 60), 0xFF000000u);
  EXPECT_EQ(At(px, 49, 60), 0xFF000000u);
  EXPECT_EQ(At(px, 50, 65), 0xFF000000u);
}

// The frame's device cycle: small lockable targets for the GPU sync, the
// back buffer released, a reset to another size.
TEST_F(GLDevice, RenderTargetsAndResetToAnotherSize) {
  IDirect3DSurface8* def = nullptr;
  IDirect3DSurface8* sync = nullptr;
  ASSERT_EQ(Device->GetRenderTarget(&def), D3D_OK);
  ASSERT_EQ(Device->CreateRenderTarget(2, 2, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 1, &sync),
            D3D_OK);
  Device->SetRenderTarget(sync, nullptr);
  Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFABCDEF, 1.0f, 0);
  D3DLOCKED_RECT lr;
  ASSERT_EQ(sync->LockRect(&lr, nullptr, D3DLOCK_NOSYSLOCK), D3D_OK);
  EXPECT_EQ(*static_cast<uint32_t*>(lr.pBits) | 0xFF000000u, 0xFFABCDEFu);
  sync->UnlockRect();
  Device->SetRenderTarget(def, nullptr);
  def->Release();
  sync->Release();

  D3DPRESENT_PARAMETERS p;
  p.Windowed = 1;
  p.BackBufferWidth = 200;
  p.BackBufferHeight = 50;
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.hDeviceWindow = Window;
  ASSERT_EQ(Device->Reset(&p), D3D_OK);
  Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1.0f, 0);
  const std::vector<uint32_t> px = Frame();
  ASSERT_EQ(Width, 200);
  ASSERT_EQ(Height, 50);
  EXPECT_EQ(At(px, 199, 49), 0xFF204060u);
  EXPECT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(Device->TestCooperativeLevel(), D3D_OK);
}

// Full screen keeps the desktop's own mode: the window takes the desktop's
// size and the back buffer keeps exactly the size asked for.
TEST_F(GLDevice, FullScreenUsesTheDesktopModeAndKeepsTheBackBufferSize) {
  D3DDISPLAYMODE desktop;
  ASSERT_EQ(D3D->GetAdapterDisplayMode(0, &desktop), D3D_OK);
  ShowPlatformWindow(Window);
  D3DPRESENT_PARAMETERS p;
  p.Windowed = 0;
  p.BackBufferWidth = 320;
  p.BackBufferHeight = 200;
  p.BackBufferFormat = D3DFMT_R5G6B5;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.hDeviceWindow = Window;
  ASSERT_EQ(Device->Reset(&p), D3D_OK);
  Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
  EXPECT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  const std::vector<uint32_t> px = Frame();
  EXPECT_EQ(Width, 320);
  EXPECT_EQ(Height, 200);
  EXPECT_EQ(At(px, 319, 199), 0xFFFF0000u);
  const TWindowRect client = GetPlatformClientRect(Window);
  EXPECT_EQ(static_cast<uint32_t>(client.Width()), desktop.Width);
  EXPECT_EQ(static_cast<uint32_t>(client.Height()), desktop.Height);

  p.Windowed = 1;
  p.BackBufferWidth = W;
  p.BackBufferHeight = H;
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  ASSERT_EQ(Device->Reset(&p), D3D_OK);
  EXPECT_EQ(GetPlatformClientRect(Window).Width(), W);
}

TEST_F(GLDevice, AdapterQueriesComeFromTheDisplayAndDriver) {
  D3DDISPLAYMODE mode;
  ASSERT_EQ(D3D->GetAdapterDisplayMode(0, &mode), D3D_OK);
  EXPECT_GT(mode.Width, 0u);
  EXPECT_GT(mode.RefreshRate, 0u);
  bool sawDesktop = false;
  for (uint32_t i = 0; i < D3D->GetAdapterModeCount(0); ++i) {
    D3DDISPLAYMODE m;
    ASSERT_EQ(D3D->EnumAdapterModes(0, i, &m), D3D_OK);
    sawDesktop |= m.Width == mode.Width && m.Height == mode.Height && m.Format == mode.Format;
  }
  EXPECT_TRUE(sawDesktop);
  D3DADAPTER_IDENTIFIER8 id;
  ASSERT_EQ(D3D->GetAdapterIdentifier(0, 2, &id), D3D_OK);
  EXPECT_GT(std::strlen(id.Description), 0u);
  EXPECT_GT(Device->GetAvailableTextureMem(), 0u);
}

}  // namespace
