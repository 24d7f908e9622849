// The null graphics back end: state blocks, lock round trips, counters, the
// device cycle and the fixed adapter, all in memory.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "../TestFolder.h"
#include "platform/Graphics.h"
#include "platform/Png.h"

namespace {

template <class T>
void Drop(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

class NullDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectGraphicsBackEnd(TGraphicsBackEnd::Null);
    D3D = Direct3DCreate8(220);
    ASSERT_NE(D3D, nullptr);
    Params.Windowed = 1;
    Params.BackBufferWidth = 64;
    Params.BackBufferHeight = 48;
    Params.BackBufferFormat = D3DFMT_X8R8G8B8;
    Params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    ASSERT_EQ(D3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x22, &Params, &Device), D3D_OK);
    ResetGraphicsCounters();
  }
  void TearDown() override {
    Drop(Device);
    Drop(D3D);
  }

  uint32_t RS(D3DRENDERSTATETYPE s) {
    uint32_t v = 0xDEADBEEF;
    EXPECT_EQ(Device->GetRenderState(s, &v), D3D_OK);
    return v;
  }
  uint32_t TSS(uint32_t stage, D3DTEXTURESTAGESTATETYPE t) {
    uint32_t v = 0xDEADBEEF;
    EXPECT_EQ(Device->GetTextureStageState(stage, t, &v), D3D_OK);
    return v;
  }
  IDirect3DVertexBuffer8* Quad(uint32_t fvf, uint32_t stride, uint32_t vertices) {
    IDirect3DVertexBuffer8* vb = nullptr;
    EXPECT_EQ(Device->CreateVertexBuffer(stride * vertices, D3DUSAGE_WRITEONLY, fvf,
                                         D3DPOOL_MANAGED, &vb),
              D3D_OK);
    return vb;
  }

  IDirect3D8* D3D = nullptr;
  IDirect3DDevice8* Device = nullptr;
  D3DPRESENT_PARAMETERS Params;
};

TEST(NullAdapter, OnlySdkVersion220CreatesTheObject) {
  SelectGraphicsBackEnd(TGraphicsBackEnd::Null);
  EXPECT_EQ(Direct3DCreate8(120), nullptr);
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  EXPECT_EQ(d3d->Release(), 0u);
}

TEST(NullAdapter, AnswersAPlausibleDesktopCard) {
  SelectGraphicsBackEnd(TGraphicsBackEnd::Null);
  IDirect3D8* d3d = Direct3DCreate8(220);
  ASSERT_NE(d3d, nullptr);
  EXPECT_EQ(d3d->GetAdapterCount(), 1u);

  D3DDISPLAYMODE mode;
  ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &mode), D3D_OK);
  EXPECT_EQ(mode.Width, 1024u);
  EXPECT_EQ(mode.Height, 768u);
  EXPECT_EQ(mode.RefreshRate, 60u);
  EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(d3d->GetAdapterDisplayMode(1, &mode), D3DERR_INVALIDCALL);

  const uint32_t count = d3d->GetAdapterModeCount(0);
  ASSERT_GT(count, 0u);
  bool saw16 = false, saw32 = false;
  for (uint32_t i = 0; i < count; ++i) {
    ASSERT_EQ(d3d->EnumAdapterModes(0, i, &mode), D3D_OK);
    saw16 |= mode.Format == D3DFMT_R5G6B5;
    saw32 |= mode.Format == D3DFMT_X8R8G8B8;
  }
  EXPECT_TRUE(saw16 && saw32);
  EXPECT_EQ(d3d->EnumAdapterModes(0, count, &mode), D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->GetAdapterModeCount(5), 0u);

  D3DCAPS8 caps;
  ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  EXPECT_TRUE(caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED);
  EXPECT_FALSE(caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY);
  EXPECT_TRUE(caps.TextureAddressCaps & D3DPTADDRESSCAPS_MIRROR);
  EXPECT_FALSE(caps.PrimitiveMiscCaps & D3DPMISCCAPS_NULLREFERENCE);
  EXPECT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3DERR_NOTAVAILABLE);

  D3DADAPTER_IDENTIFIER8 id;
  ASSERT_EQ(d3d->GetAdapterIdentifier(0, D3DENUM_NO_WHQL_LEVEL, &id), D3D_OK);
  EXPECT_GT(std::strlen(id.Description), 0u);
  EXPECT_GT(d3d->GetAdapterVideoMemory(0), 0u);
  d3d->Release();
}

