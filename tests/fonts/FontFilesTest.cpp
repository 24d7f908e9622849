// The eleven texture fonts in the game folder: the ".itf" layout the font
// loader reads (3344 bytes, glyph records inside a square power-of-two TGA),
// the characters each font's texts need, and that the glyph cells hold what
// the labels will draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fonts/FontFileReader.h"

namespace {

using wdtest::FontFile;
using wdtest::LoadFontFile;

const std::string kFontsDir = std::string(WD_GAME_DIR) + "/Fonts";

// Every font the screen root loads.
const char* const kFontNames[] = {
    "BWComic16",        "Comic16",        "Comic24",        "YellowMyriad21",
    "Haettenschweiler", "MenuFont0_0",    "MenuFont0_1",    "MenuFont0_2",
    "GameMenuFont_0",   "GameMenuFont_1", "GameMenuFont_2",
};

std::string PrintableAscii() {
  std::string s;
  for (char c = 32; c <= 126; ++c) s += c;
  return s;
}

// The texts each font shows. Fonts that show typed names, level names,
// hints or credits (texts not fixed in the program) carry printable ASCII.
struct FontUse {
  const char* Font;
  std::vector<std::string> Texts;
};

const std::vector<std::string> kMenuCaptions = {
    "Start game", "Choose player", "New player", "Help",     "About",  "Exit", "Play",
    "Skip",       "Demo",          "Cancel",     "Continue", "Delete", "Ok"};
const std::vector<std::string> kGameMenuCaptions = {"Restart", "Continue", "Objectives",
                                                    "Exit to menu"};

const std::vector<FontUse> kUses = {
    {"BWComic16",
     {PrintableAscii(), "unknown", "passed", "current", "skipped", "Press any key to continue",
      "00042  FPS:  59.94  SPS:  60.00  WIN:   0.00   vMem: 12.345mb Mode: Window",
      " Mode: FullScr", "plant a mine, press <Left Ctrl> and quickly crawl away.",
      "GRAVITATION PIPES", "Nibbit's"}},
    {"Comic16",
     {PrintableAscii(), "------", "bad", "norm", "good", "great", "Easy (x0,5)", "Normal (x1,0)",
      "Hard (x2,0)", "Total score:", "Total time:", "001.  ", "004 / 36:00:00", "00001234",
      "unknown", "passed", "current", "skipped"}},
    {"Comic24",
     {PrintableAscii(), "00:00:00", "0000000", "000", "001 : ", "Really delete the player?",
      "Player already exists", "No level collection found"}},
    {"YellowMyriad21",
     {PrintableAscii(), "PAUSED", "75%", "05%", "You failed this level",
      "Your objectives:\nEat 5 diamonds", "Destroy 2 jaws", "Eat 1 eyers"}},
    {"Haettenschweiler", {"+0123456789"}},
    {"MenuFont0_0", kMenuCaptions},
    {"MenuFont0_1", kMenuCaptions},
    {"MenuFont0_2", kMenuCaptions},
    {"GameMenuFont_0", kGameMenuCaptions},
    {"GameMenuFont_1", kGameMenuCaptions},
    {"GameMenuFont_2", kGameMenuCaptions},
};

bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

class FontFilesTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadFontFile(kFontsDir, GetParam(), font_, error)) << error;
  }
  FontFile font_;
};

TEST_P(FontFilesTest, IndexHasTheLoadersLayout) {
  EXPECT_EQ(font_.ItfBytes.size(), 3344u);
  ASSERT_GE(font_.Chars.size(), 1u);
  EXPECT_LE(font_.Chars.size(), 128u);
  for (size_t i = 0; i < font_.Chars.size(); ++i)
    EXPECT_EQ(font_.Chars.find(font_.Chars[i]), i)
        << "character '" << font_.Chars[i] << "' appears twice";
  EXPECT_GT(font_.LineHeight, 0);
  // Unused bytes stay zero: the loader reads the file whole.
  for (size_t i = 1 + font_.Chars.size(); i < 256; ++i)
    EXPECT_EQ(font_.ItfBytes[i], 0) << "byte " << i;
  for (size_t i = 260; i < 272; ++i) EXPECT_EQ(font_.ItfBytes[i], 0) << "byte " << i;
  for (size_t i = 272 + 24 * font_.Chars.size(); i < 3344; ++i)
    EXPECT_EQ(font_.ItfBytes[i], 0) << "byte " << i;
}

TEST_P(FontFilesTest, PictureIsASquarePowerOfTwoTga) {
  EXPECT_TRUE(IsPowerOfTwo(font_.PicWidth)) << font_.PicWidth;
  EXPECT_EQ(font_.PicWidth, font_.PicHeight);
  EXPECT_EQ(font_.TgaBytes.size(), 18u + size_t(font_.PicWidth) * font_.PicHeight * 4 + 26u);
  EXPECT_EQ(font_.TgaBytes[2], 2);    // uncompressed true colour
  EXPECT_EQ(font_.TgaBytes[16], 32);  // bits per pixel
  const char footer[] = "TRUEVISION-XFILE.";
  EXPECT_EQ(std::memcmp(&font_.TgaBytes[font_.TgaBytes.size() - 18], footer, 18), 0);
}

