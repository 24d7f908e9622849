// End-to-end: a level in the real window. A game folder with one player on
// the tutorial; "Start game" from the main menu and "Play" on the level
// selection; the first tutorial level
// played by its solution through the automation hook, with a pause and the
// in-game menu on the way; the result on disk and the recorded key log
// replayed by the runner to the same win. Then a loss on a stand-alone
// level and the reduced menu. Screenshots stay in build/e2e/game/. The
// helpers are in GameScripts.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "E2EHelpers.h"
#include "GameScripts.h"

namespace {

TEST(GameE2E, TheFirstTutorialLevelWonFromTheMainMenuAndReplayed) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const fs::path dir = MakeGameFolder("game");
  WriteFile(dir / "Options.txt", Options1024);
  const std::string cln = ReadFile(dir / "Collections" / "Tutorial.cln");
  ASSERT_GE(cln.size(), 4u);
  int32_t levels = 0;
  std::memcpy(&levels, cln.data(), 4);
  ASSERT_GT(levels, 1);
  fs::create_directories(dir / "SavedData");
  WriteFile(dir / "SavedData" / "Game.dat", StoreImage("Tutorial.cln", levels));
  std::string keys;
  for (const auto& e : fs::directory_iterator(fs::path(WD_SOURCE_DIR) / "data/levels/Tutorial"))
    if (e.path().filename().string().rfind("01-", 0) == 0 && e.path().extension() == ".keys")
      keys = ReadFile(e.path());
  ASSERT_FALSE(keys.empty());

  std::string script =
      "30 key Space press\n"
      "110 key Space press\n"
      "260 key Space press\n"  // the main menu, "Start game" selected
      "300 key Enter press\n"  // the level selection, "Play" selected
      "330 key Enter press\n"  // the game screen opens ten frames later
      "370 screenshot objectives.png\n"
      "380 key P press\n"
      "390 screenshot pause.png\n"
      "395 key P press\n"
      "405 key Esc press\n"
      "415 screenshot menu-full.png\n"
      "420 key Esc press\n";  // "Continue"
  const int end = ScriptFromKeys(keys, 440, script);
  script += "470 screenshot running.png\n";
  // Won 42 steps after the Exit, recorded 120 steps later: 33 frames.
  script += std::to_string(end + 60) + " screenshot after.png\n";
  script += std::to_string(end + 70) + " key Q press\n";
  ASSERT_EQ(RunGame(dir, InFrameOrder(script)), 0) << ReadFile(dir / "stderr.txt");

  // The result, on disk: passed with its best score, the next level current.
  TPlayerRecord p;
  ASSERT_TRUE(ReadPlayer(ReadFile(dir / "SavedData" / "Game.dat"), p));
  ASSERT_EQ(int32_t(p.Levels.size()), levels);
  EXPECT_EQ(p.Levels[0].Status, 1);
  EXPECT_EQ(p.Levels[0].Attempts, 1);
  EXPECT_GT(p.Levels[0].BestScore, 0);
  EXPECT_EQ(p.TotalScore, p.Levels[0].BestScore);
  EXPECT_EQ(p.GamesPlayed, 1);
  EXPECT_EQ(p.CurrentLevel, 1);
  EXPECT_EQ(p.Levels[1].Status, 2);
  // Rated against the level's proof: no aid (a pause is none), and the
  // script's frames round the solution's steps up a little: "good" at
  // least.
  EXPECT_GE(p.Levels[0].Rating, 3);

  // The attempt's key log replays to the same win with the same score.
  ASSERT_TRUE(fs::exists(dir / "KeyArray.dat"));
  const std::string replay = RunIn(dir, (fs::path(WD_BINARY_DIR) / "tools/runner/runner").string() +
                                            " --replay KeyArray.dat --no-grid --expect won");
  EXPECT_NE(replay.find("outcome   won"), std::string::npos) << replay;
  std::smatch score;
  ASSERT_TRUE(std::regex_search(replay, score, std::regex("score +([0-9]+)"))) << replay;
  EXPECT_EQ(std::stoi(score[1]), p.Levels[0].BestScore) << replay;

  // Looked at: the objectives panel (light) near Nibbit, the pause darkens
  // the screen, the menu's light buttons in the centre.
  TImage objectives, pause, menu, running;
  ASSERT_TRUE(LoadPng(dir / "objectives.png", objectives));
  ASSERT_TRUE(LoadPng(dir / "pause.png", pause));
  ASSERT_TRUE(LoadPng(dir / "menu-full.png", menu));
  ASSERT_TRUE(LoadPng(dir / "running.png", running));
  EXPECT_LT(MeanLuma(pause), MeanLuma(objectives) - 20);
  EXPECT_LT(MeanLuma(menu), MeanLuma(objectives) - 20);
  EXPECT_TRUE(LoadPng(dir / "after.png", running));
  const std::string said = ReadFile(dir / "stderr.txt");
  EXPECT_EQ(said.find("rror"), std::string::npos) << said;
}

TEST(GameE2E, ALossOnAStandAloneLevelOffersTheReducedMenu) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const fs::path dir = MakeGameFolder("game-loss");
  WriteFile(dir / "Options.txt", std::string(Options1024) + "SeparateLevel        1\r\n");
  // Two Jawz in a small room: walking right into them costs all health.
  WriteFile(dir / "jaws.lvl",
            "name \"Jaws\"\nsize 10 x 5\nobjectives jawz\ndiamonds 1\njawz 2\nmap\n"
            "0000000000\n0@     J 0\n0      $X0\n0  J     0\n0000000000\nend\n");
  fs::create_directories(dir / "Levels");
  const std::string made = RunIn(dir, (fs::path(WD_BINARY_DIR) / "tools/levelc/levelc").string() +
                                          " level jaws.lvl Levels/Jaws.lev");
  ASSERT_TRUE(fs::exists(dir / "Levels" / "Jaws.lev")) << made;
  WriteFile(dir / "Levels" / "Last.txt", (dir / "Levels" / "Jaws.lev").string() + "\r\n");
  fs::create_directories(dir / "SavedData");
  WriteFile(dir / "SavedData" / "Game.dat", StoreImage("", 0));
  // Lost at step 169 of "R 300", recorded 120 steps later.
  ASSERT_EQ(RunGame(dir,
                    "20 key Right down\n"
                    "58 screenshot failed.png\n"
                    "80 key Right up\n"
                    "120 screenshot menu-reduced.png\n"
                    "125 key Esc press\n"  // "Restart" selected: nothing
                    "140 screenshot menu-reduced-esc.png\n"
                    "150 key Down press\n"
                    "155 key Down press\n"
                    "160 key Enter press\n"  // "Exit to menu"
                    "200 screenshot left.png\n"
                    "210 key Q press\n"),
            0)
      << ReadFile(dir / "stderr.txt");
  TImage reduced, afterEsc;
  ASSERT_TRUE(LoadPng(dir / "menu-reduced.png", reduced));
  ASSERT_TRUE(LoadPng(dir / "menu-reduced-esc.png", afterEsc));
  // The menu stays as it was after Escape.
  EXPECT_EQ(CountIn(reduced, 380, 250, 644, 520, Bright),
            CountIn(afterEsc, 380, 250, 644, 520, Bright));
  // Nothing was recorded: no player.
  EXPECT_EQ(ReadFile(dir / "SavedData" / "Game.dat").size(), 1052u);
}

}  // namespace
