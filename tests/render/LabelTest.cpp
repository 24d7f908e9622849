// Texture fonts and labels: the ".itf" reader, measuring, layout of one and
// several lines, hidden empty labels, the fading map label, and the
// eleven fonts of the game folder.
#include <cstring>

#include "RenderFixture.h"
#include "render/uITF.h"
#include "render/uTFF.h"
#include "render/uTexLabels.h"

namespace {

using namespace rendertest;

constexpr float Upp = 2.0f / 768;

struct Glyph {
  char C;
  int32_t X, Y, W, H, YOffset;
};
// A 64 x 32 font picture with four glyphs and a line height of 16.
const Glyph TestGlyphs[] = {
    {'a', 0, 0, 8, 10, 2}, {'b', 8, 0, 6, 12, 0}, {' ', 14, 0, 4, 1, 0}, {'?', 18, 0, 5, 10, 2}};

std::vector<uint8_t> MakeITF(int32_t lineHeight = 16) {
  std::vector<uint8_t> b(ITFFileSize, 0);
  auto put = [&b](size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); };
  b[0] = uint8_t(std::size(TestGlyphs));
  for (size_t i = 0; i < std::size(TestGlyphs); ++i) {
    const Glyph& g = TestGlyphs[i];
    b[1 + i] = uint8_t(g.C);
    const size_t at = 272 + 24 * i;
    put(at, g.X), put(at + 4, g.Y), put(at + 8, g.W), put(at + 12, g.H), put(at + 16, g.YOffset);
  }
  put(256, lineHeight);
  return b;
}

class LabelTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    WriteFile(Dir / "Fonts" / "Test.itf", MakeITF());
    WriteFile(Dir / "Fonts" / "Test.tga", SolidTGA(64, 32, 0xFFFFFFFF));
    Font = new TIndexedTextureFont(ProgramDir + "\\Fonts\\Test.itf");
  }
  void TearDown() override {
    delete Font;
    RenderTest::TearDown();
  }
  TIndexedTextureFont* Font = nullptr;
};

TEST(ITFReader, RefusesWhatNoFontHolds) {
  TITFFile f;
  std::string why;
  std::vector<uint8_t> good = MakeITF();
  ASSERT_TRUE(DecodeITF(good.data(), good.size(), f, why)) << why;
  EXPECT_EQ(f.Chars, "ab ?");
  EXPECT_TRUE(CheckITFGlyphs(f, 64, 32, why)) << why;
  EXPECT_FALSE(CheckITFGlyphs(f, 16, 32, why));  // 'b' ends at x 14... '?' at 23
  EXPECT_NE(why.find("outside its 16 x 32 picture"), std::string::npos) << why;

  EXPECT_FALSE(DecodeITF(good.data(), 3343, f, why));
  std::vector<uint8_t> many = good;
  many[0] = 129;
  EXPECT_FALSE(DecodeITF(many.data(), many.size(), f, why));
  std::vector<uint8_t> flat = MakeITF(0);
  EXPECT_FALSE(DecodeITF(flat.data(), flat.size(), f, why));
  std::vector<uint8_t> neg = good;
  const int32_t minus = -5;
  std::memcpy(&neg[272 + 8], &minus, 4);  // 'a' with a negative width
  ASSERT_TRUE(DecodeITF(neg.data(), neg.size(), f, why));
  EXPECT_FALSE(CheckITFGlyphs(f, 64, 32, why));
}

TEST_F(LabelTest, DamagedFontEndsWithItsName) {
  std::vector<uint8_t> bad = MakeITF();
  const int32_t far = 60;
  std::memcpy(&bad[272], &far, 4);  // 'a' at x 60, 8 wide in a 64 wide picture
  WriteFile(Dir / "Fonts" / "Bad.itf", bad);
  WriteFile(Dir / "Fonts" / "Bad.tga", SolidTGA(64, 32));
  try {
    TIndexedTextureFont f(ProgramDir + "\\Fonts\\Bad.itf");
    ADD_FAILURE() << "a damaged font loaded";
  } catch (const TFileError& e) {
    EXPECT_NE(e.Message.find("Bad.itf"), std::string::npos) << e.Message;
  }
  EXPECT_THROW(TIndexedTextureFont(ProgramDir + "\\Fonts\\None.itf"), TFileError);
}

TEST_F(LabelTest, LettersAndMeasuring) {
  ASSERT_EQ(Font->Chars, "ab ?");
  EXPECT_EQ(Font->LineHeight, 16u);
  const TLetterRec* a = Font->FindLetter('a');
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->U1, 8.0f / 64);
  EXPECT_FLOAT_EQ(a->V1, 10.0f / 32);
  EXPECT_FLOAT_EQ(a->GlyphW, 8 * Upp);
  float w = 1, h = 1;
  Font->MeasureText("", w, h, 5);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  Font->MeasureText("a", w, h, 5);
  EXPECT_FLOAT_EQ(w, 8 * Upp);
  EXPECT_FLOAT_EQ(h, 16 * Upp);
  Font->InvalidateDeviceObjects();
  EXPECT_EQ(Font->Chars, "");
  EXPECT_EQ(Font->FontTexture, nullptr);
  Font->RestoreDeviceObjects();
  EXPECT_NE(Font->FontTexture, nullptr);
}

