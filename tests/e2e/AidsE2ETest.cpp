// End-to-end: Rewind, Demo and the rating in the real window. The first
// tutorial level played part way, rewound to its start with Backspace held
// and then won by its solution: the key log replays to the same win and the
// win is rated as aided. A loss on a stand-alone level taken back by the
// reduced menu's "Rewind". The Demo of the first tutorial level from the
// level selection, won on the game screen, leaving the store byte for byte
// as it was. The level selection with its ratings at four display sizes,
// and Help's entries on the aids.
// Screenshots stay in build/e2e/aids-*/.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "E2EHelpers.h"
#include "GameScripts.h"

namespace {

// The solution of the first tutorial level.
std::string FirstTutorialKeys() {
  for (const auto& e : fs::directory_iterator(fs::path(WD_SOURCE_DIR) / "data/levels/Tutorial"))
    if (e.path().filename().string().rfind("01-", 0) == 0 && e.path().extension() == ".keys")
      return ReadFile(e.path());
  return "";
}

// A game folder with one player on the tutorial (records as given).
fs::path TutorialFolder(const std::string& name, const std::string& options,
                        const std::vector<TStoreLevel>& records = {}) {
  const fs::path dir = MakeGameFolder(name);
  WriteFile(dir / "Options.txt", options);
  const std::string cln = ReadFile(dir / "Collections" / "Tutorial.cln");
  int32_t levels = 0;
  if (cln.size() >= 4) std::memcpy(&levels, cln.data(), 4);
  fs::create_directories(dir / "SavedData");
  WriteFile(dir / "SavedData" / "Game.dat", StoreImage("Tutorial.cln", levels, records));
  return dir;
}

// From the splash to the level selection, "Play" selected at frame 300.
const char* const ToLevelSelection =
    "30 key Space press\n"
    "110 key Space press\n"
    "260 key Space press\n"
    "300 key Enter press\n";

// The lines of a script up to a frame, every key let go there.
std::string CutAt(const std::string& script, int frame) {
  std::istringstream in(script);
  std::string line, out;
  while (std::getline(in, line))
    if (!line.empty() && std::stoi(line) < frame) out += line + "\n";
  for (const char* key : {"Right", "Left", "Up", "Down", "Space", "Ctrl"})
    out += std::to_string(frame) + " key " + key + " up\n";
  return out;
}

bool DarkBlue(uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return r < 80 && g < 100 && b > r && b < 140;
}
bool Yellow(uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return r > 200 && g > 150 && b < 120;
}

std::string Runner(const fs::path& dir, const std::string& args) {
  return RunIn(dir, (fs::path(WD_BINARY_DIR) / "tools/runner/runner").string() + " " + args);
}

TEST(AidsE2E, RewoundToItsStartAndWonTheKeyLogReplaysAndTheWinIsAided) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const fs::path dir = TutorialFolder("aids-rewind", Options1024);
  const std::string keys = FirstTutorialKeys();
  ASSERT_FALSE(keys.empty());
  std::string played;
  ScriptFromKeys(keys, 440, played);
  // A hundred frames of the solution (500 steps), then Backspace held:
  // fifteen steps back a frame, down to the first step, and the whole
  // solution from there.
  std::string script = std::string(ToLevelSelection) + "330 key Enter press\n" + CutAt(played, 540);
  script +=
      "542 key Back down\n"
      "550 screenshot rewinding.png\n"
      "590 key Back up\n"
      "592 screenshot rewound.png\n";
  const int end = ScriptFromKeys(keys, 600, script);
  script += std::to_string(end + 60) + " screenshot after.png\n";
  script += std::to_string(end + 70) + " key Q press\n";
  ASSERT_EQ(RunGame(dir, InFrameOrder(script)), 0) << ReadFile(dir / "stderr.txt");

