// The level on the OpenGL back end under llvmpipe, read back pixel for
// pixel: every cell shows the picture CellPicture (or the batched kind)
// names, turned as the cell says; Nibbit's pictures land on his cell; a
// blood burst shows on a hit and fades away; the sky behind a level at
// three times of day leaves the cells' pixels as they are, with or without
// its scenery (pictures in build/e2e/sky/). Skipped without a display.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "game/fixtures/ViewFixture.h"
#include "screens/uMapPicture.h"
#include "screens/uSky.h"

namespace {

using view::TDraw;
using view::TRecordingQuad;

constexpr int32_t W = 1024, H = 768;

// The ARGB words of a texture's top level.
struct TTexels {
  int32_t Width = 0, Height = 0;
  std::vector<uint32_t> Argb;
  uint32_t At(int32_t x, int32_t y) const { return Argb[size_t(y) * size_t(Width) + size_t(x)]; }
};
TTexels TexelsOf(int32_t slot) {
  TTexels t;
  IDirect3DTexture8* tex = SlotTexture(slot);
  if (!tex) return t;
  D3DSURFACE_DESC desc{};
  tex->GetLevelDesc(0, &desc);
  D3DLOCKED_RECT locked{};
  if (tex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return t;
  t.Width = int32_t(desc.Width), t.Height = int32_t(desc.Height);
  for (int32_t y = 0; y < t.Height; ++y)
    for (int32_t x = 0; x < t.Width; ++x)
      t.Argb.push_back(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                         size_t(y) * size_t(locked.Pitch))[x]);
  tex->UnlockRect(0);
  return t;
}

// A texel over black with its own alpha (state block 16).
uint32_t OverBlack(uint32_t texel) {
  const uint32_t a = texel >> 24;
  uint32_t out = 0;
  for (int shift : {0, 8, 16}) out |= (((texel >> shift) & 0xFF) * a + 127) / 255 << shift;
  return out;
}
bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3) return false;
  return true;
}

class MapPictureGL : public view::ViewFixture {
 protected:
  TMapPicture Picture;
  TPictureGame PictureHost;
  std::vector<uint32_t> Pixels;

  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    play::PlayFixture::SetUp();
    const std::string fault = Picture.Open(W, H, WD_GAME_DIR);
    if (!fault.empty()) GTEST_SKIP() << fault;
    PictureHost.Picture = &Picture;
    TargetCellSize = CellSizeOfPixels(64);
  }
  void TearDown() override {
    CloseMap();
    // The device globals it holds go before the fixture forgets them.
    Picture.Close();
    play::PlayFixture::TearDown();
  }
  void ShowOnGL(const std::vector<std::string>& rows, bool batched) {
    play::TLevelText level;
    level.Rows = rows;
    TLevelEntry entry;
    ASSERT_EQ(ParseLevelSource(play::SourceOf(level), entry), "");
    CloseMap();
    Picture.Screen.FreeChildren();
    Options.SimpleAnime = batched ? 1 : 0;
    Session = std::make_unique<TLevelSession>(PictureHost, &entry);
    Map = &Session->Map();
    ASSERT_TRUE(Map->Loaded);
    InitView();
  }
  void Draw() {
    Picture.Draw(*Map);
    ASSERT_TRUE(Picture.Read(Pixels));
  }
  uint32_t Pixel(int32_t x, int32_t y) const {
    return Pixels[size_t(y) * W + size_t(x)] & 0xFFFFFF;
  }

  // Pixels of the cell (x, y) that differ from slot's picture turned by o.
  int32_t CellMismatches(int32_t x, int32_t y, int32_t slot, uint8_t o) {
    const TTexels t = TexelsOf(slot);
    if (t.Width < 64) return 64 * 64;
    int32_t bad = 0;
    for (int32_t j = 0; j < 64; ++j)
      for (int32_t i = 0; i < 64; ++i) {
        int32_t u = i, v = j;
        if (o == 1) u = 63 - j, v = i;
        if (o == 2) u = 63 - i, v = 63 - j;
        if (o == 3) u = j, v = 63 - i;
        bad += !Near(Pixel(x * 64 + i, y * 64 + j), OverBlack(t.At(u, v)));
      }
    return bad;
  }

  // Pixels that differ from what the shared quad was asked to show.
  int32_t QuadMismatches(const TDraw& d) {
    const TTexels t = TexelsOf(d.Slot);
    const int32_t w = int32_t(d.W * 64), h = int32_t(d.H * 64);
    if (t.Width < w || t.Height < h * (d.Half == 1 || d.Half == 2 ? 2 : 1)) return w * h;
    const int32_t left = int32_t(std::nearbyint((d.X - ViewLeft) * 64));
    const int32_t top = int32_t(std::nearbyint((d.Y - ViewTop) * 64));
    const int32_t du = d.Half == 4 ? t.Width / 2 : 0, dv = d.Half == 2 ? t.Height / 2 : 0;
    int32_t bad = 0;
    for (int32_t j = 0; j < h; ++j)
      for (int32_t i = 0; i < w; ++i) {
        const int32_t u = du + (d.Mirror ? w - 1 - i : i);
        bad += !Near(Pixel(left + i, top + j), OverBlack(t.At(u, dv + j)));
      }
    return bad;
  }

  TDraw NibbitDraw() {
    TRecordingQuad quad;
    TSpriteQuad* shared = MapSprite;
    MapSprite = &quad;
    Map->DrawPlayer();
    MapSprite = shared;
    return quad.Draws.empty() ? TDraw{} : quad.Draws.back();
  }
};

