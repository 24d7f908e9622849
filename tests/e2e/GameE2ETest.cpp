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
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

// The solution of a shipped level, by its number in a collection's folder.
std::string SolutionKeys(const std::string& collection, const std::string& number) {
  for (const auto& e : fs::directory_iterator(fs::path(WD_SOURCE_DIR) / "data/levels" / collection))
    if (e.path().filename().string().rfind(number + "-", 0) == 0 && e.path().extension() == ".keys")
      return ReadFile(e.path());
  return "";
}

bool Yellowish(uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) > 200 && ((rgb >> 8) & 0xFF) > 150 && (rgb & 0xFF) < 120;
}
bool Navy(uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return b > r + 25 && b > g + 10 && b < 150;
}

TEST(GameE2E, TheCardAfterAWinLeadsOnToLevelTwoWithEnter) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const fs::path dir = MakeGameFolder("game-card");
  WriteFile(dir / "Options.txt", Options1024);
  const std::string cln = ReadFile(dir / "Collections" / "Tutorial.cln");
  ASSERT_GE(cln.size(), 4u);
  int32_t levels = 0;
  std::memcpy(&levels, cln.data(), 4);
  fs::create_directories(dir / "SavedData");
  WriteFile(dir / "SavedData" / "Game.dat", StoreImage("Tutorial.cln", levels));
  const std::string first = SolutionKeys("Tutorial", "01"), second = SolutionKeys("Tutorial", "02");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  std::string script =
      "30 key Space press\n110 key Space press\n260 key Space press\n"
      "300 key Enter press\n330 key Enter press\n"
      "372 screenshot controls.png\n";
  const int end = ScriptFromKeys(first, 380, script);
  // The card 33 frames after the win; Enter: the next level's screen ten
  // frames later, played by its solution.
  script += std::to_string(end + 60) + " screenshot card.png\n";
  script += std::to_string(end + 70) + " key Enter press\n";
  const int end2 = ScriptFromKeys(second, end + 100, script);
  script += std::to_string(end + 130) + " screenshot level2.png\n";
  script += std::to_string(end2 + 60) + " screenshot card2.png\n";
  script += std::to_string(end2 + 70) + " key Q press\n";
  ASSERT_EQ(RunGame(dir, InFrameOrder(script)), 0) << ReadFile(dir / "stderr.txt");

  // Both levels passed, one attempt each; the third offered next.
  TPlayerRecord p;
  ASSERT_TRUE(ReadPlayer(ReadFile(dir / "SavedData" / "Game.dat"), p));
  EXPECT_EQ(p.Levels[0].Status, 1);
  EXPECT_EQ(p.Levels[1].Status, 1);
  EXPECT_EQ(p.Levels[0].Attempts, 1);
  EXPECT_EQ(p.Levels[1].Attempts, 1);
  EXPECT_EQ(p.GamesPlayed, 2);
  EXPECT_EQ(p.CurrentLevel, 2);
  EXPECT_EQ(p.TotalScore, p.Levels[0].BestScore + p.Levels[1].BestScore);
  // The card: a navy panel in the middle, its yellow title and the yellow
  // caption of the preselected "Next level".
  TImage card;
  ASSERT_TRUE(LoadPng(dir / "card.png", card));
  EXPECT_GT(CountIn(card, 300, 180, 724, 520, Navy), 40000);
  EXPECT_GT(CountIn(card, 380, 185, 644, 225, Yellowish), 200) << "LEVEL COMPLETE";
  EXPECT_GT(CountIn(card, 400, 360, 624, 405, Yellowish), 200) << "Next level";
  // The controls card of the first lesson, above the panel band.
  TImage controls;
  ASSERT_TRUE(LoadPng(dir / "controls.png", controls));
  EXPECT_GT(CountIn(controls, 250, 560, 774, 700, Navy), 20000);
  const std::string said = ReadFile(dir / "stderr.txt");
  EXPECT_EQ(said.find("rror"), std::string::npos) << said;
}

