// End-to-end runs of Wormdrift: start, draw, keys, screenshot, quit, log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "E2EHelpers.h"

TEST(Wormdrift, StartsDrawsTakesAScreenshotAndQuitsOnQ) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const fs::path dir = MakeGameFolder("start");
  WriteFile(dir / "Options.txt",
            "Windowed             1\r\nWidth                800\r\nHeight               600\r\n");
  ASSERT_EQ(RunGame(dir,
                    "30 screenshot shot.png\n"
                    "31 key Q press\n"
                    "600 screenshot never.png\n"),
            0);
  TImage shot;
  ASSERT_TRUE(LoadPng(dir / "shot.png", shot));
  // The settings' size, not the default 1024 x 768.
  EXPECT_EQ(shot.Width, 800);
  EXPECT_EQ(shot.Height, 600);
  // The first screen, the splash: the developer's logo (the green worm)
  // on the background colour of "Wormdrift.ini" (E8F2FF).
  auto channels = [](uint32_t rgb, int& r, int& g, int& b) {
    r = (rgb >> 16) & 0xFF;
    g = (rgb >> 8) & 0xFF;
    b = rgb & 0xFF;
  };
  EXPECT_EQ(shot.Pixel(400, 2), 0xE8F2FFu) << std::hex << shot.Pixel(400, 2);
  EXPECT_EQ(shot.Pixel(700, 590), 0xE8F2FFu) << std::hex << shot.Pixel(700, 590);
  int r = 0, g = 0, b = 0;
  channels(shot.Pixel(262, 300), r, g, b);
  EXPECT_TRUE(g > r + 40 && g > b + 40) << std::hex << shot.Pixel(262, 300);
  // Q closed the game at the end of that frame's steps, long before frame 600.
  EXPECT_FALSE(fs::exists(dir / "never.png"));

  const std::string log = ReadFile(dir / "Error.log");
  const char* const order[] = {
      "****************************************************************\r\n",
      "****-----------------------Options.txt----------------------****\r\n",
      "Width                800\r\n",
      "TD3DApplication.Create_: ----->>start",
      "TD3DApplication.Create_: Interface creation succeeded",
      "//----------- START Adapter information -----------//",
      "####  Display modes:",
      "####  D3D Caps:",
      "//------------- END Adapter information -----------//",
      "TD3DApplication.Create_: Build device list succeeded",
      "TD3DApplication.Create_: CreateWindow succeeded",
      "TD3DApplication.Create_: Save window properties succeeded",
      "TD3DApplication.Initialize3DEnvironment: ----->>start",
      "TD3DApplication.Initialize3DEnvironment: InitDeviceObjects succeeded",
      "TD3DApplication.Initialize3DEnvironment: RestoreDeviceObjects succeeded",
      "TD3DApplication.Initialize3DEnvironment: DeviceStats=\"\"",
      "TD3DApplication.Initialize3DEnvironment: <<-----end",
      "TD3DApplication.Create_: Initialize3DEnvironment succeeded",
      "TD3DApplication.Create_: OneTimeSceneInit succeeded",
      "TD3DApplication.Create_: <<-----end\r\n\r\n",
  };
  size_t at = 0;
  for (const char* line : order) {
    const size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log;
    at = found + 1;
  }
}

TEST(Wormdrift, TogglesFullScreenAndBackWithCtrlEnter) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const fs::path dir = MakeGameFolder("fullscreen");
  WriteFile(dir / "Options.txt", "Windowed             1\r\n");
  ASSERT_EQ(RunGame(dir,
                    "10 key Ctrl down\n"
                    "11 key Enter press\n"
                    "13 key Ctrl up\n"
                    "20 screenshot full.png\n"
                    "25 key Ctrl down\n"
                    "26 key Enter press\n"
                    "28 key Ctrl up\n"
                    "35 screenshot back.png\n"
                    "36 key Grave press\n"
                    "100 screenshot stats.png\n"
                    "101 key Q press\n"),
            0);
  // The back buffer keeps the settings' size in both modes.
  for (const char* name : {"full.png", "back.png"}) {
    TImage shot;
    ASSERT_TRUE(LoadPng(dir / name, shot)) << name;
    EXPECT_EQ(shot.Width, 1024) << name;
    EXPECT_EQ(shot.Height, 768) << name;
  }
  // Grave (VK_OEM_3) brought up the statistics line: a long dark text on the bottom
  // edge (an empty label would show a lone "?").
  TImage stats;
  ASSERT_TRUE(LoadPng(dir / "stats.png", stats));
  int dark = 0;
  for (int y = stats.Height - 30; y < stats.Height; ++y)
    for (int x = 0; x < stats.Width; ++x) dark += (stats.Pixel(x, y) & 0xFF) < 80 ? 1 : 0;
  EXPECT_GT(dark, 800);
  // No frame error was shown on the way.
  const std::string said = ReadFile(dir / "stderr.txt");
  EXPECT_EQ(said.find("Could not reset"), std::string::npos) << said;
}

TEST(Wormdrift, FirstStartOpensTheOptionsToolAndEnds) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const fs::path dir = MakeGameFolder("firststart");
  setenv("WORMDRIFT_OPTIONS_SCREENSHOT", (dir / "options.png").c_str(), 1);
  const int rc = RunGame(dir, "1 quit\n");
  unsetenv("WORMDRIFT_OPTIONS_SCREENSHOT");
  EXPECT_EQ(rc, 0);
  // The game ended before writing anything; the tool shows its dialog.
  EXPECT_FALSE(fs::exists(dir / "Error.log"));
  // The tool runs on by itself; its picture is complete once it decodes.
  TImage shot;
  bool loaded = false;
  for (int i = 0; i < 200 && !loaded; ++i) {
    usleep(50000);
    loaded = fs::exists(dir / "options.png") && LoadPng(dir / "options.png", shot);
  }
  ASSERT_TRUE(loaded);
  EXPECT_GT(shot.Width, 300);
}
