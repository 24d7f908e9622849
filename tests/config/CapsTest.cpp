// Format names, sizes and the adapter survey appended to the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../TestFolder.h"
#include "config/FakeAdapter.h"
#include "config/uCaps.h"

namespace {

namespace fs = std::filesystem;

TEST(CapsFormats, NamesBitsAndBytes) {
  struct {
    int32_t Code;
    const char* Name;
    int32_t Bits;
  } cases[] = {
      {0, "UNKNOWN", -99},
      {20, "R8G8B8", 24},
      {22, "X8R8G8B8", 32},
      {23, "R5G6B5", 16},
      {27, "R3G3B2", 8},
      {29, "A8R3G3B2", 16},
      {40, "A8P8", 16},
      {52, "A4L4", 8},
      {67, "A2W10V10U10", 32},
      {D3DFMT_DXT1, "DXT1", 32},
      {D3DFMT_YUY2, "YUY2", 32},
      {70, "D16_LOCKABLE", 16},
      {77, "D24X8", 32},
      {80, "D16", 16},
      {101, "INDEX16", 16},
      {102, "INDEX32", 32},
      {21 + 1000, "UNKNOWN", -99},
      {66, "UNKNOWN", -99},  // a gap in the numbering
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatName(c.Code), c.Name) << c.Code;
    EXPECT_EQ(FormatBits(c.Code), c.Bits) << c.Code;
    EXPECT_EQ(FormatBytes(c.Code), c.Bits / 8) << c.Code;
  }
  EXPECT_EQ(FormatBytes(0), -12);
}

TEST(CapsFormats, NamesReadBackExactlyAndOnlyExactly) {
  for (int32_t code = 0; code < 200; ++code) {
    const std::string name = FormatName(code);
    if (name != "UNKNOWN") {
      EXPECT_EQ(FormatFromName(name), code) << name;
    }
  }
  EXPECT_EQ(FormatFromName("DXT5"), D3DFMT_DXT5);
  EXPECT_EQ(FormatFromName("UNKNOWN"), 0);
  EXPECT_EQ(FormatFromName("x8r8g8b8"), 0);
  EXPECT_EQ(FormatFromName(" X8R8G8B8"), 0);
  EXPECT_EQ(FormatFromName(""), 0);
}

class CapsSurveyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One file per test process: ctest runs the cases side by side.
    Folder = MakeTestFolder("wd_caps_survey");
    Log = (Folder / "survey.log").string();
    A.Description = "  Fake Adapter  ";
    A.DriverVersion = (int64_t(6) << 48) | (int64_t(14) << 32) | (int64_t(10) << 16) | 4523;
    A.AddMode(1024, 768, 60, D3DFMT_X8R8G8B8);
    A.AddMode(1024, 768, 75, D3DFMT_X8R8G8B8);
    A.AddMode(1024, 768, 60, D3DFMT_R5G6B5);
    A.AddMode(640, 480, 60, D3DFMT_X8R8G8B8);
    // X8R8G8B8 works full screen and windowed with two back buffers.
    A.Accept(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 0);
    A.Accept(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 1);
    A.Accept(D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, 1);
    A.Accept(D3DFMT_R5G6B5, D3DFMT_R5G6B5, 0);
    A.RenderTargets.insert({D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8});
    A.Textures.insert({D3DFMT_X8R8G8B8, D3DFMT_DXT1});
    A.Textures.insert({D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8});
    A.Caps.Caps = 0xDEADBEEF;
  }
  void TearDown() override { fs::remove_all(Folder); }
  std::string Text() const {
    std::ifstream in(Log, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  TFakeAdapter A;
  fs::path Folder;
  std::string Log;
};

TEST_F(CapsSurveyTest, WholeBlock) {
  DumpAdapterInfo(Log, &A);
  const std::string want =
      "\r\n"
      "//----------- START Adapter information -----------//\r\n"
      "\r\n"
      "####  Adapter identifier:\r\n"
      "Fake Adapter\r\n"
      "fake.drv\r\n"
      "DriverVersion: 6.14.10.4523\r\n"
      "\r\n"
      "####  Display modes:\r\n"
      "1024x768    X8R8G8B8\r\n"
      "1024x768    R5G6B5\r\n"
      "640x480     X8R8G8B8\r\n"
      "\r\n"
      "####  D3D Caps:\r\n"
      "$00000000  $00000000  $DEADBEEF  $00080000  $00000000  $00000000  $00000000  $00000000  "
      "$00000000  $00000000\r\n";
  EXPECT_EQ(Text().substr(0, want.size()), want);
  const std::string tail =
      "####  Display formats:\r\n"
      "Adapter     = D3DADAPTER_DEFAULT\r\n"
      "Device type = D3DDEVTYPE_HAL\r\n"
      "  Display       BackBuffer      Windowed  Result    \r\n"
      "  R5G6B5        R5G6B5            fs        Ok      \r\n"
      "  X8R8G8B8      R5G6B5            Win       Ok      \r\n"
      "  X8R8G8B8      X8R8G8B8          fs        Ok      \r\n"
      "  X8R8G8B8      X8R8G8B8          Win       Ok      \r\n"
      "\r\n"
      "####  Back buffer formats:\r\n"
      "  Back: R5G6B5\r\n"
      "    Render target formats:\r\n"
      "    Texture formats:\r\n"
      "  Back: X8R8G8B8\r\n"
      "    Render target formats:\r\n"
      "      A8R8G8B8\r\n"
      "    Texture formats:\r\n"
      "      A8R8G8B8\r\n"
      "      DXT1\r\n"
      "\r\n"
      "//------------- END Adapter information -----------//\r\n"
      "\r\n";
  const std::string text = Text();
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  // 53 caps words: five lines of ten and one of three.
  EXPECT_EQ(Count(text, "$"), 53u);
}

TEST_F(CapsSurveyTest, AppendedTwiceGivesTwoCompleteBlocks) {
  DumpAdapterInfo(Log, &A);
  const std::string once = Text();
  DumpAdapterInfo(Log, &A);
  EXPECT_EQ(Text(), once + once);
  EXPECT_EQ(Count(Text(), "START Adapter information"), 2u);
  EXPECT_EQ(Count(Text(), "END Adapter information"), 2u);
}

TEST_F(CapsSurveyTest, ModeListStopsAtThousandAndOne) {
  A.Modes.clear();
  for (uint32_t i = 0; i < 1100; ++i) A.AddMode(640 + i, 480, 60, D3DFMT_X8R8G8B8);
  DumpAdapterInfo(Log, &A);
  const std::string text = Text();
  EXPECT_NE(text.find("1640x480"), std::string::npos);
  EXPECT_EQ(text.find("1641x480"), std::string::npos);
}

}  // namespace