// A game folder whose "Collections" holds the shipped collections and
// "Solo", one level that is won by crawling right.
fs::path FolderWithSolo(const std::string& name) {
  const fs::path dir = MakeGameFolder(name);
  fs::remove(dir / "Collections");
  fs::create_directories(dir / "Collections");
  for (const auto& e : fs::directory_iterator(fs::path(WD_GAME_DIR) / "Collections"))
    fs::create_symlink(e.path(), dir / "Collections" / e.path().filename());
  fs::create_directories(dir / "solo");
  WriteFile(dir / "solo" / "01-only.lvl",
            "name \"Only One\"\nsize 8 x 3\nobjectives diamonds\ndiamonds 1\nmap\n"
            "00000000\n0@ $$ X0\n00000000\nend\n");
  RunIn(dir, (fs::path(WD_BINARY_DIR) / "tools/levelc/levelc").string() +
                 " collection solo Collections/Solo.cln");
  return dir;
}

// The collection and the first level's status of the store's player, and
// the records of the side file as "<file>:<status of level 1>" each.
std::string StoredCollection(const fs::path& dir) {
  const std::string d = ReadFile(dir / "SavedData" / "Game.dat");
  if (d.size() < 1052 + 1103) return "";
  const char* b = d.data() + 1052 + 1058;
  return std::string(b + 1, size_t(uint8_t(b[0]))) + ":" + std::to_string(int(d[1052 + 1103]));
}
std::string SideRecords(const fs::path& dir) {
  const std::string d = ReadFile(dir / "SavedData" / "Collections.dat");
  if (d.size() < 12 || d.compare(0, 4, "WDCL") != 0) return "none";
  int32_t n = 0;
  std::memcpy(&n, d.data() + 8, 4);
  std::string out;
  size_t at = 12;
  for (int32_t i = 0; i < n && at + 66 <= d.size(); ++i) {
    const char* r = d.data() + at;
    int32_t levels = 0;
    std::memcpy(&levels, r + 62, 4);
    out += (out.empty() ? "" : " ") + std::string(r + 14, size_t(uint8_t(r[13]))) + ":" +
           (levels > 0 && at + 66 < d.size() ? std::to_string(int(r[66])) : "-");
    at += 66 + 96 * size_t(std::max(levels, 0));
  }
  return out;
}

TEST(GameE2E, AFinishedCollectionIsCelebratedAndThePlayerGoesOnWithAnother) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const fs::path dir = FolderWithSolo("game-solo");
  ASSERT_TRUE(fs::exists(dir / "Collections" / "Solo.cln"));
  WriteFile(dir / "Options.txt",
            "Windowed             1\r\nWidth                1920\r\nHeight               1080\r\n");
  fs::create_directories(dir / "SavedData");
  WriteFile(dir / "SavedData" / "Game.dat", StoreImage("Solo.cln", 1));
  // Run 1: the only level won; the celebration; Enter takes the tutorial.
  std::string script =
      "30 key Space press\n110 key Space press\n260 key Space press\n"
      "300 key Enter press\n330 key Enter press\n";
  const int end = ScriptFromKeys("R 140\n", 360, script);
  script += std::to_string(end + 60) + " screenshot celebration.png\n";
  script += std::to_string(end + 70) + " key Enter press\n";
  script += std::to_string(end + 110) + " screenshot tutorial.png\n";
  script += std::to_string(end + 120) + " key Q press\n";
  ASSERT_EQ(RunGame(dir, InFrameOrder(script)), 0) << ReadFile(dir / "stderr.txt");
  EXPECT_EQ(StoredCollection(dir), "Tutorial.cln:2") << "the tutorial, its first level current";
  EXPECT_EQ(SideRecords(dir), "Solo.cln:1") << "Solo kept, its level passed";
  TImage shot;
  ASSERT_TRUE(LoadPng(dir / "celebration.png", shot));
  ASSERT_EQ(shot.Width, 1920);
  EXPECT_GT(CountIn(shot, 740, 250, 1180, 800, Navy), 40000);

  // Run 2, a restart: both records are there. "Change" on the level
  // selection (Right three times: past "Skip" and "Demo"), the panel lists
  // Solo as finished; Down twice and Enter take it back.
  ASSERT_EQ(RunGame(dir,
                    "30 key Space press\n110 key Space press\n260 key Space press\n"
                    "300 key Enter press\n"
                    "330 key Right press\n337 key Right press\n344 key Right press\n"
                    "351 key Enter press\n"
                    "380 screenshot chooser.png\n"
                    "390 key Down press\n410 key Down press\n440 key Enter press\n"
                    "480 screenshot solo.png\n"
                    "490 key Q press\n"),
            0)
      << ReadFile(dir / "stderr.txt");
  EXPECT_EQ(StoredCollection(dir), "Solo.cln:1") << "Solo again, as he left it";
  EXPECT_EQ(SideRecords(dir), "Tutorial.cln:2") << "the tutorial kept";
  ASSERT_TRUE(LoadPng(dir / "chooser.png", shot));
  // The pale panel in the middle.
  EXPECT_GT(CountIn(shot, 760, 400, 1160, 680, Bright), 20000);
  const std::string said = ReadFile(dir / "stderr.txt");
  EXPECT_EQ(said.find("rror"), std::string::npos) << said;
}