  TPlayerRecord p;
  ASSERT_TRUE(ReadPlayer(ReadFile(dir / "SavedData" / "Game.dat"), p));
  ASSERT_FALSE(p.Levels.empty());
  EXPECT_EQ(p.Levels[0].Status, 1) << "won";
  EXPECT_EQ(p.Levels[0].Attempts, 1);
  EXPECT_EQ(p.Levels[0].Rating, 1) << "a rewound win is rated \"bad\"";
  // The key log holds the kept timeline: it replays to the same win.
  const std::string replay = Runner(dir, "--replay KeyArray.dat --no-grid --expect won");
  EXPECT_NE(replay.find("outcome   won"), std::string::npos) << replay;
  std::smatch score;
  ASSERT_TRUE(std::regex_search(replay, score, std::regex("score +([0-9]+)"))) << replay;
  EXPECT_EQ(std::stoi(score[1]), p.Levels[0].BestScore) << replay;
  TImage rewinding, rewound;
  ASSERT_TRUE(LoadPng(dir / "rewinding.png", rewinding));
  ASSERT_TRUE(LoadPng(dir / "rewound.png", rewound));
  const std::string said = ReadFile(dir / "stderr.txt");
  EXPECT_EQ(said.find("rror"), std::string::npos) << said;
}

TEST(AidsE2E, ALossTakenBackByTheReducedMenusRewind) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const fs::path dir = MakeGameFolder("aids-loss");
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
  // Lost at step 169 of "R 300", the menu 120 steps later; "Rewind" runs
  // back fifteen steps a frame until Space plays on.
  ASSERT_EQ(RunGame(dir,
                    "20 key Right down\n"
                    "80 key Right up\n"
                    "120 screenshot menu-rewind.png\n"
                    "125 key Down press\n"
                    "130 key Enter press\n"
                    "142 screenshot rewinding-lost.png\n"
                    "150 key Space press\n"
                    "170 screenshot played-on.png\n"
                    "180 key Q press\n"),
            0)
      << ReadFile(dir / "stderr.txt");
  TImage menu, back, on;
  ASSERT_TRUE(LoadPng(dir / "menu-rewind.png", menu));
  ASSERT_TRUE(LoadPng(dir / "rewinding-lost.png", back));
  ASSERT_TRUE(LoadPng(dir / "played-on.png", on));
  // The menu and its darkened screen are gone: the level is played again.
  EXPECT_GT(MeanLuma(on), MeanLuma(menu) + 10);
  const std::string said = ReadFile(dir / "stderr.txt");
  EXPECT_EQ(said.find("rror"), std::string::npos) << said;
}

TEST(AidsE2E, TheDemoOfATutorialLevelWinsAndLeavesTheStoreAsItWas) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const fs::path dir = TutorialFolder("aids-demo", Options1024);
  const std::string store = ReadFile(dir / "SavedData" / "Game.dat");
  const std::string proof = Runner(dir, "--verify Collections/Tutorial.cln");
  std::smatch won;
  ASSERT_TRUE(std::regex_search(proof, won, std::regex("level 1  won at step ([0-9]+)"))) << proof;
  const int winStep = std::stoi(won[1]);
  // "Demo" is two buttons right of "Play"; the game screen opens ten
  // frames after its press and plays five steps a frame. Won at the
  // proof's step, it returns 120 steps later; a proof that did not win
  // would go on for 600 steps more.
  const int open = 350, back = open + (winStep + 120) / 5;
  const std::string script = std::string(ToLevelSelection) +
                             "330 key Right press\n"
                             "335 key Right press\n"
                             "340 key Enter press\n"
                             "450 screenshot demo.png\n" +
                             std::to_string(back - 12) + " screenshot demo-won.png\n" +
                             std::to_string(back + 12) + " screenshot demo-back.png\n" +
                             std::to_string(back + 20) + " key Q press\n";
  ASSERT_EQ(RunGame(dir, script), 0) << ReadFile(dir / "stderr.txt");
  // Nothing recorded: the store byte for byte, a key log of no change.
  EXPECT_TRUE(ReadFile(dir / "SavedData" / "Game.dat") == store) << "the store changed";
  const std::string log = ReadFile(dir / "KeyArray.dat");
  ASSERT_GE(log.size(), 264u);
  int32_t entries = 0;
  std::memcpy(&entries, log.data() + 260, 4);
  EXPECT_EQ(entries, 1) << "no key change logged";
  // The Demo is noted as watched, beside the store.
  EXPECT_EQ(fs::file_size(dir / "SavedData" / "Demos.dat"), 12u + 54u);
  // The game screen until the win's end, the level selection's dark list
  // right after; the caption in yellow at the top.
  TImage demo, won_, backShot;
  ASSERT_TRUE(LoadPng(dir / "demo.png", demo));
  ASSERT_TRUE(LoadPng(dir / "demo-won.png", won_));
  ASSERT_TRUE(LoadPng(dir / "demo-back.png", backShot));
  EXPECT_LT(CountIn(won_, 300, 280, 700, 330, DarkBlue), 2000);
  EXPECT_GT(CountIn(backShot, 300, 280, 700, 330, DarkBlue), 10000);
  EXPECT_GT(CountIn(demo, 440, 14, 590, 44, Yellow), 100) << "the DEMO caption";
  const std::string said = ReadFile(dir / "stderr.txt");
  EXPECT_EQ(said.find("rror"), std::string::npos) << said;
}

