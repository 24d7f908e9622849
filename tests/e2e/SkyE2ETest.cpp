// End-to-end: the living sky behind a level in the real window, and Help
// opened with F1 from that level and closed again. A stand-alone level of
// one screen (open sky over a floor of Ice Wall) played at speed level 8,
// once with the sky's scenery and once without: at three times of day the
// cells are the same pixels and only the sky differs. F1 hides the level
// under Help; Escape brings it back with Nibbit where he was and the clock
// still running. Screenshots stay in build/e2e/sky/.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "E2EHelpers.h"

namespace {

constexpr int W = 1024, H = 768;

// "SavedData\Game.dat" without players, the settings at speed level 8 (300
// steps a second: five steps a frame of the scripted clock).
std::string FastStore() {
  std::string d;
  auto put = [&d](const void* p, size_t n) { d.append(static_cast<const char*>(p), n); };
  const int32_t version = 1, zero = 0;
  const float sound = 0.5f, music = 0.5f, zoom = 1.0f, speed = 1.0f;
  put(&version, 4);
  put(&zero, 4);
  for (float f : {sound, music, zoom, speed}) put(&f, 4);
  d.append(1024, '\0');
  put(&zero, 4);
  return d;
}

std::string RunIn(const fs::path& dir, const std::string& command) {
  std::string out;
  if (FILE* p = popen(("cd '" + dir.string() + "' && " + command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// A game folder that starts straight into the open-sky level.
fs::path SkyFolder(const std::string& name, bool objects) {
  const fs::path dir = MakeGameFolder("sky/" + name);
  WriteFile(dir / "Options.txt",
            std::string("Windowed             1\r\nSeparateLevel        1\r\n") +
                "SkyGradient          1\r\nSkyObjects           " + (objects ? "1" : "0") + "\r\n");
  WriteFile(dir / "open.lvl",
            "name \"Open sky\"\nsize 16 x 11\nmap\n\n\n\n\n\n\n......\n......\n"
            "..@...    $   X\n................\n0000000000000000\nend\n");
  fs::create_directories(dir / "Levels");
  RunIn(dir, (fs::path(WD_BINARY_DIR) / "tools/levelc/levelc").string() +
                 " level open.lvl Levels/Open.lev");
  WriteFile(dir / "Levels" / "Last.txt", (dir / "Levels" / "Open.lev").string() + "\r\n");
  fs::create_directories(dir / "SavedData");
  WriteFile(dir / "SavedData" / "Game.dat", FastStore());
  return dir;
}

bool Green(uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return g > r + 40 && g > b + 40;
}

int Differ(const TImage& a, const TImage& b, int l, int t, int r, int bottom) {
  int n = 0;
  for (int y = t; y < bottom; ++y)
    for (int x = l; x < r; ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
  return n;
}

// The three times: about 03:00, 08:00 and 12:30 of the sky's day.
const char* Times[] = {"0300", "0800", "1230"};
const int Frames[] = {4, 250, 480};

TEST(SkyE2E, ALevelAtThreeTimesOfDayWithAndWithoutTheSkysScenery) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  TImage shots[2][3];
  for (int objects = 0; objects < 2; ++objects) {
    const fs::path dir = SkyFolder(objects ? "living" : "plain", objects == 1);
    ASSERT_TRUE(fs::exists(dir / "Levels" / "Open.lev"));
    std::string script;
    for (int i = 0; i < 3; ++i)
      script += std::to_string(Frames[i]) + " screenshot " + Times[i] + ".png\n";
    script += "490 quit\n";
    ASSERT_EQ(RunGame(dir, script), 0) << ReadFile(dir / "stderr.txt");
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(LoadPng(dir / (std::string(Times[i]) + ".png"), shots[objects][i]));
    const std::string said = ReadFile(dir / "stderr.txt");
    EXPECT_EQ(said.find("rror"), std::string::npos) << said;
  }
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(Times[i]);
    const TImage &plain = shots[0][i], &living = shots[1][i];
    ASSERT_EQ(plain.Width, W);
    // The floor of Ice Wall is the same pixels.
    EXPECT_EQ(Differ(plain, living, 0, 10 * 64 + 8, W, 11 * 64 - 8), 0);
    // The open sky differs: the scenery is there.
    EXPECT_GT(Differ(plain, living, 0, 0, W, 6 * 64), 2000);
  }
  // The day moves on: the sky's top is another colour at every time.
  EXPECT_NE(shots[0][0].Pixel(1000, 2), shots[0][1].Pixel(1000, 2));
  EXPECT_NE(shots[0][1].Pixel(1000, 2), shots[0][2].Pixel(1000, 2));
}

TEST(SkyE2E, HelpFromALevelAndBack) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const fs::path dir = SkyFolder("help", true);
  // Nibbit crawls two cells to the right, then F1, a scroll, Escape.
  ASSERT_EQ(RunGame(dir,
                    "20 key Right down\n"
                    "27 key Right up\n"
                    "60 screenshot before.png\n"
                    "70 key F1 press\n"
                    "100 screenshot help.png\n"
                    "110 key Down press\n"
                    "150 screenshot help-scrolled.png\n"
                    "200 key Esc press\n"
                    "240 screenshot back.png\n"
                    "250 quit\n"),
            0)
      << ReadFile(dir / "stderr.txt");
  TImage before, help, back;
  ASSERT_TRUE(LoadPng(dir / "before.png", before));
  ASSERT_TRUE(LoadPng(dir / "help.png", help));
  ASSERT_TRUE(LoadPng(dir / "back.png", back));
  // Help over the hidden level: its page colour, no cell of the level.
  EXPECT_EQ(help.Pixel(5, 5), 0xEEF1FFu);
  EXPECT_EQ(help.Pixel(5, 700), 0xEEF1FFu);
  // Back: Nibbit in the cell he had reached, the floor as it was.
  auto greenCentre = [](const TImage& shot, double& x) {
    int n = 0;
    double sum = 0;
    for (int y = 8 * 64; y < 9 * 64; ++y)
      for (int px = 0; px < 10 * 64; ++px)
        if (Green(shot.Pixel(px, y))) ++n, sum += px;
    x = n ? sum / n : -1;
    return n;
  };
  double xBefore = 0, xBack = 0;
  EXPECT_GT(greenCentre(before, xBefore), 300);
  EXPECT_GT(greenCentre(back, xBack), 300);
  EXPECT_NEAR(xBefore, 4 * 64 + 32, 16) << "two cells right of where he started";
  EXPECT_NEAR(xBack, xBefore, 8);
  EXPECT_EQ(Differ(before, back, 0, 10 * 64 + 8, W, 11 * 64 - 8), 0);
  // The clock in the panel went on meanwhile: the panel shows another time.
  EXPECT_GT(Differ(before, back, 0, H - 64, W, H), 0);
  const std::string said = ReadFile(dir / "stderr.txt");
  EXPECT_EQ(said.find("rror"), std::string::npos) << said;
}

}  // namespace
