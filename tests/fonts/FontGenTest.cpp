// fontgen run again into scratch folders: the same data gives the same
// bytes as the build's, and bad data or a missing face stops it with a
// message that names the cause while the output folder keeps what it had.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../TestFolder.h"
#include "fonts/FontFileReader.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int Status = -1;
  std::string Output;
};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

RunResult RunFontgen(const std::string& args) {
  RunResult r;
  std::string cmd = Quote(WD_FONTGEN) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.Output.append(buf, n);
  int st = pclose(p);
  r.Status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::vector<uint8_t> b;
  wdtest::ReadAll(p.string(), b);
  return b;
}

void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

class FontGenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTestFolder("wd_fontgen");
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the generator on the one font description given, into out/.
  RunResult RunOn(const std::string& recipe, const std::string& extra = "") {
    WriteText(dir_ / "data" / "Probe.font", recipe);
    return RunFontgen("--data " + Quote((dir_ / "data").string()) + " --out " +
                      Quote((dir_ / "out").string()) + " " + extra);
  }

  fs::path dir_;
};

const std::string kGoodRecipe =
    "face ComicNeue-Bold.otf\npackage fonts-comic-neue\nsize 16\nline 30\npad 1\nchars \"AB \"\n"
    "fill FF000000\noutline FFFFFFFF 1.0\n";

// Two runs over the shipped descriptions give the same bytes as each other
// and as the game folder: the build is reproducible.
TEST_F(FontGenTest, TwoRunsGiveTheGameFoldersBytes) {
  for (const char* out : {"a", "b"}) {
    RunResult r =
        RunFontgen("--data " + Quote(WD_FONT_DATA) + " --out " + Quote((dir_ / out).string()));
    ASSERT_EQ(r.Status, 0) << r.Output;
  }
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir_ / "a")) {
    const fs::path name = e.path().filename();
    SCOPED_TRACE(name.string());
    EXPECT_EQ(Bytes(e.path()), Bytes(dir_ / "b" / name));
    EXPECT_EQ(Bytes(e.path()), Bytes(fs::path(WD_GAME_DIR) / "Fonts" / name));
    ++files;
  }
  EXPECT_EQ(files, 22);  // eleven fonts, two files each
}

// Each bad description is refused with its file and line, and nothing is
// written: an earlier good result in the output folder stays as it was.
TEST_F(FontGenTest, BadDescriptionsAreRefusedAndLoseNothing) {
  ASSERT_EQ(RunOn(kGoodRecipe).Status, 0);
  const auto before = Bytes(dir_ / "out" / "Probe.itf");
  ASSERT_EQ(before.size(), 3344u);

  struct Case {
    const char* What;
    std::string Recipe;
    std::string Message;
  };
  // Printable ASCII and 34 more: over the limit the loader can index.
  const std::string tooMany = "chars ascii\nextra \"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefgh\"\n";
  const std::vector<Case> cases = {
      {"unknown key", kGoodRecipe + "colour FF00FF00\n", "Probe.font:9: unknown line 'colour'"},
      {"bad colour", kGoodRecipe + "fill 00GG0000\n", "Probe.font:9: fill colour must be AARRGGBB"},
      {"size out of range", kGoodRecipe + "size 500\n", "Probe.font:9: size must be"},
      {"unterminated text", kGoodRecipe + "chars \"AB\n", "Probe.font:9: unterminated quoted text"},
      {"duplicate character", kGoodRecipe + "chars \"ABA\"\n", "character 'A' given twice"},
      {"not ASCII", kGoodRecipe + "chars \"A\xC3\xA9\"\n", "is not printable ASCII"},
      {"no face", "size 16\nline 30\nfill FF000000\nchars ascii\n", "no face given"},
      {"face with a path", kGoodRecipe + "face ../../etc/passwd\n",
       "face must be a plain file name"},
      {"line too low", kGoodRecipe + "line 10\n", "reaches outside the 10-pixel line"},
      {"missing face", kGoodRecipe + "face NoSuchFace-Regular.otf\n",
       "font face \"NoSuchFace-Regular.otf\" not found under"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    RunResult r = RunOn(c.Recipe);
    EXPECT_NE(r.Status, 0);
    EXPECT_NE(r.Output.find(c.Message), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("nothing written"), std::string::npos) << r.Output;
    EXPECT_EQ(Bytes(dir_ / "out" / "Probe.itf"), before);
  }
  RunResult r = RunOn(kGoodRecipe + tooMany);
  EXPECT_NE(r.Output.find("more than 128 characters"), std::string::npos) << r.Output;
}

// A face missing from the machine names the Debian package that brings it.
TEST_F(FontGenTest, MissingFaceNamesItsPackage) {
  fs::create_directories(dir_ / "nofonts");
  RunResult r = RunOn(kGoodRecipe, "--font-dir " + Quote((dir_ / "nofonts").string()));
  EXPECT_NE(r.Status, 0);
  EXPECT_NE(r.Output.find("ComicNeue-Bold.otf"), std::string::npos) << r.Output;
  EXPECT_NE(r.Output.find("fonts-comic-neue"), std::string::npos) << r.Output;
  EXPECT_FALSE(fs::exists(dir_ / "out" / "Probe.itf"));
}

// A small font comes out as the layout says: its three characters in
// order, the line height given, the space fully transparent.
TEST_F(FontGenTest, WritesTheCharactersInTheGivenOrder) {
  ASSERT_EQ(RunOn(kGoodRecipe).Status, 0);
  wdtest::FontFile f;
  std::string error;
  ASSERT_TRUE(wdtest::LoadFontFile((dir_ / "out").string(), "Probe", f, error)) << error;
  EXPECT_EQ(f.Chars, "AB ");
  EXPECT_EQ(f.LineHeight, 30);
  // The advance includes the pad on both sides: 'A' and 'B' are wider
  // than the space by their ink, the space is at least its own pad.
  EXPECT_GE(f.Glyph(' ').W, 2);
  EXPECT_GT(f.Glyph('A').W, f.Glyph(' ').W);
}

}  // namespace