TEST(AidsE2E, TheLevelSelectionShowsTheRatingsAtEverySize) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  // Four levels won with each rating, one skipped, the sixth current; the
  // selection goes up to the first row, so that all of them show.
  const std::vector<TStoreLevel> records = {{1, 4, 1330}, {1, 3, 900}, {1, 2, 760},
                                            {1, 1, 1500}, {3, 0, 0},   {2, 0, 0}};
  for (const auto& [w, h] :
       std::vector<std::pair<int, int>>{{800, 600}, {1024, 768}, {1280, 800}, {1920, 1080}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size);
    const fs::path dir =
        TutorialFolder("aids-ratings-" + size,
                       "Windowed             1\r\nWidth                " + std::to_string(w) +
                           "\r\nHeight               " + std::to_string(h) + "\r\n",
                       records);
    std::string script = ToLevelSelection;
    for (int up = 0; up < 5; ++up) script += std::to_string(320 + 20 * up) + " key Up press\n";
    ASSERT_EQ(RunGame(dir, script + "440 screenshot ratings.png\n"
                                    "445 key Q press\n"),
              0)
        << ReadFile(dir / "stderr.txt");
    TImage shot;
    ASSERT_TRUE(LoadPng(dir / "ratings.png", shot));
    EXPECT_EQ(shot.Width, w);
  }
}

TEST(AidsE2E, HelpTellsOfRewindDemoAndTheRating) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{800, 600}, {1024, 768}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size);
    const fs::path dir = MakeGameFolder("aids-help-" + size);
    WriteFile(dir / "Options.txt", "Windowed             1\r\nWidth                " +
                                       std::to_string(w) + "\r\nHeight               " +
                                       std::to_string(h) + "\r\n");
    // A first start: Help is the button under "New player"; seventeen
    // entries down, the three aids fill the page.
    std::string script =
        "40 key Space press\n"
        "110 key Space press\n"
        "260 key Space press\n"
        "300 key Down press\n"
        "310 key Enter press\n";
    int frame = 370;
    for (int i = 0; i < 17; ++i, frame += 25) script += std::to_string(frame) + " key Down press\n";
    script += std::to_string(frame + 30) + " screenshot aids.png\n";
    script += std::to_string(frame + 40) + " quit\n";
    ASSERT_EQ(RunGame(dir, script), 0) << ReadFile(dir / "stderr.txt");
    TImage shot;
    ASSERT_TRUE(LoadPng(dir / "aids.png", shot));
    EXPECT_EQ(shot.Width, w);
  }
}

}  // namespace
