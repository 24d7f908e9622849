// Checked device calls, the texture cache of ST and the state-block depot,
// on the null device.
#include "RenderFixture.h"

namespace {

using rendertest::RenderTest;

IDirect3DTexture8* NewTexture() {
  IDirect3DTexture8* t = nullptr;
  EXPECT_EQ(CreateTextureDirect(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, t), D3D_OK);
  return t;
}

uint32_t RS(D3DRENDERSTATETYPE s) {
  uint32_t v = 0xDEADBEEF;
  D3DDevice->GetRenderState(s, &v);
  return v;
}
uint32_t TSS(uint32_t stage, D3DTEXTURESTAGESTATETYPE s) {
  uint32_t v = 0xDEADBEEF;
  D3DDevice->GetTextureStageState(stage, s, &v);
  return v;
}

TEST_F(RenderTest, TextureCacheSkipsRepeatsOnAnyStage) {
  IDirect3DTexture8* t = NewTexture();
  ST(0, t);
  ST(0, t);
  ST(1, t);
  EXPECT_EQ(GraphicsCounters().TextureSets, 1u);
  ST(0, nullptr);
  ST(0, t);
  EXPECT_EQ(GraphicsCounters().TextureSets, 3u);
  // The cache keeps the texture alive after its owner lets go.
  EXPECT_GE(t->Release(), 1u);
  ReleaseTextureCache();
}

// Blocks 11 to 19 record "no texture" with the default states: after one
// is applied, the next ST must reach the device even for the texture set
// just before, or two sprites sharing a picture would draw the second one
// untextured.
TEST_F(RenderTest, ApplyingABlockForgetsTheCachedTexture) {
  IDirect3DTexture8* t = NewTexture();
  for (int sprite = 0; sprite < 2; ++sprite) {
    ASB(Block(16));
    ST(0, t);
    IDirect3DBaseTexture8* bound = nullptr;
    D3DDevice->GetTexture(0, &bound);
    EXPECT_EQ(bound, t) << "sprite " << sprite;
    if (bound) bound->Release();
  }
  // Block 30 leaves the texture alone, and so does the cache.
  ASB(Block(30));
  const uint64_t sets = GraphicsCounters().TextureSets;
  ST(0, t);
  EXPECT_EQ(GraphicsCounters().TextureSets, sets);
  t->Release();
}

TEST_F(RenderTest, BlocksSetTheirStatesOverTheDefaults) {
  struct Row {
    int Block;
    uint32_t AlphaBlend, Shade, ColorOp, ColorArg1, AlphaOp;
  };
  // Alpha op 0xDEAD.. means "left to the default".
  const Row rows[] = {
      {12, 0, D3DSHADE_FLAT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0},
      {13, 0, D3DSHADE_GOURAUD, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, 0},
      {14, 0, D3DSHADE_GOURAUD, D3DTOP_MODULATE, D3DTA_TEXTURE, 0},
      {15, 1, D3DSHADE_GOURAUD, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTOP_SELECTARG1},
      {16, 1, D3DSHADE_FLAT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTOP_SELECTARG1},
      {17, 1, D3DSHADE_FLAT, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTOP_SELECTARG1},
      {18, 1, D3DSHADE_FLAT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTOP_MODULATE},
      {19, 1, D3DSHADE_FLAT, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTOP_MODULATE},
  };
  for (const Row& r : rows) {
    // Something else first: the block must undo it.
    ASB(Block(15));
    ASB(Block(30));
    ASSERT_EQ(ASB(Block(r.Block)), D3D_OK) << r.Block;
    EXPECT_EQ(RS(D3DRS_ALPHABLENDENABLE), r.AlphaBlend) << r.Block;
    EXPECT_EQ(RS(D3DRS_SHADEMODE), r.Shade) << r.Block;
    EXPECT_EQ(RS(D3DRS_SRCBLEND), uint32_t(D3DBLEND_SRCALPHA)) << r.Block;
    EXPECT_EQ(RS(D3DRS_LIGHTING), 0u) << r.Block;
    EXPECT_EQ(TSS(0, D3DTSS_COLOROP), r.ColorOp) << r.Block;
    EXPECT_EQ(TSS(0, D3DTSS_COLORARG1), r.ColorArg1) << r.Block;
    if (r.AlphaOp) {
      EXPECT_EQ(TSS(0, D3DTSS_ALPHAOP), r.AlphaOp) << r.Block;
    }
    EXPECT_EQ(TSS(0, D3DTSS_MINFILTER), uint32_t(D3DTEXF_POINT)) << r.Block;
    EXPECT_EQ(TSS(0, D3DTSS_ADDRESSU), uint32_t(D3DTADDRESS_MIRROR)) << r.Block;
    EXPECT_EQ(TSS(1, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE)) << r.Block;
  }
  ASB(Block(30));
  EXPECT_EQ(TSS(0, D3DTSS_MAGFILTER), uint32_t(D3DTEXF_LINEAR));
  EXPECT_EQ(RS(D3DRS_SHADEMODE), uint32_t(D3DSHADE_FLAT));  // untouched by 30
}

TEST_F(RenderTest, DepotCycleLeavesNoBlocks) {
  for (int n = 0; n < StateBlockCount; ++n) {
    const bool exists = (n >= 11 && n <= 19) || n == 30;
    EXPECT_EQ(Depot->Block(n) != 0, exists) << n;
  }
  EXPECT_EQ(Depot->Block(128), 0u);
  const uint32_t old16 = Depot->Block(16);
  Depot->InvalidateDeviceObjects();
  for (int n = 0; n < StateBlockCount; ++n) EXPECT_EQ(Depot->Blocks[n], 0u) << n;
  Depot->InvalidateDeviceObjects();  // nothing left to delete
  EXPECT_LT(D3DDevice->ApplyStateBlock(old16), 0);
  // Block 0 (never chosen) fails and is reported.
  EXPECT_LT(ASB(Block(16)), 0);
  EXPECT_NE(Log().find("uDebug.ASB : Device.ApplyStateBlock error"), std::string::npos);
  EXPECT_NE(Log().find("Block=0"), std::string::npos);
  Depot->RestoreDeviceObjects();
  EXPECT_EQ(ASB(Block(16)), D3D_OK);
}

TEST_F(RenderTest, FailedCallsLogTheirArguments) {
  EXPECT_LT(SRS(9999, 7), 0);
  EXPECT_NE(Log().find("uDebug.SRS : Device.SetRenderState error"), std::string::npos);
  EXPECT_NE(Log().find("State=9999; Value=7"), std::string::npos);
  IDirect3DTexture8* t = reinterpret_cast<IDirect3DTexture8*>(1);
  EXPECT_LT(CreateTextureDirect(0, 0, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, t), 0);
  EXPECT_EQ(t, nullptr);
  EXPECT_NE(Log().find("uDebug.CreateTextureDirect : Texture creation failed"), std::string::npos);
  EXPECT_NE(Log().find("Width=0; Height=0; Levels=1; Usage=0; Format="), std::string::npos);
}

}  // namespace