const std::vector<std::string> EveryCell = {
    "00000000000000", "0@ .~BRMo$TX 0", "012345678xyz00",
    "0+-|enws#=!EN0", "0WS . . . . 00", "00000000000000",
};

TEST_F(MapPictureGL, EveryCellShowsItsPicturePerCellAndBatched) {
  for (bool batched : {false, true}) {
    ShowOnGL(EveryCell, batched);
    Step(7);
    Draw();
    int32_t cells = 0;
    for (int32_t y = 0; y < MapHeight; ++y)
      for (int32_t x = 0; x < MapWidth; ++x) {
        const TMapCell& c = MapCells[x][y];
        if (c.cObject || c.cOverlay || c.cImage == CellEmpty) continue;
        const int32_t slot =
            batched ? CellBatch->KindPicture(GetIndexCell(c.cImage)) : CellPicture(x, y, c.cImage);
        ++cells;
        EXPECT_EQ(CellMismatches(x, y, slot, c.cDirect), 0)
            << (batched ? "batched" : "per cell") << ": cell (" << x << ", " << y << ") code "
            << int(c.cImage) << " slot " << slot;
      }
    EXPECT_GT(cells, 50);
    // The empty cells stay black; the Exit is open (no Diamonds needed).
    EXPECT_EQ(Pixel(2 * 64 + 30, 64 + 30), 0u);
    EXPECT_EQ(CellMismatches(11, 1, SlotExitOpen, DirNone), 0);
  }
  EXPECT_EQ(Log(), "");
}

TEST_F(MapPictureGL, NibbitShowsWalkingPushingAndLicking) {
  ShowOnGL({"0000000000", "0 .@  o  0", "0     0  0", "0000000000"}, true);
  struct Case {
    std::vector<uint8_t> Keys;
    int32_t Steps;
    uint8_t State;
  };
  const Case cases[] = {
      {{ScanSpace, ScanLeft}, 5, TPlayer::StateLick},
      {{}, 100, StateRest},  // till the Cloud's puffs are gone
      {{ScanLeft}, 5, StateMove},
      {{}, 40, StateRest},
      {{ScanRight}, 120, StatePushed},
  };
  for (const Case& c : cases) {
    std::memset(Held, 0, sizeof Held);
    for (uint8_t k : c.Keys) Held[k] = 0x80;
    if (c.State == StateRest) {
      Step(c.Steps);
    } else {
      for (int32_t i = 0; i < c.Steps && Nibbit().State != c.State; ++i) Step();
      Step(3);
    }
    ASSERT_EQ(Nibbit().State, c.State);
    Draw();
    const TDraw d = NibbitDraw();
    ASSERT_GE(d.Slot, SlotNibbitStill);
    EXPECT_EQ(QuadMismatches(d), 0)
        << "state " << int(c.State) << " slot " << d.Slot << " half " << d.Half;
  }
}

TEST_F(MapPictureGL, ABloodBurstShowsOnAHitAndFades) {
  ShowOnGL({"000000000", "0   @   0", "0       0", "000000000"}, true);
  auto reddish = [&]() {
    Draw();
    int32_t n = 0;
    for (int32_t y = 0; y < 4 * 64; ++y)
      for (int32_t x = 0; x < 9 * 64; ++x) {
        const uint32_t p = Pixel(x, y);
        n += ((p >> 16) & 0xFF) > 60 && ((p >> 16) & 0xFF) > 2 * ((p >> 8) & 0xFF) + 20;
      }
    return n;
  };
  const int32_t before = reddish();
  Nibbit().Hurt(nullptr, 1.0f);
  Step(10);
  const int32_t hit = reddish();
  EXPECT_GT(hit, before + 20) << "drops fly";
  Step(150);
  const int32_t late = reddish();
  EXPECT_LT(late, hit) << "fading";
  Step(30);
  EXPECT_EQ(reddish(), before) << "gone after 180 steps";
  for (TBasic* b = Map->First; b; b = b->Next) EXPECT_EQ(dynamic_cast<TBloodMaster*>(b), nullptr);
}

