// The game window: where the back buffer is shown inside it and how mouse
// positions map back into back-buffer pixels.
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL2/SDL.h>

#include "ScopedEnv.h"
#include "platform/Window.h"

namespace {

TEST(PresentRect, KeepsTheAspectWithBlackBars) {
  struct Case {
    int32_t WinW, WinH, BackW, BackH;
    TWindowRect Expected;
  } const cases[] = {
      {1024, 768, 1024, 768, {0, 0, 1024, 768}},      // same size
      {2048, 1536, 1024, 768, {0, 0, 2048, 1536}},    // HiDPI, exact double
      {1920, 1080, 1024, 768, {240, 0, 1680, 1080}},  // wide desktop: bars left and right
      {800, 800, 800, 600, {0, 100, 800, 700}},       // tall window: bars above and below
      {0, 600, 800, 600, {0, 0, 0, 0}},               // minimised
  };
  for (const Case& c : cases) {
    const TWindowRect r = PresentRect(c.WinW, c.WinH, c.BackW, c.BackH);
    EXPECT_EQ(r.Left, c.Expected.Left) << c.WinW << "x" << c.WinH;
    EXPECT_EQ(r.Top, c.Expected.Top) << c.WinW << "x" << c.WinH;
    EXPECT_EQ(r.Right, c.Expected.Right) << c.WinW << "x" << c.WinH;
    EXPECT_EQ(r.Bottom, c.Expected.Bottom) << c.WinW << "x" << c.WinH;
  }
}

TEST(MapClientToBackBuffer, WindowPixelsToBackBufferPixels) {
  struct Case {
    int32_t WinW, WinH, BackW, BackH, X, Y, BackX, BackY;
  } const cases[] = {
      {1024, 768, 1024, 768, 0, 0, 0, 0},
      {1024, 768, 1024, 768, 1023, 767, 1023, 767},
      {2048, 1536, 1024, 768, 1001, 501, 500, 250},  // doubled: halves, rounded down
      {1920, 1080, 1024, 768, 240, 0, 0, 0},         // the picture's top-left corner
      {1920, 1080, 1024, 768, 960, 540, 512, 384},   // the centre
      {1920, 1080, 1024, 768, 1679, 1079, 1023, 767},
      {1920, 1080, 1024, 768, 100, 540, 0, 384},   // on the left bar: the edge pixel
      {1920, 1080, 1024, 768, 1900, -5, 1023, 0},  // outside: clamped
      {800, 800, 800, 600, 400, 99, 400, 0},
      {800, 800, 800, 600, 400, 700, 400, 599},
  };
  for (const Case& c : cases) {
    int32_t x = -1, y = -1;
    MapClientToBackBuffer(c.WinW, c.WinH, c.BackW, c.BackH, c.X, c.Y, x, y);
    EXPECT_EQ(x, c.BackX) << c.WinW << "x" << c.WinH << " at " << c.X << "," << c.Y;
    EXPECT_EQ(y, c.BackY) << c.WinW << "x" << c.WinH << " at " << c.X << "," << c.Y;
  }
}

TEST(PlatformWindow, BadSizesFailWithAReason) {
  EXPECT_EQ(CreatePlatformWindow("x", 0, 0, 0, 100, true), nullptr);
  EXPECT_FALSE(PlatformWindowError().empty());
  EXPECT_EQ(CreatePlatformWindow("x", 0, 0, 100, 1000000, true), nullptr);
  // Calls on no window do nothing.
  SetPlatformWindowTitle(nullptr, "y");
  EXPECT_FALSE(SetPlatformWindowFullscreen(nullptr, true));
  EXPECT_EQ(GetPlatformClientRect(nullptr).Width(), 0);
  EXPECT_EQ(PlatformWindowFromId(12345), nullptr);
}

TEST(PlatformWindow, ClientAreaLookupAndMapping) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
  TPlatformWindow* w = CreatePlatformWindow("window test", 10, 10, 320, 240, true);
  ASSERT_NE(w, nullptr) << PlatformWindowError();
  const TWindowRect client = GetPlatformClientRect(w);
  EXPECT_EQ(client.Width(), 320);
  EXPECT_EQ(client.Height(), 240);
  ASSERT_NE(PlatformWindowSdl(w), nullptr);
  int32_t x = 0, y = 0;
  // A back buffer of twice the size: window pixels double.
  MapWindowToBackBuffer(w, 640, 480, 100, 50, x, y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 100);
  DestroyPlatformWindow(w);
}

}  // namespace

// A display that does not answer is not swapped for another video driver:
// SDL's fallback would be its invisible offscreen driver, a game nobody
// sees.
TEST(PlatformWindow, AnUnreachableDisplayGivesNoWindowRatherThanAnInvisibleOne) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a test before left SDL's video running";
  TScopedEnv display("DISPLAY", ":7777"), wayland("WAYLAND_DISPLAY", nullptr),
      driver("SDL_VIDEODRIVER", nullptr);
  int32_t w = -1, h = -1;
  GetDesktopSize(w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  TPlatformWindow* window = CreatePlatformWindow("unseen", 0, 0, 320, 200, true);
  EXPECT_EQ(window, nullptr);
  EXPECT_NE(PlatformWindowError().find("SDL video"), std::string::npos) << PlatformWindowError();
  if (window) DestroyPlatformWindow(window);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}
