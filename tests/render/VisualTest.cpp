// The drawable primitives on the null device: pixel placement, uploads,
// culling and filtering of map-attached rectangles, tiled pictures.
#include <cmath>

#include "RenderFixture.h"
#include "render/uVisual.h"

namespace {

using namespace rendertest;

constexpr float Upp = 2.0f / 768;

class VisualTest : public RenderTest {
 protected:
  // A 48 x 20 picture (texture 64 x 32) in slot 420.
  void SetUp() override {
    RenderTest::SetUp();
    PutPicture(420, "Textures\\Pic.tga", 48, 20);
  }
};

TEST_F(VisualTest, TexRectFromTextureSitsOnThePixelGrid) {
  TTexRect r;
  r.TexIndex = 420;
  r.SetFromTexture(0, 0, false);
  const TVertex5* v = r.V5();
  EXPECT_NEAR(v[0].X, -512 * Upp - 1.0f / 768, 1e-6);
  EXPECT_NEAR(v[0].Y, 384 * Upp - 1.0f / 768, 1e-6);
  EXPECT_NEAR(v[3].X - v[0].X, 48 * Upp, 1e-6);
  EXPECT_NEAR(v[0].Y - v[3].Y, 20 * Upp, 1e-6);
  EXPECT_FLOAT_EQ(v[3].U, 0.75f);
  EXPECT_FLOAT_EQ(v[3].V, 0.625f);
  EXPECT_EQ(v[1].Color, 0xFFFFFFFFu);

  r.SetFromTexture(0, 0, true);
  EXPECT_EQ(r.PixelX, 488);
  EXPECT_EQ(r.PixelY, 374);
  EXPECT_NEAR(r.V5()[0].X, PixelLeftX(488), 1e-6);
  // MoveToPixel places the same way and leaves X, Y.
  const float x = r.X;
  r.MoveToPixel(10, 20);
  EXPECT_NEAR(r.V5()[0].X, PixelLeftX(10), 1e-6);
  EXPECT_NEAR(r.V5()[0].Y, PixelTopY(20) - 2 * (1.0f / 768), 1e-6);
  EXPECT_EQ(r.X, x);
}

// SetRectPixels puts y half a pixel higher than SetFromTexture: one pixel
// apart, as the layouts expect.
TEST_F(VisualTest, RectPixelsAndTurns) {
  TTexRect a, b;
  a.SetRectPixels(10, 20, 58, 40);
  b.TexIndex = 420;
  b.SetFromTexture(10, 20, false);
  EXPECT_NEAR(a.V5()[0].X, b.V5()[0].X, 1e-6);
  EXPECT_NEAR(a.V5()[0].Y - b.V5()[0].Y, Upp, 1e-6);

  TTexRect t;
  const TVertex5* v = t.V5();
  t.SetRectPixelsTurned(10, 20, 58, 40, 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(v[i].X, a.V5()[i].X);
    EXPECT_FLOAT_EQ(v[i].Y, a.V5()[i].Y);
  }
  t.SetRectPixelsTurned(10, 20, 58, 40, 2);
  EXPECT_FLOAT_EQ(v[0].X, a.V5()[3].X);  // bottom-right corner first
  EXPECT_FLOAT_EQ(v[0].Y, a.V5()[3].Y);
  t.SetRectPixelsTurned(10, 20, 58, 40, 1);
  EXPECT_FLOAT_EQ(v[0].X, a.V5()[2].X);
  EXPECT_FLOAT_EQ(v[0].Y, a.V5()[2].Y);

  t.TexIndex = 420;
  t.SetTexRectPixels(16, 8, 32, 16);
  EXPECT_FLOAT_EQ(v[0].U, 0.25f);
  EXPECT_FLOAT_EQ(v[3].V, 0.5f);
}

TEST_F(VisualTest, ColourUploadsOnlyOnChange) {
  TTexRect r;
  r.TexIndex = 420;
  r.SetFromTexture(0, 0, false);
  r.FillVertexBuffer();
  ResetGraphicsCounters();
  r.SetColor(0xFFFFFFFF);
  EXPECT_EQ(GraphicsCounters().BufferUploads, 0u);
  r.SetColor(0x80FFFFFF);
  EXPECT_EQ(GraphicsCounters().BufferUploads, 1u);
  EXPECT_EQ(r.V5()[2].Color, 0x80FFFFFFu);
}

TEST_F(VisualTest, OneBlockOneTextureOneDrawPerRectangle) {
  TTexRect r;
  r.TexIndex = 420;
  r.StateBlock = 16;
  r.SetFromTexture(0, 0, false);
  r.FillVertexBuffer();
  ResetGraphicsCounters();
  r.Render();
  EXPECT_EQ(GraphicsCounters().StateBlockApplies, 1u);
  EXPECT_EQ(GraphicsCounters().DrawCalls, 1u);
  EXPECT_EQ(GraphicsCounters().Primitives, 2u);
  IDirect3DBaseTexture8* bound = nullptr;
  D3DDevice->GetTexture(0, &bound);
  EXPECT_EQ(bound, Table->Tex[420].Texture);
  if (bound) bound->Release();
  r.Visible = 0;
  r.Render();
  EXPECT_EQ(GraphicsCounters().DrawCalls, 1u);
  // The device cycle keeps the geometry.
  r.InvalidateDeviceObjects();
  EXPECT_EQ(r.VertexBuffer, nullptr);
  r.RestoreDeviceObjects();
  EXPECT_NE(r.VertexBuffer, nullptr);
}

TEST_F(VisualTest, ColorRectCorners) {
  TColorRect c;
  c.SetRectPixels(0, 0, 1024, 768);
  c.SetCornerColors(1, 2, 3, 4);
  const TVertex1* v = c.V1();
  EXPECT_NEAR(v[0].X, PixelLeftX(0), 1e-6);
  EXPECT_NEAR(v[0].Y, PixelTopY(0) + 1.0f / 768 * 0, 1e-6);
  EXPECT_NEAR(v[3].X, PixelLeftX(1024), 1e-5);
  EXPECT_EQ(v[2].Color, 3u);
  c.SetCenteredSize(PixelsToWorld(100), PixelsToWorld(50));
  EXPECT_EQ(c.PixelX, 462);
  EXPECT_EQ(c.PixelY, 359);
  EXPECT_NEAR(c.X, 0, 1e-6);
}

TEST_F(VisualTest, VertexCountZeroIsReported) {
  TTexRect r;
  r.SetVertexCount(0);
  EXPECT_EQ(r.VertexBufferSize, 0);
  EXPECT_NE(Log().find("Vertex count equal zero"), std::string::npos);
  r.CreateVertexBuffer();
  r.Render();  // nothing to draw, nothing to crash on
}

class MapRectTest : public VisualTest {
 protected:
  void SetUp() override {
    VisualTest::SetUp();
    PutPicture(425, "Textures\\Cloud.tga", 128, 64);  // 2 x 1 cells
    ViewLeft = 10;
    ViewTop = 5;
    CellSize = 64 * Upp;
  }
};

TEST_F(MapRectTest, CulledOutsideTheViewDrawnAtItsEdge) {
  struct Case {
    float MapX;
    bool Drawn;
  };
  // The view spans x 10 to 26 at 64 pixels a cell; the picture is 2 wide.
  for (const Case& c : {Case{8.5f, false}, Case{9.0f, true}, Case{20, true}, Case{27.0f, true},
                        Case{27.5f, false}}) {
    TMapTexRect m(425, c.MapX, 8);
    ResetGraphicsCounters();
    m.Render();
    EXPECT_EQ(GraphicsCounters().DrawCalls, c.Drawn ? 1u : 0u) << c.MapX;
    // Not even prepared when culled.
    EXPECT_EQ(GraphicsCounters().StateBlockApplies, c.Drawn ? 1u : 0u) << c.MapX;
  }
}

TEST_F(MapRectTest, ZoomScalesAndSmooths) {
  TMapTexRect m(425, 12, 8);
  EXPECT_FLOAT_EQ(m.CellsWide, 2);
  EXPECT_FLOAT_EQ(m.MapLeft, 11);
  ResetGraphicsCounters();
  m.Render();
  EXPECT_EQ(m.Scaled, 0);
  EXPECT_EQ(GraphicsCounters().StateBlockApplies, 1u);
  const TWorldPoint p = MapToWorld(12, 8);
  EXPECT_FLOAT_EQ(m.X, p.X);
  CellSize = 48 * Upp;
  ResetGraphicsCounters();
  m.Render();
  EXPECT_EQ(m.Scaled, 1);
  EXPECT_FLOAT_EQ(m.ScaleX, 0.75f);
  EXPECT_EQ(GraphicsCounters().StateBlockApplies, 2u);  // 16, then 30
}

class TiledTest : public RenderTest {};

TEST_F(TiledTest, TilesOfA640x480Picture) {
  WriteFile(Dir / "Textures" / "Menu1" / "Back.tga", SolidTGA(640, 480));
  TTexRect256 t(0, 0, "\\Textures\\Menu1\\Back.tga", false);
  EXPECT_EQ(t.TilesX, 3);
  EXPECT_EQ(t.TilesY, 2);
  EXPECT_EQ(t.TileCount, 6);
  EXPECT_EQ(t.VertexCount, 36);
  const TVertex5* v = t.V5();
  const TVertex5* last = v + 5 * 6;  // bottom-right tile
  EXPECT_FLOAT_EQ(last[5].U, 0.5f);
  EXPECT_FLOAT_EQ(last[5].V, 0.875f);
  EXPECT_NEAR(last[5].X - last[0].X, 128 * Upp, 1e-6);
  EXPECT_NEAR(last[0].Y - last[5].Y, 224 * Upp, 1e-6);
  for (int i = 0; i < 6; ++i) EXPECT_NE(t.Tiles[i], nullptr);
  EXPECT_EQ(t.Tiles[6], nullptr);
  t.StateBlock = 16;
  ResetGraphicsCounters();
  t.Render();
  EXPECT_EQ(GraphicsCounters().DrawCalls, 6u);
  EXPECT_EQ(GraphicsCounters().StateBlockApplies, 1u);
}

TEST_F(TiledTest, CentredPictureAndNoDrift) {
  WriteFile(Dir / "Textures" / "Big.tga", SolidTGA(800, 600));
  TTexRect256 c(0, 0, "\\Textures\\Big.tga", true);
  EXPECT_NEAR(c.V5()[0].X, PixelLeftX(112), 1e-6);
  EXPECT_NEAR(c.V5()[0].Y, PixelTopY(84), 1e-6);

  TTexRect256 p(30, 40, "\\Textures\\Big.tga", false);
  EXPECT_NEAR(p.V5()[0].X, PixelLeftX(30), 1e-6);
  EXPECT_NEAR(p.V5()[0].Y, PixelTopY(40), 1e-6);
  // Building again keeps the picture where it is.
  p.BuildVertices();
  EXPECT_EQ(p.PixelY, 40);
  EXPECT_NEAR(p.V5()[0].Y, PixelTopY(40), 1e-6);
  // A restore keeps the geometry although PixelX moved.
  p.PixelX = 200;
  p.InvalidateDeviceObjects();
  p.RestoreDeviceObjects();
  EXPECT_NEAR(p.V5()[0].X, PixelLeftX(30), 1e-6);
}

TEST_F(TiledTest, AlphaFadesThroughBlock18) {
  WriteFile(Dir / "Textures" / "Logo.tga", SolidTGA(512, 512));
  TTexRect256Alpha a(0, 0, "\\Textures\\Logo.tga", true);
  EXPECT_EQ(a.TileCount, 4);
  a.Alpha = 0.5f;
  a.Render();
  EXPECT_EQ(a.StateBlock, 18);
  EXPECT_EQ(a.V5()[7].Color, 0x80FFFFFFu);
  a.Alpha = 1;
  a.Render();
  EXPECT_EQ(a.StateBlock, 16);
}

TEST_F(TiledTest, NotA32BitPictureIsReportedThenRefused) {
  WriteFile(Dir / "Textures" / "Rgb.tga", MakeTGA(
                                              4, 4, [](int, int) { return 0u; }, 24));
  const uint32_t free = D3DDevice->GetAvailableTextureMem();
  EXPECT_THROW(TTexRect256(0, 0, "\\Textures\\Rgb.tga", false), TFileError);
  EXPECT_EQ(D3DDevice->GetAvailableTextureMem(), free)
      << "the tiles made before the refusal are released";
  EXPECT_NE(Log().find("TTexRect256.SetRectCount: QueryFileFormat failed"), std::string::npos);
  EXPECT_THROW(TTexRect256(0, 0, "\\Textures\\Missing.tga", false), TFileError);
}

}  // namespace
