// End-to-end: the way a player first meets the game, in the real window at
// two sizes. The splash skipped with keys phase by phase, the main menu,
// hover and click on "About", back with a key, Escape ending the program.
// Screenshots stay in build/e2e/menus/<width>/.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "E2EHelpers.h"

namespace {

struct TBox {
  int Left, Top, Right, Bottom;  // right and bottom exclusive
};

bool Yellow(uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return r > 200 && g > 140 && b < 110;
}
bool Dark(uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return r < 90 && g < 90 && b < 110;
}
bool Green(uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return g > r + 40 && g > b + 40;
}

// Pixels of a kind in a box, and the horizontal centre of their extent.
int Count(const TImage& shot, const TBox& box, bool (*kind)(uint32_t), double* centreX = nullptr) {
  int n = 0, lo = box.Right, hi = box.Left - 1;
  for (int y = box.Top; y < box.Bottom; ++y)
    for (int x = box.Left; x < box.Right; ++x)
      if (kind(shot.Pixel(x, y))) {
        ++n;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  if (centreX) *centreX = (lo + hi + 1) / 2.0;
  return n;
}

class MenusE2E : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(MenusE2E, SplashMainMenuAboutAndEscape) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const auto [w, h] = GetParam();
  const fs::path dir = MakeGameFolder("menus/" + std::to_string(w));
  WriteFile(dir / "Options.txt", "Windowed             1\r\nWidth                " +
                                     std::to_string(w) + "\r\nHeight               " +
                                     std::to_string(h) + "\r\n");
  // The main menu's panel is centred; buttons at x 20, 227 x 47, "New
  // player" at y 143, "About" at y 260 on it.
  const int panelLeft = (w - 267) / 2, panelTop = (h - 390) / 2;
  const TBox newPlayer{panelLeft + 20, panelTop + 143, panelLeft + 247, panelTop + 190};
  const TBox about{panelLeft + 20, panelTop + 260, panelLeft + 247, panelTop + 307};
  const int aboutX = (about.Left + about.Right) / 2, aboutY = (about.Top + about.Bottom) / 2;
  const std::string at = std::to_string(aboutX) + " " + std::to_string(aboutY);
  ASSERT_EQ(RunGame(dir,
                    "30 screenshot splash0.png\n"
                    "40 key Space press\n"  // the cross-fade to the publisher
                    "100 screenshot splash1.png\n"
                    "110 key Space press\n"  // one publisher: on to the prompt
                    "250 screenshot splash3.png\n"
                    "260 key Space press\n"  // the main menu
                    "300 screenshot menu.png\n"
                    "310 mouse move " +
                        at +
                        "\n"
                        "320 screenshot hover.png\n"
                        "330 mouse ldown " +
                        at +
                        "\n"
                        "332 mouse lup " +
                        at +
                        "\n"
                        "380 screenshot about.png\n"
                        "390 key Space press\n"  // back to the main menu
                        "430 screenshot back.png\n"
                        "440 key Esc press\n"
                        "520 screenshot never.png\n"),
            0);
  EXPECT_FALSE(fs::exists(dir / "never.png")) << "Escape did not end the program";

  TImage shot;
  // Phase 0: the developer's logo on its background colour.
  ASSERT_TRUE(LoadPng(dir / "splash0.png", shot));
  EXPECT_EQ(shot.Width, w);
  EXPECT_EQ(shot.Height, h);
  EXPECT_EQ(shot.Pixel(5, 5), 0xE8F2FFu);
  EXPECT_GT(Count(shot, {w / 2 - 256, h / 2 - 200, w / 2 + 256, h / 2 + 100}, Green), 2000);
  // Phase 1: fading towards the publisher's colour (FFF6E0).
  ASSERT_TRUE(LoadPng(dir / "splash1.png", shot));
  const uint32_t mid = shot.Pixel(5, 5);
  EXPECT_NE(mid, 0xE8F2FFu);
  EXPECT_NE(mid, 0xFFF6E0u);
  // Phase 3: the publisher's logo and the prompt, fully faded in.
  ASSERT_TRUE(LoadPng(dir / "splash3.png", shot));
  EXPECT_EQ(shot.Pixel(5, 5), 0xFFF6E0u);
  EXPECT_GT(Count(shot, {0, h / 2 + 60, w, h}, Dark), 300);

  // The main menu on a first start: "New player" selected (yellow), the
  // game's name above the panel.
  ASSERT_TRUE(LoadPng(dir / "menu.png", shot));
  double centre = 0;
  EXPECT_GT(Count(shot, newPlayer, Yellow, &centre), 300);
  EXPECT_NEAR(centre, (newPlayer.Left + newPlayer.Right) / 2.0, 3);
  EXPECT_EQ(Count(shot, about, Yellow), 0);
  EXPECT_GT(Count(shot, {panelLeft, panelTop - 50, panelLeft + 267, panelTop - 10}, Dark), 100);
  // Hovering "About" selects it; the caption stays centred on its button.
  ASSERT_TRUE(LoadPng(dir / "hover.png", shot));
  EXPECT_GT(Count(shot, about, Yellow, &centre), 150);
  EXPECT_NEAR(centre, aboutX, 3);
  EXPECT_EQ(Count(shot, newPlayer, Yellow), 0);

  // About: the credits in the lower right, nothing in the lower left; the
  // logo in the top left from 600 pixels up.
  ASSERT_TRUE(LoadPng(dir / "about.png", shot));
  EXPECT_GT(Count(shot, {w - 532, h - 300, w - 16, h - 10}, Dark), 2000);
  EXPECT_EQ(Count(shot, {0, h / 2, w - 560, h}, Dark), 0);
  EXPECT_GT(Count(shot, {32, 32, 544, 224}, Green), 2000);

  // Back on the main menu, which starts again on "New player".
  ASSERT_TRUE(LoadPng(dir / "back.png", shot));
  EXPECT_GT(Count(shot, newPlayer, Yellow), 300);

  const std::string said = ReadFile(dir / "stderr.txt");
  EXPECT_EQ(said.find("error"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenusE2E,
                         ::testing::Values(std::make_pair(1024, 768), std::make_pair(800, 600)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" +
                                  std::to_string(info.param.second);
                         });

}  // namespace