// The format checks the texture format choice and the options tool ask.
TEST(NullAdapter, FormatChecks) {
  SelectGraphicsBackEnd(TGraphicsBackEnd::Null);
  IDirect3D8* d3d = Direct3DCreate8(220);
  ASSERT_NE(d3d, nullptr);
  struct Case {
    D3DFORMAT Display;
    uint32_t Usage;
    D3DRESOURCETYPE Type;
    D3DFORMAT Format;
    HRESULT Expected;
  } const cases[] = {
      {D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
      {D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_A4R4G4B4, D3D_OK},
      {D3DFMT_R5G6B5, 0, D3DRTYPE_TEXTURE, D3DFMT_A1R5G5B5, D3D_OK},
      {D3DFMT_R5G6B5, 0, D3DRTYPE_TEXTURE, D3DFMT_R5G6B5, D3D_OK},
      {D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_DXT1, D3DERR_NOTAVAILABLE},
      {D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_P8, D3DERR_NOTAVAILABLE},
      {D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_X8R8G8B8, D3D_OK},
      {D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_A4R4G4B4,
       D3DERR_NOTAVAILABLE},
      {D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16, D3D_OK},
      {D3DFMT_R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, c.Display, c.Usage, c.Type, c.Format),
              c.Expected)
        << "display " << c.Display << " format " << c.Format << " usage " << c.Usage;

  // In a window the display format is the desktop's (X8R8G8B8 here).
  EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 1), D3D_OK);
  EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, 1),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, 0), D3D_OK);
  EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X4R4G4B4, D3DFMT_X4R4G4B4, 0),
            D3DERR_NOTAVAILABLE);
  d3d->Release();
}

TEST_F(NullDevice, BadPresentationParametersAreRefused) {
  struct Case {
    uint32_t Width, Height;
    D3DFORMAT Format;
  } const cases[] = {{0, 0, D3DFMT_X8R8G8B8},         // no window to take a size from
                     {100000, 768, D3DFMT_X8R8G8B8},  // settings out of range
                     {1024, 768, D3DFMT_DXT1},
                     {1024, 768, static_cast<D3DFORMAT>(-5)}};
  for (const Case& c : cases) {
    D3DPRESENT_PARAMETERS p = Params;
    p.BackBufferWidth = c.Width;
    p.BackBufferHeight = c.Height;
    p.BackBufferFormat = c.Format;
    IDirect3DDevice8* d = reinterpret_cast<IDirect3DDevice8*>(1);
    EXPECT_EQ(D3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x22, &p, &d), D3DERR_INVALIDCALL);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(Device->Reset(&p), D3DERR_INVALIDCALL);
  }
  // The failed resets left the device as it was.
  D3DSURFACE_DESC desc;
  IDirect3DSurface8* back = nullptr;
  ASSERT_EQ(Device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  back->GetDesc(&desc);
  EXPECT_EQ(desc.Width, 64u);
  back->Release();
}

TEST_F(NullDevice, StartsWithDirect3DDefaultStates) {
  EXPECT_EQ(RS(D3DRS_LIGHTING), 1u);
  EXPECT_EQ(RS(D3DRS_CULLMODE), static_cast<uint32_t>(D3DCULL_CCW));
  EXPECT_EQ(RS(D3DRS_SHADEMODE), static_cast<uint32_t>(D3DSHADE_GOURAUD));
  EXPECT_EQ(RS(D3DRS_SRCBLEND), static_cast<uint32_t>(D3DBLEND_ONE));
  EXPECT_EQ(RS(D3DRS_ZENABLE), 0u);  // no automatic depth buffer
  EXPECT_EQ(TSS(0, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_MODULATE));
  EXPECT_EQ(TSS(1, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_DISABLE));
  EXPECT_EQ(TSS(1, D3DTSS_TEXCOORDINDEX), 1u);
  D3DVIEWPORT8 vp;
  ASSERT_EQ(Device->GetViewport(&vp), D3D_OK);
  EXPECT_EQ(vp.Width, 64u);
  EXPECT_EQ(vp.Height, 48u);
}