// Each record lies inside the picture and inside the line box, and no two
// cells share a texel, so every letter draws its own picture and nothing of
// a neighbour.
TEST_P(FontFilesTest, GlyphCellsLieInsideThePictureAndLineApart) {
  const auto& g = font_.Glyphs;
  for (size_t i = 0; i < g.size(); ++i) {
    SCOPED_TRACE(std::string("glyph '") + font_.Chars[i] + "'");
    EXPECT_GT(g[i].W, 0);
    EXPECT_GT(g[i].H, 0);
    EXPECT_GE(g[i].X, 0);
    EXPECT_GE(g[i].Y, 0);
    EXPECT_LE(g[i].X + g[i].W, font_.PicWidth);
    EXPECT_LE(g[i].Y + g[i].H, font_.PicHeight);
    EXPECT_GE(g[i].YOffset, 0);
    EXPECT_LE(g[i].YOffset + g[i].H, font_.LineHeight);
    EXPECT_EQ(g[i].Transposed, 0);
    for (size_t j = i + 1; j < g.size(); ++j) {
      bool apart = g[i].X + g[i].W <= g[j].X || g[j].X + g[j].W <= g[i].X ||
                   g[i].Y + g[i].H <= g[j].Y || g[j].Y + g[j].H <= g[i].Y;
      EXPECT_TRUE(apart) << "overlaps '" << font_.Chars[j] << "'";
    }
  }
}

// A visible character must have visible ink in its cell (a mis-placed
// record shows an empty quad); the space must be fully transparent.
TEST_P(FontFilesTest, CellsHoldTheirInk) {
  for (size_t i = 0; i < font_.Glyphs.size(); ++i) {
    const auto& g = font_.Glyphs[i];
    int maxAlpha = 0;
    for (int y = g.Y; y < g.Y + g.H; ++y)
      for (int x = g.X; x < g.X + g.W; ++x) maxAlpha = std::max<int>(maxAlpha, font_.AlphaAt(x, y));
    if (font_.Chars[i] == ' ')
      EXPECT_EQ(maxAlpha, 0) << "the space has ink";
    else
      EXPECT_GE(maxAlpha, 200) << "glyph '" << font_.Chars[i] << "' has no solid ink";
  }
}

TEST_P(FontFilesTest, HoldsEveryCharacterOfItsTexts) {
  auto use = std::find_if(kUses.begin(), kUses.end(),
                          [&](const FontUse& u) { return GetParam() == std::string(u.Font); });
  ASSERT_NE(use, kUses.end());
  for (const std::string& text : use->Texts)
    for (char c : text) {
      if (c == '\n') continue;  // line feeds split label lines, never drawn
      EXPECT_NE(font_.Chars.find(c), std::string::npos) << "'" << c << "' of \"" << text << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(AllFonts, FontFilesTest, ::testing::ValuesIn(kFontNames),
                         [](const auto& info) { return std::string(info.param); });

// The level list puts a Comic16 label and a BWComic16 label side by side
// with the same top edge: their letters must stand on the same baseline.
TEST(FontPairs, LevelListColumnsShareTheBaseline) {
  FontFile comic, bw;
  std::string error;
  ASSERT_TRUE(LoadFontFile(kFontsDir, "Comic16", comic, error)) << error;
  ASSERT_TRUE(LoadFontFile(kFontsDir, "BWComic16", bw, error)) << error;
  for (char c : std::string("Hnx0")) {
    const auto& a = comic.Glyph(c);
    const auto& b = bw.Glyph(c);
    EXPECT_EQ(a.YOffset + a.H, b.YOffset + b.H) << "bottom of '" << c << "'";
  }
}

// The button states swap fonts on one caption: the three fonts of a button
// group must put the caption on the same baseline and centre, or it jumps.
TEST(FontPairs, ButtonStateFontsShareTheLine) {
  for (const char* group : {"MenuFont0_", "GameMenuFont_"}) {
    std::vector<FontFile> f(3);
    std::string error;
    for (int s = 0; s < 3; ++s)
      ASSERT_TRUE(LoadFontFile(kFontsDir, group + std::to_string(s), f[s], error)) << error;
    for (int s = 1; s < 3; ++s) {
      EXPECT_EQ(f[s].LineHeight, f[0].LineHeight) << group << s;
      const auto& a = f[0].Glyph('H');
      const auto& b = f[s].Glyph('H');
      // Rims differ by a pixel or two; the letters themselves must not.
      EXPECT_NEAR(a.YOffset + a.H / 2.0, b.YOffset + b.H / 2.0, 1.5) << group << s;
    }
  }
}

}  // namespace
