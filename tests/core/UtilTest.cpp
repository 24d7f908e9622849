// The helpers of uUtil as tables of cases, the shared generator's sequence,
// and the file helpers on a temporary folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "core/uUtil.h"

namespace {

namespace fs = std::filesystem;

TEST(RandomTest, FollowsTheSharedSequence) {
  RandSeed = 500;
  // Worked by hand from state := state * 134775813 + 1 (mod 2^32).
  EXPECT_EQ(Random(100), 68u);
  EXPECT_EQ(RandSeed, 2963397061u);
  EXPECT_EQ(Random(2147483647), 1858955884u);
  EXPECT_EQ(Random(1), 0u);
  EXPECT_EQ(Random(0), 0u);
  EXPECT_EQ(Random(4294967295u), 2746618512u);
  EXPECT_DOUBLE_EQ(Random(), 816390358.0 / 4294967296.0);
}

TEST(RandomTest, StaysInRange) {
  RandSeed = 0;
  for (int i = 0; i < 10000; ++i) {
    EXPECT_LT(Random(7), 7u);
    const double r = Random();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
  }
}

TEST(UtilTest, ValInt) {
  const struct {
    const char* Text;
    int32_t Value;
  } cases[] = {
      {"1024", 1024},
      {"  -42", -42},
      {"+7", 7},
      {"$1F", 31},
      {"0x1f", 31},
      {"-$10", -16},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"   ", 0},
      {"- 5", 0},
      {"$", 0},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"99999999999", INT32_MAX},
      {"$FFFFFFFF", -1},
      {"1 2", 1},
      {"\t5", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ValInt(c.Text), c.Value) << '"' << c.Text << '"';
}

TEST(UtilTest, CutWord) {
  const struct {
    const char* Text;
    char Delimiter;
    const char* Word;
    const char* Rest;
  } cases[] = {
      {"  Width   1024", ' ', "Width", "  1024"},
      {"Width", ' ', "Width", ""},
      {"", ' ', "", ""},
      {"   ", ' ', "", ""},
      {"a,,b", ',', "a", ",b"},
      {",a,", ',', "a", ""},
  };
  for (const auto& c : cases) {
    std::string text = c.Text;
    EXPECT_EQ(CutWord(text, c.Delimiter), c.Word) << '"' << c.Text << '"';
    EXPECT_EQ(text, c.Rest) << '"' << c.Text << '"';
  }
}

TEST(UtilTest, IsCommentLine) {
  const struct {
    const char* Text;
    bool Comment;
  } cases[] = {{"", true},     {";x", true},  {"//x", true}, {"//", true},
               {" ;x", false}, {"/x", false}, {"/", false},  {"Width 1024", false}};
  for (const auto& c : cases) EXPECT_EQ(IsCommentLine(c.Text), c.Comment) << '"' << c.Text << '"';
}

TEST(UtilTest, TextEditing) {
  // A label's digits: never more, never a minus sign.
  EXPECT_EQ(FixedDigits(42, 6), "000042");
  EXPECT_EQ(FixedDigits(2147483647, 8), "99999999");
  EXPECT_EQ(FixedDigits(-5, 3), "000");
  EXPECT_EQ(FixedDigits(999, 3), "999");
  EXPECT_EQ(PadLeft(2, '0', "7"), "07");
  EXPECT_EQ(PadLeft(2, '0', "123"), "123");
  EXPECT_EQ(PadLeft(-3, '0', "1"), "1");
  EXPECT_EQ(PadRight(4, '.', "ab"), "ab..");
  EXPECT_EQ(TrimSpaces("  a b  "), "a b");
  EXPECT_EQ(TrimSpaces("\ta "), "\ta");
  EXPECT_EQ(TrimSpaces("    "), "");
  EXPECT_EQ(TrimSpaces(""), "");
  EXPECT_EQ(InsertText("XY", "abc", 1), "XYabc");
  EXPECT_EQ(InsertText("XY", "abc", 3), "abXYc");
  EXPECT_EQ(InsertText("XY", "abc", 4), "abcXY");
  EXPECT_EQ(InsertText("XY", "abc", 99), "abcXY");
  EXPECT_EQ(InsertText("XY", "abc", -5), "XYabc");
  EXPECT_EQ(DeleteText("abcdef", 2, 3), "aef");
  EXPECT_EQ(DeleteText("abcdef", 5, 99), "abcd");
  EXPECT_EQ(DeleteText("abcdef", 0, 2), "abcdef");
  EXPECT_EQ(DeleteText("abcdef", 7, 1), "abcdef");
  EXPECT_EQ(DeleteText("abcdef", 1, -1), "abcdef");
  std::string text = "a-b-c";
  RemoveChar('-', text);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(CountChar("a-b-c", '-'), 2);
  EXPECT_EQ(BoolToText(0), "false");
  EXPECT_EQ(BoolToText(2), "true");
  EXPECT_EQ(IntToText(-12), "-12");
  EXPECT_EQ(Int64ToText(INT64_MIN), "-9223372036854775808");
}

