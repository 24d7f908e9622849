// End-to-end: the Help screen from the main menu in the real window: the
// first page, the page scrolled to its middle with Down, back to the main
// menu with Escape. Screenshots stay in build/e2e/help/.
#include <gtest/gtest.h>

#include <string>

#include "E2EHelpers.h"

namespace {

bool Ink(uint32_t rgb) { return rgb == 0x65798Au; }
bool Dark(uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return r < 90 && g < 90 && b < 110;
}
bool Yellow(uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return r > 200 && g > 140 && b < 110;
}

int Count(const TImage& shot, int left, int top, int right, int bottom, bool (*kind)(uint32_t)) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) n += kind(shot.Pixel(x, y));
  return n;
}

TEST(HelpE2E, FromTheMainMenuScrolledToTheMiddleAndBack) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const fs::path dir = MakeGameFolder("help");
  WriteFile(dir / "Options.txt", "Windowed             1\r\n");
  // A first start: "New player" is selected; Help is the next button down.
  std::string script =
      "40 key Space press\n"
      "110 key Space press\n"
      "260 key Space press\n"
      "300 key Down press\n"
      "310 key Enter press\n"
      "360 screenshot top.png\n";
  int frame = 370;
  for (int i = 0; i < 8; ++i, frame += 25) script += std::to_string(frame) + " key Down press\n";
  script += std::to_string(frame + 30) + " screenshot middle.png\n";
  script += std::to_string(frame + 40) + " key Esc press\n";
  script += std::to_string(frame + 80) + " screenshot menu.png\n";
  script += std::to_string(frame + 90) + " quit\n";
  ASSERT_EQ(RunGame(dir, script), 0);

  TImage shot;
  const int L = 512 - 250;
  for (const char* name : {"top.png", "middle.png"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(LoadPng(dir / name, shot));
    ASSERT_EQ(shot.Width, 1024);
    // The page colour beside the column, the frames' ink and the texts in it.
    EXPECT_EQ(shot.Pixel(5, 5), 0xEEF1FFu);
    EXPECT_EQ(shot.Pixel(1018, 400), 0xEEF1FFu);
    EXPECT_GT(Count(shot, L, 0, L + 500, 768, Ink), 3000);
    EXPECT_GT(Count(shot, L + 100, 0, L + 490, 768, Dark), 2000);
  }
  // Scrolled by eight entries: the entry at the top is "BOMB" (after the
  // controls), whose frame's top border is the screen's first two rows.
  ASSERT_TRUE(LoadPng(dir / "middle.png", shot));
  EXPECT_TRUE(Ink(shot.Pixel(L + 250, 0)));
  EXPECT_TRUE(Ink(shot.Pixel(L + 250, 1)));
  // Escape: back on the main menu, "New player" highlighted.
  ASSERT_TRUE(LoadPng(dir / "menu.png", shot));
  const int panelLeft = (1024 - 267) / 2, panelTop = (768 - 390) / 2;
  EXPECT_GT(Count(shot, panelLeft + 20, panelTop + 143, panelLeft + 247, panelTop + 190, Yellow),
            300);

  const std::string said = ReadFile(dir / "stderr.txt");
  EXPECT_EQ(said.find("error"), std::string::npos) << said;
}

}  // namespace