// Nibbit's offset from the centre of the view, measured on screenshots of
// a long walk and the stop after it, at the game's usual pace (speed level
// 4: 56 steps a second, a cell in 18 of them). He starts in the middle of
// a long corridor with the view centred on him; the offsets, pixels at 64
// a cell, go to build/e2e/camera/offsets.txt.
TEST(GameE2E, NibbitRunsAheadOfTheViewAndItCatchesUpAfterHeStops) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const fs::path dir = MakeGameFolder("camera");
  WriteFile(dir / "Options.txt",
            std::string(Options1024) + "SeparateLevel        1\r\nSkyObjects           0\r\n");
  std::string rows = "000000000000000000000000000000000000000000000000000000000000\n";
  std::string floor = rows;
  for (int y = 1; y < 8; ++y) rows += "0" + std::string(58, ' ') + "0\n";
  rows[size_t(4 * 61 + 10)] = '@';
  WriteFile(dir / "walk.lvl", "name \"Walk\"\nsize 60 x 9\nmap\n" + rows + floor + "end\n");
  fs::create_directories(dir / "Levels");
  RunIn(dir, (fs::path(WD_BINARY_DIR) / "tools/levelc/levelc").string() +
                 " level walk.lvl Levels/Walk.lev");
  WriteFile(dir / "Levels" / "Last.txt", (dir / "Levels" / "Walk.lev").string() + "\r\n");
  // Walk from frame 60 to 460 (about 20 cells), then stand for 360 frames.
  constexpr int Start = 60, Stop = 460, End = 820, Every = 20;
  std::string script =
      std::to_string(Start) + " key Right down\n" + std::to_string(Stop) + " key Right up\n";
  for (int f = Start - 10; f <= End; f += Every)
    script += std::to_string(f) + " screenshot shot-" + std::to_string(f) + ".png\n";
  script += std::to_string(End + 10) + " key Q press\n";
  ASSERT_EQ(RunGame(dir, InFrameOrder(script)), 0) << ReadFile(dir / "stderr.txt");

  // Nibbit is the only green on the screen (no scenery in the sky).
  auto centreOf = [](const TImage& shot) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < 704; ++y)
      for (int x = 0; x < shot.Width; ++x) {
        const uint32_t p = shot.Pixel(x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (g > r + 50 && g > b + 50) sum += x, ++n;
      }
    return n > 50 ? sum / n : -1.0;
  };
  TImage shot;
  ASSERT_TRUE(LoadPng(dir / ("shot-" + std::to_string(Start - 10) + ".png"), shot));
  const double still = centreOf(shot);  // centred on him at the start
  ASSERT_GT(still, 0);
  std::string table = "frame  steps-from-stop  offset-px\n";
  double last = 0;
  int walkingShots = 0;
  for (int f = Start - 10; f <= End; f += Every) {
    ASSERT_TRUE(LoadPng(dir / ("shot-" + std::to_string(f) + ".png"), shot)) << f;
    const double c = centreOf(shot);
    ASSERT_GT(c, 0) << "Nibbit seen at frame " << f;
    const double offset = c - still;
    table += std::to_string(f) + "  " + std::to_string((f - Stop) * 56 / 60) + "  " +
             std::to_string(int(std::lround(offset))) + "\n";
    // At full pace (the second half of the walk): 2 to 2.6 cells ahead.
    if (f > (Start + Stop) / 2 && f < Stop) {
      EXPECT_GT(offset, 2 * 64 - 8) << f;
      EXPECT_LT(offset, 2.6 * 64 + 8) << f;
      ++walkingShots;
    }
    last = offset;
  }
  WriteFile(dir / "offsets.txt", table);
  EXPECT_GE(walkingShots, 8);
  // Standing, the view arrives on him (within the sprite's own few pixels).
  EXPECT_LT(std::fabs(last), 4) << table;
}

}  // namespace
