// The sky drawn behind a level on the OpenGL back end under llvmpipe, as
// the game screen draws it: at three times of day with the scenery on and
// off the cells are the same pixels, the background follows the day, and
// the scenery shows only where the sky does. Pictures stay in
// build/e2e/sky/. Skipped without a display.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ViewFixture.h"
#include "screens/uMapPicture.h"
#include "screens/uSky.h"

namespace {

constexpr int32_t W = 1024, H = 768;

// One screen of cells: a floor of Ice Wall under a row of Clouds, a heap of
// Clouds on the left with Nibbit in it, open sky to the right.
const std::vector<std::string> OpenSky = {
    "", "", "", "", "", "",
    "......",
    "......",
    "..@...    $   X",
    "................",
    "0000000000000000",
};

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

class SkyPictureGL : public view::ViewFixture {
 protected:
  TMapPicture Picture;
  TPictureGame PictureHost;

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
    Picture.Screen.FreeChildren();
    ViewLeft = ViewTop = CellSize = 0;
    TargetCellSize = 0;
    play::PlayFixture::TearDown();
  }
  // The level played for steps with the sky before it, then drawn.
  std::vector<uint32_t> Shot(bool objects, int32_t steps, const std::string& name) {
    Options.SkyObjects = objects ? 1 : 0;
    Options.SkyGradient = 1;
    play::TLevelText level;
    level.Rows = OpenSky;
    TLevelEntry entry;
    EXPECT_EQ(ParseLevelSource(play::SourceOf(level), entry), "");
    CloseMap();
    Picture.Screen.FreeChildren();
    TMaster screen;
    auto* sky = screen.Add(new TSky());
    Session = std::make_unique<TLevelSession>(PictureHost, &entry);
    Map = &Session->Map();
    EXPECT_TRUE(Map->Loaded);
    InitView();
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
    return pixels;
  }
  uint32_t TopColor = 0;
};

TEST_F(SkyPictureGL, ThreeTimesOfDayWithAndWithoutScenery) {
  struct TCase {
    int32_t Steps;
    const char* Name;
  };
  // 03:02 the sun rising, 12:36 the sun high with the first stars, 20:36
  // the moon with the stars.
  const TCase cases[] = {{10, "0302"}, {2400, "1236"}, {4400, "2036"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<uint32_t> plain = Shot(false, c.Steps, std::string("plain-") + c.Name + ".png");
    const uint32_t plainTop = TopColor;
    const std::vector<uint32_t> living = Shot(true, c.Steps, std::string("living-") + c.Name + ".png");
    ASSERT_EQ(plain.size(), size_t(W) * H);
    ASSERT_EQ(living.size(), plain.size());
    auto at = [](const std::vector<uint32_t>& p, int x, int y) { return p[size_t(y) * W + size_t(x)]; };
    // The cells are the same pixels: the floor of Ice Wall exactly, the
    // Clouds above it but for the faint sky behind their soft strokes.
    int32_t differ = 0, cloudsDiffer = 0;
    for (int32_t y = 9 * 64 + 16; y < 11 * 64 - 16; ++y)
      for (int32_t x = 16; x < W - 16; ++x) {
        if (x % 64 < 16 || x % 64 >= 48 || y % 64 < 16 || y % 64 >= 48) continue;
        if (y >= 10 * 64)
          differ += at(plain, x, y) != at(living, x, y);
        else
          cloudsDiffer += !Near(at(plain, x, y), at(living, x, y), 24);
      }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(cloudsDiffer, 0);
    // Without scenery each row of the open sky is one colour, the top row
    // the day's colour at the top.
    for (int32_t y : {0, 100, 300})
      for (int32_t x = 500; x < W; x += 37) EXPECT_EQ(at(plain, x, y), at(plain, 1000, y)) << x << "," << y;
    EXPECT_TRUE(Near(at(plain, 1000, 0), plainTop, 2)) << std::hex << at(plain, 1000, 0) << " " << plainTop;
    // With scenery the sky shows something: sun, moon, stars, clouds, heron
    // or plane.
    int32_t scenery = 0;
    for (int32_t y = 0; y < 6 * 64; ++y)
      for (int32_t x = 0; x < W; ++x) scenery += at(plain, x, y) != at(living, x, y);
    EXPECT_GT(scenery, 2000);
  }
}

}  // namespace
