// The pixel grid, the vertex arithmetic, colours and the matrix helpers.
#include <gtest/gtest.h>

#include "render/uV.h"
#include "render/uVec.h"

namespace {

constexpr float Upp = 2.0f / 768;

class Grid1024 : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetViewGlobals();
    InitPixelTables(1024, 768);
  }
  void TearDown() override { ResetViewGlobals(); }
};

TEST_F(Grid1024, TablesPutEntriesHalfAPixelPastTheCentres) {
  EXPECT_FLOAT_EQ(UnitsPerPixel, Upp);
  EXPECT_NEAR(WorldRight, 4.0f / 3, 1e-6);
  EXPECT_FLOAT_EQ(PixelXTable[0], -4.0f / 3 + 1.0f / 768);
  EXPECT_FLOAT_EQ(PixelYTable[0], 1 + 1.0f / 768);
  EXPECT_FLOAT_EQ(PixelLeftX(0), -4.0f / 3 - 1.0f / 768);
  EXPECT_FLOAT_EQ(PixelTopY(0), 1 + 1.0f / 768);
  // Beyond the screen the tables stay 0; beyond 4096 they refuse.
  EXPECT_EQ(PixelXTable[1024], 0.0f);
  EXPECT_EQ(PixelYTable[768], 0.0f);
  EXPECT_EQ(PixelXTable[4096], 0.0f);
  EXPECT_EQ(PixelXTable[-1], 0.0f);
}

TEST_F(Grid1024, CornersAndSnapping) {
  const TPixelPoint tl = WorldToPixel(WorldLeft, WorldTop);
  const TPixelPoint br = WorldToPixel(WorldRight, WorldBottom);
  EXPECT_EQ(tl.X, 0);
  EXPECT_EQ(tl.Y, 0);
  EXPECT_EQ(br.X, 1024);
  EXPECT_EQ(br.Y, 768);
  float x = 0, y = 0;
  SnapToPixel(x, y);
  EXPECT_NEAR(x, -0.5f * Upp, 1e-6);
  EXPECT_NEAR(y, 0.5f * Upp, 1e-6);
  // Truncating conversions of table entries give the pixel back.
  EXPECT_EQ(WorldToPixelX(PixelXTable[100]), 100);
  EXPECT_EQ(WorldToPixels(PixelsToWorld(37)), 37);
}

TEST_F(Grid1024, MapCellsFollowTheView) {
  ViewLeft = 2;
  ViewTop = 1;
  CellSize = 64 * Upp;
  const TWorldPoint p = MapToWorld(2, 1);  // the view's top-left cell
  EXPECT_NEAR(p.X, PixelLeftX(0), 1e-5);
  EXPECT_NEAR(p.Y, PixelTopY(0), 1e-5);
  EXPECT_TRUE(MapViewAtNaturalZoom());
  EXPECT_FLOAT_EQ(MapViewWidth(), 16);
  EXPECT_FLOAT_EQ(MapViewHeight(), 11);
  CellSize = 32 * Upp;
  EXPECT_FALSE(MapViewAtNaturalZoom());
  EXPECT_FLOAT_EQ(MapViewZoom(), 0.5f);
}

TEST(VertexTypes, FormatsStridesAndCounts) {
  struct Row {
    uint32_t Type, FVF;
    int32_t Size;
  };
  for (const Row& r :
       {Row{1, 66, 16}, Row{2, 82, 28}, Row{3, 260, 24}, Row{4, 258, 20}, Row{5, 322, 24}}) {
    EXPECT_EQ(GetVertexShader(r.Type), r.FVF) << r.Type;
    EXPECT_EQ(GetVertexSize(r.Type), r.Size) << r.Type;
  }
  EXPECT_EQ(GetVertexSize(7), 0);
  EXPECT_EQ(GetVertexShader(0), 0u);
  EXPECT_EQ(GetPrimitiveCount(5, 4), 2u);
  EXPECT_EQ(GetPrimitiveCount(4, 7), 2u);
  EXPECT_EQ(GetPrimitiveCount(1, 9), 9u);
  EXPECT_EQ(GetPrimitiveCount(0, 9), 0u);
  EXPECT_EQ(GetPrimitiveCount(5, 0), 0u);  // an empty strip is no -2 triangles
  EXPECT_EQ(GetPrimitiveCount(3, 9), 0u);  // line types are not used
  EXPECT_EQ(GetVertexCount(4, 2), 6);
  EXPECT_EQ(GetVertexCount(6, 2), 4);
}