TEST(UtilTest, HexToInt64) {
  const struct {
    const char* Text;
    int64_t Value;
  } cases[] = {{"ff", 255},
               {"", 0},
               {"7FFFFFFFFFFFFFFF", INT64_MAX},
               {"10", 16},
               // Outside the alphabet a character counts -1 at its place.
               {"G", -1},
               {"1G", 15},
               {"G0", -16}};
  for (const auto& c : cases) EXPECT_EQ(HexToInt64(c.Text), c.Value) << '"' << c.Text << '"';
}

TEST(UtilTest, FormatDuration) {
  const struct {
    double Days;
    const char* Text;
  } cases[] = {
      {1.5, "36:00:00"},          {0, "00:00:00"},
      {59.9 / 86400, "00:00:59"}, {(3600.0 + 61) / 86400, "01:01:01"},
      {100.0 / 24, "100:00:00"},  {NAN, "00:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDuration(c.Days), c.Text) << c.Days;
}

TEST(UtilTest, Geometry) {
  const TRect rect{10, 20, 30, 40};
  EXPECT_TRUE(PointInRect(10, 20, rect));
  EXPECT_TRUE(PointInRect(30, 40, rect));
  EXPECT_FALSE(PointInRect(31, 40, rect));
  EXPECT_FALSE(PointInRect(10, 19, rect));
  EXPECT_FLOAT_EQ(PointDistance(1, 1, 4, 5), 5);
  EXPECT_FLOAT_EQ(Hypot(3, 4), 5);
  const float pi = std::numbers::pi_v<float>;
  EXPECT_FLOAT_EQ(VectorAngle(0, 0), -pi / 2);
  EXPECT_FLOAT_EQ(VectorAngle(0, 2), pi / 2);
  EXPECT_FLOAT_EQ(VectorAngle(0, -2), -pi / 2);
  EXPECT_FLOAT_EQ(VectorAngle(-1, 0), pi);
  EXPECT_FLOAT_EQ(VectorAngle(1, 1), pi / 4);
  EXPECT_TRUE(NearlyEqual(0.5f, 1.0f, 1.5f));
  EXPECT_FALSE(NearlyEqual(0.5f, 1.0f, 1.5001f));
  EXPECT_EQ(MinInt(-3, 2), -3);
  EXPECT_EQ(MaxInt(-3, 2), 2);
  EXPECT_EQ(MaxCardinal(4000000000u, 1), 4000000000u);
  EXPECT_EQ(MinFloat(0.5f, -0.5f), -0.5f);
  EXPECT_EQ(MaxFloat(0.5f, -0.5f), 0.5f);
}

class FileHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "wd-util-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }
  void Write(const std::string& name, size_t size) const {
    std::ofstream(Dir / name, std::ios::binary) << std::string(size, 'x');
  }
  fs::path Dir;
};

TEST_F(FileHelpersTest, ListFilesMatchesFilesOnlyIgnoringCase) {
  Write("B.cln", 1);
  Write("a.CLN", 1);
  Write("c.txt", 1);
  Write("ab.cln", 1);
  fs::create_directory(Dir / "d.cln");
  const std::string folder = Dir.string();
  EXPECT_EQ(ListFiles(folder, "*.cln", false),
            (std::vector<std::string>{"a.CLN", "ab.cln", "B.cln"}));
  EXPECT_EQ(ListFiles(folder, "?.cln", true),
            (std::vector<std::string>{folder + "\\a.CLN", folder + "\\B.cln"}));
  EXPECT_EQ(ListFiles(folder, "*", false).size(), 4u);
  EXPECT_TRUE(ListFiles(folder, "*.dat", false).empty());
  EXPECT_TRUE(ListFiles(folder + "\\missing", "*", false).empty());
}

TEST_F(FileHelpersTest, FileSize64) {
  Write("f.bin", 204801);
  Write("empty", 0);
  EXPECT_EQ(FileSize64(Dir.string() + "\\f.bin"), 204801);
  EXPECT_EQ(FileSize64(Dir.string() + "\\F.BIN"), 204801);
  EXPECT_EQ(FileSize64(Dir.string() + "\\empty"), 0);
  EXPECT_EQ(FileSize64(Dir.string() + "\\missing"), -1);
  EXPECT_EQ(FileSize64(Dir.string()), -1);
}

}  // namespace