// [SECTION] The sky behind the level

// One screen of cells: a floor of Ice Wall under a row of Clouds, a heap of
// Clouds on the left with Nibbit in it, open sky to the right.
const std::vector<std::string> OpenSky = {
    "",
    "",
    "",
    "",
    "",
    "",
    "......",
    "......",
    "..@...    $   X",
    "................",
    "0000000000000000",
};

bool NearBy(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

TEST_F(MapPictureGL, SkyBehindTheLevelAtThreeTimesOfDay) {
  uint32_t TopColor = 0;
  // The level played for steps with the sky before it, as the game screen
  // steps its first child, then drawn and written to build/e2e/sky/.
  auto shot = [&](bool objects, int32_t steps, const std::string& name) {
    Options.SkyObjects = objects ? 1 : 0;
    Options.SkyGradient = 1;
    TMaster screen;
    auto* sky = screen.Add(new TSky());
    ShowOnGL(OpenSky, true);
    for (int32_t i = 0; i < steps; ++i) {
      screen.Step();
      Session->Step();
    }
    const std::filesystem::path dir = std::filesystem::path(WD_BINARY_DIR) / "e2e" / "sky";
    std::filesystem::create_directories(dir);
    EXPECT_EQ(Picture.WritePicture(*Map, (dir / name).string(), sky), "");
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(Picture.Read(pixels));
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    uint32_t top = 0, bottom = 0;
    SkyColorsAt(sky->TimeOfDay, top, bottom);
    TopColor = top & 0xFFFFFF;
    CloseMap();
    Picture.Screen.FreeChildren();
    return pixels;
  };
  struct TCase {
    int32_t Steps;
    const char* Name;
  };
  // 03:02 the sun rising, 12:36 the sun high with the first stars, 20:36
  // the moon with the stars.
  const TCase cases[] = {{10, "0302"}, {2400, "1236"}, {4400, "2036"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<uint32_t> plain =
        shot(false, c.Steps, std::string("plain-") + c.Name + ".png");
    const uint32_t plainTop = TopColor;
    const std::vector<uint32_t> living =
        shot(true, c.Steps, std::string("living-") + c.Name + ".png");
    ASSERT_EQ(plain.size(), size_t(W) * H);
    ASSERT_EQ(living.size(), plain.size());
    auto at = [](const std::vector<uint32_t>& p, int x, int y) {
      return p[size_t(y) * W + size_t(x)];
    };
    // The cells are the same pixels: the floor of Ice Wall exactly, the
    // Clouds above it but for the faint sky behind their soft strokes.
    int32_t differ = 0, cloudsDiffer = 0;
    for (int32_t y = 9 * 64 + 16; y < 11 * 64 - 16; ++y)
      for (int32_t x = 16; x < W - 16; ++x) {
        if (x % 64 < 16 || x % 64 >= 48 || y % 64 < 16 || y % 64 >= 48) continue;
        if (y >= 10 * 64)
          differ += at(plain, x, y) != at(living, x, y);
        else
          cloudsDiffer += !NearBy(at(plain, x, y), at(living, x, y), 24);
      }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(cloudsDiffer, 0);
    // Without scenery each row of the open sky is one colour, the top row
    // the day's colour at the top.
    for (int32_t y : {0, 100, 300})
      for (int32_t x = 500; x < W; x += 37)
        EXPECT_EQ(at(plain, x, y), at(plain, 1000, y)) << x << "," << y;
    EXPECT_TRUE(NearBy(at(plain, 1000, 0), plainTop, 2))
        << std::hex << at(plain, 1000, 0) << " " << plainTop;
    // With scenery the sky shows something: sun, moon, stars, clouds, heron
    // or plane.
    int32_t scenery = 0;
    for (int32_t y = 0; y < 6 * 64; ++y)
      for (int32_t x = 0; x < W; ++x) scenery += at(plain, x, y) != at(living, x, y);
    EXPECT_GT(scenery, 2000);
  }
}

}  // namespace