TEST_F(NullDevice, StateBlocksRecordWithoutChangingTheDeviceAndApplyLater) {
  ASSERT_EQ(Device->BeginStateBlock(), D3D_OK);
  EXPECT_EQ(Device->BeginStateBlock(), D3DERR_INVALIDCALL);  // no nesting
  Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  Device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  Device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);  // the last value counts
  Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  Device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  EXPECT_EQ(Device->ApplyStateBlock(1), D3DERR_INVALIDCALL);  // not while recording
  uint32_t block = 0;
  ASSERT_EQ(Device->EndStateBlock(&block), D3D_OK);
  EXPECT_NE(block, 0u);
  EXPECT_EQ(Device->EndStateBlock(&block), D3DERR_INVALIDCALL);

  EXPECT_EQ(RS(D3DRS_ALPHABLENDENABLE), 0u);
  EXPECT_EQ(TSS(0, D3DTSS_MINFILTER), static_cast<uint32_t>(D3DTEXF_POINT));
  EXPECT_EQ(GraphicsCounters().RenderStateSets, 0u);

  Device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  ResetGraphicsCounters();
  ASSERT_EQ(Device->ApplyStateBlock(block), D3D_OK);
  EXPECT_EQ(RS(D3DRS_ALPHABLENDENABLE), 1u);
  EXPECT_EQ(RS(D3DRS_SHADEMODE), static_cast<uint32_t>(D3DSHADE_GOURAUD));
  EXPECT_EQ(TSS(0, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_SELECTARG1));
  EXPECT_EQ(TSS(0, D3DTSS_MINFILTER), static_cast<uint32_t>(D3DTEXF_LINEAR));
  EXPECT_EQ(GraphicsCounters().StateBlockApplies, 1u);
  EXPECT_EQ(GraphicsCounters().RenderStateSets, 2u);  // each state once
  EXPECT_EQ(GraphicsCounters().StageStateSets, 2u);

  // Capture takes the device's current values for the block's states only.
  Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  Device->SetRenderState(D3DRS_FOGENABLE, 1);
  ASSERT_EQ(Device->CaptureStateBlock(block), D3D_OK);
  Device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  Device->SetRenderState(D3DRS_FOGENABLE, 0);
  Device->ApplyStateBlock(block);
  EXPECT_EQ(RS(D3DRS_ALPHABLENDENABLE), 0u);
  EXPECT_EQ(RS(D3DRS_FOGENABLE), 0u);

  ASSERT_EQ(Device->DeleteStateBlock(block), D3D_OK);
  EXPECT_EQ(Device->ApplyStateBlock(block), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device->DeleteStateBlock(block), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device->ApplyStateBlock(0), D3DERR_INVALIDCALL);  // a block never chosen
}