TEST_F(LabelTest, OneLineIsCentredOnItsOrigin) {
  TTexLabel l(Font, "ab", 2);
  EXPECT_EQ(l.VertexCount, 12);
  EXPECT_NEAR(l.Width, (8 + 6 + 2) * Upp, 1e-6);
  const TVertex5* v = l.V5();
  EXPECT_NEAR(v[0].X, -l.Width / 2, 1e-6);
  EXPECT_NEAR(v[0].Y, l.Height / 2 - 2 * Upp, 1e-6);  // 'a' hangs 2 pixels down
  EXPECT_NEAR(v[6].X, v[0].X + 10 * Upp, 1e-6);       // 'b' after 8 + 2
  EXPECT_EQ(l.StateBlock, 16u);
  ResetGraphicsCounters();
  l.Render();
  EXPECT_EQ(GraphicsCounters().DrawCalls, 1u);
  EXPECT_EQ(GraphicsCounters().Primitives, 4u);
}

TEST_F(LabelTest, EmptyTextHidesTheLabel) {
  TTexLabel l(Font, "", 0);
  EXPECT_EQ(l.Text, "?");
  EXPECT_EQ(l.Visible, 1);
  l.SetText("ab");
  l.SetText("");
  EXPECT_EQ(l.Text, "?");
  EXPECT_EQ(l.Visible, 0);
  ResetGraphicsCounters();
  l.SetText("?");
  EXPECT_EQ(l.Visible, 0);
  EXPECT_EQ(GraphicsCounters().BufferUploads, 0u);
  l.SetText("b");
  EXPECT_EQ(l.Visible, 1);
  EXPECT_EQ(l.VertexCount, 6);
}

// A character the font lacks: one report for the text, a blank as wide as
// the space, the neighbours in place.
TEST_F(LabelTest, MissingCharacterIsABlankReportedOnce) {
  TTexLabel l(Font, "aZZb", 0);
  const std::string log = Log();
  size_t reports = 0;
  for (size_t at = log.find("Invalid char in TIndexedTextureFont.GetLetterRec");
       at != std::string::npos;
       at = log.find("Invalid char in TIndexedTextureFont.GetLetterRec", at + 1))
    ++reports;
  EXPECT_EQ(reports, 1u);
  EXPECT_NEAR(l.Width, (8 + 4 + 4 + 6) * Upp, 1e-6);
  const TVertex5* v = l.V5();
  EXPECT_EQ(v[6].X, 0);  // no glyph for 'Z'
  EXPECT_NEAR(v[18].X, v[0].X + 16 * Upp, 1e-6);
}

TEST_F(LabelTest, LinesAlignAndSnap) {
  TTexLabelExParams p;
  p.Font = Font;
  p.LineSpacing = 4;
  p.VAlign = 2;
  p.HAlign = 1;
  p.Text = "ab\na";
  TTexLabelEx l(p);
  EXPECT_EQ(l.LineCount, 2);
  EXPECT_NEAR(l.Height, 36 * Upp, 1e-6);
  EXPECT_EQ(l.VertexCount, 24);
  // VAlign 2: the first line starts at the origin (snapped to a corner).
  float x = 0, y = 0;
  SnapToPixel(x, y);
  EXPECT_NEAR(l.V5()[0].Y, y + HalfPixel - 2 * Upp, 1e-6);
  EXPECT_NEAR(l.V5()[0].X, x + HalfPixel, 1e-6);
  // The second line lies 16 + 4 pixels lower.
  EXPECT_NEAR(l.V5()[12].Y, l.V5()[0].Y - 20 * Upp, 1e-6);

  // Odd pixel widths become even; even ones stay as computed.
  p.Text = "aaaaaaaaaaaaab";  // 13 x 8 + 6 = 110
  p.LetterSpacing = 0;
  TTexLabelEx even(p);
  EXPECT_NEAR(even.Width, 110 * Upp, 1e-6);
  p.Text = "a?";  // 13
  TTexLabelEx odd(p);
  EXPECT_NEAR(odd.Width, 14 * Upp, 1e-6);
  p.Text = "a\n\nb";
  TTexLabelEx gaps(p);
  EXPECT_EQ(gaps.LineCount, 3);
  EXPECT_EQ(gaps.Lines[1], "b");
  EXPECT_EQ(gaps.Lines[2], "");
}

TEST_F(LabelTest, MapLabelFadesAndGoes) {
  TMapTexLabel l(Font, "ab", 0);
  l.FadeStart = 10;
  l.FadeSteps = 20;
  CellSize = 64 * Upp;
  for (int step = 0; step < 40 && !l.Dead; ++step) {
    l.Step();
    l.Render();
    const uint32_t alpha = l.Color >> 24;
    if (step < 10) {
      EXPECT_EQ(alpha, 0xFFu) << step;
    }
    if (step == 20) {
      EXPECT_NEAR(double(alpha), 127.5, 1) << step;
      EXPECT_EQ(l.StateBlock, 18u);
    }
    ++l.Age;
    if (l.Dead) {
      EXPECT_EQ(step, 30);
    }
  }
  EXPECT_TRUE(l.Dead);
}

// The eleven fonts of the game folder load and lay out their digits.
TEST_F(RenderTest, GameFontsLoad) {
  const fs::path game = WD_GAME_DIR;
  if (!fs::exists(game / "Fonts" / "Comic16.itf")) GTEST_SKIP() << "no game folder";
  ProgramDir = game.string();
  for (const char* name :
       {"BWComic16", "Comic16", "Comic24", "YellowMyriad21", "Haettenschweiler", "MenuFont0_0",
        "MenuFont0_1", "MenuFont0_2", "GameMenuFont_0", "GameMenuFont_1", "GameMenuFont_2"}) {
    TIndexedTextureFont f(ProgramDir + "\\Fonts\\" + name + ".itf");
    EXPECT_FALSE(f.Chars.empty()) << name;
    EXPECT_NE(f.FontTexture, nullptr) << name;
    EXPECT_NE(f.FindLetter('0'), nullptr) << name;
  }
  ProgramDir = Dir.string();
}

}  // namespace