TEST(Colours, PackUnpackAndAlpha) {
  EXPECT_EQ(ColorRGBA(0x11, 0x22, 0x33, 0x44), 0x44112233u);
  EXPECT_EQ(ColorXRGB(1, 2, 3), 0xFF010203u);
  const D3DCOLORVALUE f = ColorToFloats(0x80FF0000);
  EXPECT_FLOAT_EQ(f.r, 1);
  EXPECT_FLOAT_EQ(f.g, 0);
  EXPECT_NEAR(f.a, 128.0f / 255, 1e-6);
  EXPECT_EQ(FloatsToColor(f.r, f.g, f.b, f.a), 0x80FF0000u);
  EXPECT_EQ(WithAlpha(0xFFFFFF, 0.5f), 0x80FFFFFFu);
  EXPECT_EQ(WithAlpha(0xFFFFFF, 1), 0xFFFFFFFFu);
  // Out-of-range alphas stay in their byte.
  EXPECT_EQ(WithAlpha(0x123456, 2), 0xFF123456u);
  EXPECT_EQ(WithAlpha(0x123456, -1), 0x00123456u);
  const D3DCOLORVALUE m = LerpColor({0, 0, 0, 0}, {1, 1, 1, 1}, 0.25f);
  EXPECT_FLOAT_EQ(m.g, 0.25f);
}

TEST(Matrices, ProductOrderAndViews) {
  // MatMultiply(a, b) applies b first: scale by 2, then move by 1.
  const D3DMATRIX m = MatMultiply(MatTranslation(1, 0, 0), MatScaling(2, 2, 2));
  EXPECT_FLOAT_EQ(m._11, 2);
  EXPECT_FLOAT_EQ(m._41, 1);
  D3DMATRIX r = MatIdentity();
  MatRotateXYZ(r, 0, 0, 1.5707964f);
  EXPECT_NEAR(r._12, 1, 1e-6);  // Rz: first row cos, sin
  EXPECT_NEAR(r._21, -1, 1e-6);

  D3DMATRIX v;
  ASSERT_EQ(MatLookAtLH(v, {0, 0, -1}, {0, 0, 0}, {0, 100, 0}), S_OK);
  const D3DMATRIX id = MatIdentity();
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) EXPECT_NEAR(v.m[row][col], id.m[row][col], 1e-6);
  EXPECT_NEAR(v._41, 0, 1e-6);
  EXPECT_NEAR(v._42, 0, 1e-6);
  EXPECT_NEAR(v._43, 1, 1e-6);
  EXPECT_NEAR(v._44, 1, 1e-6);
  // Up parallel to the view direction falls back to (0, 1, 0).
  EXPECT_EQ(MatLookAtLH(v, {0, 0, -1}, {0, 0, 0}, {0, 0, 5}), S_OK);
  EXPECT_NEAR(v._22, 1, 1e-6);
  EXPECT_EQ(MatLookAtLH(v, {1, 1, 1}, {1, 1, 1}, {0, 1, 0}), E_INVALIDARG);
  EXPECT_EQ(MatPerspectiveFovLH(v, 1, 0.75f, 1, 1.005f), E_INVALIDARG);
  ASSERT_EQ(MatPerspectiveFovLH(v, 1.5707964f, 0.75f, 1, 11), S_OK);
  EXPECT_NEAR(v._11, 0.75f, 1e-6);
  EXPECT_NEAR(v._34, 1, 1e-6);
  EXPECT_NEAR(v._43, -1.1f, 1e-5);

  const D3DLIGHT8 l = MakeDirectionalLight({0, 0, 2}, 1, 0.5f, 0, 100);
  EXPECT_EQ(l.Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_FLOAT_EQ(l.Direction.z, 1);
  EXPECT_FLOAT_EQ(l.Diffuse.g, 0.5f);
  EXPECT_FLOAT_EQ(l.Diffuse.a, 0);
}

}  // namespace