TEST_F(NullDevice, StateBlocksKeepTheirTexturesAlive) {
  IDirect3DTexture8* tex = nullptr;
  ASSERT_EQ(Device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
  Device->BeginStateBlock();
  Device->SetTexture(0, tex);
  uint32_t block = 0;
  Device->EndStateBlock(&block);
  EXPECT_EQ(tex->Release(), 1u);  // the block still holds it
  ASSERT_EQ(Device->ApplyStateBlock(block), D3D_OK);
  IDirect3DBaseTexture8* bound = nullptr;
  ASSERT_EQ(Device->GetTexture(0, &bound), D3D_OK);
  EXPECT_EQ(bound, tex);
  bound->Release();
  Device->SetTexture(0, nullptr);
  Device->DeleteStateBlock(block);  // the last reference goes with it
}

TEST_F(NullDevice, TextureLocksRoundTripAndCountUploads) {
  IDirect3DTexture8* tex = nullptr;
  ASSERT_EQ(Device->CreateTexture(16, 8, 0, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &tex), D3D_OK);
  EXPECT_EQ(tex->GetLevelCount(), 5u);  // 16x8, 8x4, 4x2, 2x1, 1x1
  D3DSURFACE_DESC desc;
  ASSERT_EQ(tex->GetLevelDesc(3, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 2u);
  EXPECT_EQ(desc.Height, 1u);
  EXPECT_EQ(tex->GetLevelDesc(5, &desc), D3DERR_INVALIDCALL);

  D3DLOCKED_RECT lr;
  ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
  ASSERT_GE(lr.Pitch, 32);
  EXPECT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3DERR_INVALIDCALL);  // already locked
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch)[x] =
          static_cast<uint16_t>(y * 256 + x);
  ASSERT_EQ(tex->UnlockRect(0), D3D_OK);
  EXPECT_EQ(tex->UnlockRect(0), D3DERR_INVALIDCALL);
  EXPECT_EQ(GraphicsCounters().TextureUploads, 1u);

  // A part of the level: the pointer is the rectangle's corner.
  const RECT part{3, 2, 7, 5};
  ASSERT_EQ(tex->LockRect(0, &lr, &part, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(*static_cast<uint16_t*>(lr.pBits), 2 * 256 + 3);
  tex->UnlockRect(0);
  EXPECT_EQ(GraphicsCounters().TextureUploads, 1u);  // read-only locks upload nothing

  const RECT outside{10, 0, 20, 4};
  EXPECT_EQ(tex->LockRect(0, &lr, &outside, 0), D3DERR_INVALIDCALL);

  // Through the level's surface, the same bytes.
  IDirect3DSurface8* level = nullptr;
  ASSERT_EQ(tex->GetSurfaceLevel(0, &level), D3D_OK);
  ASSERT_EQ(level->LockRect(&lr, nullptr, 0), D3D_OK);
  EXPECT_EQ(reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(lr.pBits) + 7 * lr.Pitch)[15],
            7 * 256 + 15);
  level->UnlockRect();
  EXPECT_EQ(tex->Release(), 1u);  // the surface holds the texture
  EXPECT_EQ(level->Release(), 0u);
}

TEST_F(NullDevice, BadResourceRequestsAreRefused) {
  IDirect3DTexture8* tex = nullptr;
  EXPECT_EQ(Device->CreateTexture(0, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(Device->CreateTexture(8, 100000, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(Device->CreateTexture(8, 8, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &tex),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(tex, nullptr);
  EXPECT_EQ(Device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr),
            D3DERR_INVALIDCALL);
  IDirect3DVertexBuffer8* vb = nullptr;
  EXPECT_EQ(Device->CreateVertexBuffer(0, 0, 322, D3DPOOL_MANAGED, &vb), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device->CreateVertexBuffer(10, 0, 322, D3DPOOL_MANAGED, &vb), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(9999), 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device->SetTextureStageState(8, D3DTSS_COLOROP, 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device->SetVertexShader(0), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(1), nullptr),
            D3DERR_INVALIDCALL);
}

TEST_F(NullDevice, VertexBufferLocksStayInside) {
  IDirect3DVertexBuffer8* vb = Quad(322, 24, 4);
  uint8_t* data = nullptr;
  EXPECT_EQ(vb->Lock(80, 20, &data, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(data, nullptr);
  ASSERT_EQ(vb->Lock(24, 24, &data, 0), D3D_OK);
  std::memset(data, 0xAB, 24);
  EXPECT_EQ(vb->Lock(0, 0, &data, 0), D3DERR_INVALIDCALL);
  ASSERT_EQ(vb->Unlock(), D3D_OK);
  ASSERT_EQ(vb->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(data[23], 0);
  EXPECT_EQ(data[24], 0xAB);
  EXPECT_EQ(data[47], 0xAB);
  vb->Unlock();
  EXPECT_EQ(GraphicsCounters().BufferUploads, 2u);
  vb->Release();
}

TEST_F(NullDevice, DrawsAreCountedAndCheckedAgainstTheBuffer) {
  IDirect3DVertexBuffer8* vb = Quad(322, 24, 6);
  Device->SetVertexShader(322);
  EXPECT_EQ(Device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);  // no stream
  Device->SetStreamSource(0, vb, 24);
  EXPECT_EQ(Device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  EXPECT_EQ(Device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
  EXPECT_EQ(Device->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 2), D3DERR_INVALIDCALL);  // 7 vertices
  EXPECT_EQ(Device->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(9), 0, 1), D3DERR_INVALIDCALL);
  Device->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  EXPECT_EQ(Device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);  // stride 24 < 36
  EXPECT_EQ(GraphicsCounters().DrawCalls, 2u);
  EXPECT_EQ(GraphicsCounters().Primitives, 4u);

  // Drawing from memory leaves stream 0 unset, as Direct3D 8 does.
  const float tri[9] = {0, 0, 0, 1, 1, 1, 1, 0, 1};
  Device->SetVertexShader(D3DFVF_XYZ);
  EXPECT_EQ(Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, 12), D3D_OK);
  IDirect3DVertexBuffer8* stream = vb;
  uint32_t stride = 1;
  Device->GetStreamSource(0, &stream, &stride);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(GraphicsCounters().DrawCalls, 3u);
  EXPECT_EQ(vb->Release(), 0u);
}

TEST_F(NullDevice, SetTextureCountsCallsAndChangesApart) {
  IDirect3DTexture8* a = nullptr;
  IDirect3DTexture8* b = nullptr;
  Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &a);
  Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &b);
  Device->SetTexture(0, a);
  Device->SetTexture(0, a);
  Device->SetTexture(0, b);
  Device->SetTexture(0, nullptr);
  EXPECT_EQ(GraphicsCounters().TextureSets, 4u);
  EXPECT_EQ(GraphicsCounters().TextureBinds, 3u);
  EXPECT_EQ(a->Release(), 0u);
  EXPECT_EQ(b->Release(), 0u);
}

TEST_F(NullDevice, ClearFillsTheBackBufferInsideTheViewport) {
  ASSERT_EQ(Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0), D3D_OK);
  const D3DVIEWPORT8 vp{10, 5, 20, 10, 0, 1};
  ASSERT_EQ(Device->SetViewport(&vp), D3D_OK);
  const D3DRECT r{0, 0, 15, 100};  // narrowed to the viewport: x 10..14, y 5..14
  ASSERT_EQ(Device->Clear(1, &r, D3DCLEAR_TARGET, 0x80FFFFFF, 1.0f, 0), D3D_OK);
  EXPECT_EQ(Device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);

  std::vector<uint32_t> px;
  int32_t w = 0, h = 0;
  ASSERT_TRUE(ReadBackBufferPixels(Device, px, w, h));
  ASSERT_EQ(w, 64);
  ASSERT_EQ(h, 48);
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x]; };
  EXPECT_EQ(at(0, 0), 0xFF102030u);
  EXPECT_EQ(at(10, 5), 0xFFFFFFFFu);  // X8R8G8B8 reads back opaque
  EXPECT_EQ(at(14, 14), 0xFFFFFFFFu);
  EXPECT_EQ(at(15, 5), 0xFF102030u);
  EXPECT_EQ(at(10, 15), 0xFF102030u);
  EXPECT_EQ(at(9, 5), 0xFF102030u);
  EXPECT_EQ(GraphicsCounters().Clears, 2u);  // the refused one is not counted
}

// The words a 2x2 render target holds after a clear, per format.
TEST_F(NullDevice, RenderTargetFormatsStoreTheirOwnWords) {
  struct Case {
    D3DFORMAT Format;
    D3DCOLOR Color;
    uint32_t Word;
    D3DCOLOR Back;  // read back through the back buffer path
  } const cases[] = {
      {D3DFMT_R5G6B5, 0xFF8040C0, 0x8218, 0xFF8441C6},
      {D3DFMT_X1R5G5B5, 0x7FFF0000, 0x7C00, 0xFFFF0000},
      {D3DFMT_A1R5G5B5, 0x80FF0000, 0xFC00, 0xFFFF0000},
      {D3DFMT_A1R5G5B5, 0x7F00FF00, 0x03E0, 0x0000FF00},
      {D3DFMT_A8R8G8B8, 0x12345678, 0x12345678, 0x12345678},
  };
  for (const Case& c : cases) {
    IDirect3DSurface8* rt = nullptr;
    ASSERT_EQ(Device->CreateRenderTarget(2, 2, c.Format, D3DMULTISAMPLE_NONE, 1, &rt), D3D_OK);
    Device->SetRenderTarget(rt, nullptr);
    Device->Clear(0, nullptr, D3DCLEAR_TARGET, c.Color, 1.0f, 0);
    D3DLOCKED_RECT lr;
    ASSERT_EQ(rt->LockRect(&lr, nullptr, D3DLOCK_NOSYSLOCK), D3D_OK);
    uint32_t word = 0;
    std::memcpy(&word, lr.pBits, GraphicsFormatBytes(c.Format));
    EXPECT_EQ(word, c.Word) << "format " << c.Format;
    rt->UnlockRect();
    Device->SetRenderTarget(nullptr, nullptr);
    IDirect3DSurface8* back = nullptr;
    Device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    Device->SetRenderTarget(back, nullptr);
    back->Release();
    rt->Release();

    D3DPRESENT_PARAMETERS p = Params;
    p.BackBufferFormat = c.Format;
    ASSERT_EQ(Device->Reset(&p), D3D_OK);
    Device->Clear(0, nullptr, D3DCLEAR_TARGET, c.Color, 1.0f, 0);
    std::vector<uint32_t> px;
    int32_t w, h;
    ASSERT_TRUE(ReadBackBufferPixels(Device, px, w, h));
    EXPECT_EQ(px[0], c.Back) << "format " << c.Format;
  }
}

TEST_F(NullDevice, ResetWaitsForTheRenderTargetsToBeReleased) {
  IDirect3DSurface8* def = nullptr;
  IDirect3DSurface8* small = nullptr;
  ASSERT_EQ(Device->GetRenderTarget(&def), D3D_OK);
  ASSERT_EQ(Device->CreateRenderTarget(2, 2, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 1, &small),
            D3D_OK);
  Device->SetRenderTarget(small, nullptr);
  Device->SetRenderState(D3DRS_LIGHTING, 0);

  D3DPRESENT_PARAMETERS p = Params;
  p.BackBufferWidth = 100;
  p.BackBufferHeight = 30;
  EXPECT_EQ(Device->Reset(&p), D3DERR_INVALIDCALL);
  def->Release();
  EXPECT_EQ(Device->Reset(&p), D3DERR_INVALIDCALL);  // still holding the small one
  small->Release();                                  // the device's binding alone does not block
  ASSERT_EQ(Device->Reset(&p), D3D_OK);
  EXPECT_EQ(GraphicsCounters().Resets, 1u);

  EXPECT_EQ(RS(D3DRS_LIGHTING), 1u);  // states back to their defaults
  IDirect3DSurface8* rt = nullptr;
  ASSERT_EQ(Device->GetRenderTarget(&rt), D3D_OK);
  D3DSURFACE_DESC desc;
  rt->GetDesc(&desc);
  EXPECT_EQ(desc.Width, 100u);
  EXPECT_EQ(desc.Height, 30u);
  rt->Release();
  D3DVIEWPORT8 vp;
  Device->GetViewport(&vp);
  EXPECT_EQ(vp.Width, 100u);
}

TEST_F(NullDevice, ScenesDoNotNest) {
  EXPECT_EQ(Device->EndScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device->BeginScene(), D3D_OK);
  EXPECT_EQ(Device->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device->EndScene(), D3D_OK);
  EXPECT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(Device->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(GraphicsCounters().Presents, 1u);
}

TEST_F(NullDevice, TransformsLightsAndMaterialAreKept) {
  D3DMATRIX m{};
  m._11 = 2;
  m._41 = 5;
  m._44 = 1;
  ASSERT_EQ(Device->SetTransform(D3DTS_WORLD, &m), D3D_OK);
  D3DMATRIX got{};
  Device->GetTransform(D3DTS_WORLD, &got);
  EXPECT_EQ(got._41, 5.0f);
  Device->GetTransform(D3DTS_VIEW, &got);
  EXPECT_EQ(got._11, 1.0f);  // identity until set

  D3DLIGHT8 light;
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Direction = D3DVECTOR{0, 0, 1};
  ASSERT_EQ(Device->SetLight(0, &light), D3D_OK);
  int32_t on = 1;
  ASSERT_EQ(Device->GetLightEnable(0, &on), D3D_OK);
  EXPECT_EQ(on, 0);
  Device->LightEnable(0, 1);
  Device->GetLightEnable(0, &on);
  EXPECT_EQ(on, 1);
  D3DLIGHT8 out;
  EXPECT_EQ(Device->GetLight(3, &out), D3DERR_INVALIDCALL);
  ASSERT_EQ(Device->LightEnable(3, 1), D3D_OK);  // Direct3D's default light
  ASSERT_EQ(Device->GetLight(3, &out), D3D_OK);
  EXPECT_EQ(out.Type, D3DLIGHT_DIRECTIONAL);

  D3DMATERIAL8 mat;
  mat.Power = 3;
  Device->SetMaterial(&mat);
  D3DMATERIAL8 mout;
  Device->GetMaterial(&mout);
  EXPECT_EQ(mout.Power, 3.0f);
}

TEST_F(NullDevice, TextureMemoryShrinksWithTextures) {
  const uint32_t before = Device->GetAvailableTextureMem();
  IDirect3DTexture8* tex = nullptr;
  ASSERT_EQ(Device->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
  EXPECT_EQ(Device->GetAvailableTextureMem(), before - 256 * 256 * 4);
  tex->Release();
  EXPECT_EQ(Device->GetAvailableTextureMem(), before);
}

TEST_F(NullDevice, ResourcesOutliveTheDeviceAsMemory) {
  IDirect3DTexture8* tex = nullptr;
  ASSERT_EQ(Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
  Device->SetTexture(0, tex);
  EXPECT_EQ(Device->Release(), 0u);
  Device = nullptr;
  D3DLOCKED_RECT lr;
  ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
  static_cast<uint8_t*>(lr.pBits)[0] = 1;
  EXPECT_EQ(tex->UnlockRect(0), D3D_OK);
  IDirect3DDevice8* owner = nullptr;
  EXPECT_EQ(tex->GetDevice(&owner), D3DERR_INVALIDCALL);
  EXPECT_EQ(tex->Release(), 0u);
}

// A screenshot: the back buffer read back and written as PNG, row for row
// and with its alpha; a bad size writes nothing at all.
TEST_F(NullDevice, ScreenshotsAreWrittenAsPng) {
  Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0080FF, 1.0f, 0);
  const D3DRECT corner{0, 0, 1, 1};
  Device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
  std::vector<uint32_t> px;
  int32_t w, h;
  ASSERT_TRUE(ReadBackBufferPixels(Device, px, w, h));
  px[static_cast<size_t>(w) * h - 1] = 0x40112233;  // alpha survives too

  const std::filesystem::path dir = MakeTestFolder("wd_gfx_png");
  const std::string path = (dir / "shot.png").string();
  ASSERT_TRUE(WritePng(path, w, h, px));

  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_read_info(png, info);
  EXPECT_EQ(png_get_image_width(png, info), static_cast<png_uint_32>(w));
  EXPECT_EQ(png_get_image_height(png, info), static_cast<png_uint_32>(h));
  EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_RGB_ALPHA);
  std::vector<uint8_t> row(png_get_rowbytes(png, info));
  std::vector<std::vector<uint8_t>> rows;
  for (int32_t y = 0; y < h; ++y) {
    png_read_row(png, row.data(), nullptr);
    rows.push_back(row);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  EXPECT_EQ(rows[0][0], 0xFF);  // top-left: red
  EXPECT_EQ(rows[0][1], 0x00);
  EXPECT_EQ(rows[0][4 + 1], 0x80);  // its neighbour: the clear colour
  EXPECT_EQ(rows[0][4 + 2], 0xFF);
  const uint8_t* last = rows.back().data() + (w - 1) * 4;
  EXPECT_EQ(last[0], 0x11);
  EXPECT_EQ(last[3], 0x40);

  const std::string bad = (dir / "bad.png").string();
  EXPECT_FALSE(WritePng(bad, w + 1, h, px));
  EXPECT_FALSE(WritePng((dir / "no" / "such" / "dir.png").string(), w, h, px));
  EXPECT_FALSE(std::filesystem::exists(bad));
  std::filesystem::remove_all(dir);
}

}  // namespace
