// The settings file: how every kind of line reads, the exact bytes the
// writer produces, the round trip, and the resolution a preset picks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "../Permissions.h"
#include "../TestFolder.h"
#include "config/uOptions.h"
#include "core/uT.h"

namespace {

namespace fs = std::filesystem;

std::string Describe(const TOptionsRec& r) {
  std::ostringstream s;
  s << "Preset " << r.Preset << " Windowed " << int(r.Windowed) << " " << r.Width << "x" << r.Height
    << " half " << r.HalfWidth << "x" << r.HalfHeight << " Format " << r.Format << " Rate "
    << r.RefreshRate << " flags " << int(r.WindowBorder) << int(r.MenuAnime) << int(r.SkyGradient)
    << int(r.SkyObjects) << int(r.VSync) << int(r.SoundEnabled) << int(r.SeparateLevel)
    << int(r.SimpleAnime) << int(r.WaitGPU);
  return s.str();
}

using namespace std::string_literals;

struct TReadCase {
  const char* Name;
  std::string Text;
  void (*Expect)(TOptionsRec&);  // the defaults changed into what the text gives
};

const TReadCase ReadCases[] = {
    {"only comments and blanks", "; comment\r\n// also\r\n\r\n;Width 800\r\n//Width 800\r\n",
     [](TOptionsRec&) {}},
    {"semicolon after blanks is a key, not a comment", "  ;Width 800\r\n", [](TOptionsRec&) {}},
    {"one slash is no comment, and no key", "/Width 800\r\n", [](TOptionsRec&) {}},
    {"blanks around key and value", "   Width   800  \r\n",
     [](TOptionsRec& r) { r.Width = 800, r.HalfWidth = 400; }},
    {"tab joins key and value into one word", "Width\t800\r\n", [](TOptionsRec&) {}},
    {"key in another case", "width 800\r\nWIDTH 640\r\n", [](TOptionsRec&) {}},
    {"last of repeated keys wins", "Width 1280\r\nWidth 800\r\n",
     [](TOptionsRec& r) { r.Width = 800, r.HalfWidth = 400; }},
    {"key without value", "Width\r\n", [](TOptionsRec& r) { r.Width = 0, r.HalfWidth = 0; }},
    {"digits then letters", "Height 600px\r\n",
     [](TOptionsRec& r) { r.Height = 600, r.HalfHeight = 300; }},
    {"letters alone", "Height abc\r\n", [](TOptionsRec& r) { r.Height = 0, r.HalfHeight = 0; }},
    {"odd and negative sizes halve toward zero", "Width 801\r\nHeight -601\r\n",
     [](TOptionsRec& r) {
       r.Width = 801, r.HalfWidth = 400, r.Height = -601, r.HalfHeight = -300;
     }},
    {"refresh rate as the tool shows it", "RefreshRate 75 Hz\r\n",
     [](TOptionsRec& r) { r.RefreshRate = 75; }},
    {"hexadecimal integers", "RefreshRate $3C\r\nPreset 0x3\r\n",
     [](TOptionsRec& r) { r.RefreshRate = 60, r.Preset = 3; }},
    {"Windowed 1", "Windowed 1\r\n", [](TOptionsRec&) {}},
    {"Windowed 2 is full screen", "Windowed 2\r\n", [](TOptionsRec& r) { r.Windowed = 0; }},
    {"Windowed -1 is full screen", "Windowed -1\r\n", [](TOptionsRec& r) { r.Windowed = 0; }},
    {"Windowed empty is full screen", "Windowed\r\n", [](TOptionsRec& r) { r.Windowed = 0; }},
    {"flags 2 and -1 are on", "VSync 2\r\nWaitGPU -1\r\n",
     [](TOptionsRec& r) { r.VSync = 1, r.WaitGPU = 1; }},
    {"flag 0 is off", "SkyGradient 0\r\nSimpleAnime x\r\n",
     [](TOptionsRec& r) { r.SkyGradient = 0, r.SimpleAnime = 0; }},
    {"format by name", "Format X8R8G8B8\r\n", [](TOptionsRec& r) { r.Format = 22; }},
    {"format name in lower case", "Format x8r8g8b8\r\n", [](TOptionsRec&) {}},
    {"format UNKNOWN", "Format R5G6B5\r\nFormat UNKNOWN\r\n", [](TOptionsRec&) {}},
    {"lone LF and lone CR end lines too", "Width 800\nHeight 600\rVSync 1",
     [](TOptionsRec& r) {
       r.Width = 800, r.HalfWidth = 400, r.Height = 600, r.HalfHeight = 300, r.VSync = 1;
     }},
    {"no line end at the end", "Preset 4", [](TOptionsRec& r) { r.Preset = 4; }},
    {"NUL bytes and garbage", "\0\0Width\0 9\r\n\xff\xfe junk\r\n"s, [](TOptionsRec&) {}},
};

TEST(OptionsReader, EachKindOfLine) {
  for (const TReadCase& c : ReadCases) {
    TOptionsRec got;
    ApplyOptionsText(c.Text, got);
    TOptionsRec want;
    c.Expect(want);
    EXPECT_EQ(Describe(got), Describe(want)) << c.Name;
  }
}

class OptionsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = MakeTestFolder("wd_options");
    Path = (Dir / "Options.txt").string();
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(Dir, fs::perms::owner_all, ec);
    fs::remove_all(Dir, ec);
  }
  std::string Bytes() const {
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path Dir;
  std::string Path;
};

TEST_F(OptionsFileTest, WriterPutsFifteenLinesWithValuesInColumn22) {
  TOptionsRec r;
  r.Preset = 2, r.Windowed = 0, r.Format = 22, r.RefreshRate = 60, r.VSync = 1, r.SoundEnabled = 1;
  r.HalfWidth = 7;  // derived: never written
  WriteOptionsFile(Path, r);
  EXPECT_EQ(Bytes(),
            "Preset               2\r\n"
            "Windowed             0\r\n"
            "Width                1024\r\n"
            "Height               768\r\n"
            "Format               X8R8G8B8\r\n"
            "RefreshRate          60\r\n"
            "WindowBorder         0\r\n"
            "MenuAnime            0\r\n"
            "SkyGradient          1\r\n"
            "SkyObjects           1\r\n"
            "VSync                1\r\n"
            "SoundEnabled         1\r\n"
            "SeparateLevel        0\r\n"
            "SimpleAnime          1\r\n"
            "WaitGPU              0\r\n");
  EXPECT_FALSE(fs::exists(Path + ".new"));
}

TEST_F(OptionsFileTest, UnnamedFormatIsWrittenUnknownAndReadBackAsZero) {
  TOptionsRec r;
  r.Format = 12345;
  WriteOptionsFile(Path, r);
  EXPECT_NE(Bytes().find("Format               UNKNOWN\r\n"), std::string::npos);
  EXPECT_EQ(ReadOptionsFile(Path).Format, 0);
}

TEST_F(OptionsFileTest, WriteThenReadGivesTheSameFifteenValues) {
  TOptionsRec r;
  r.Preset = 5, r.Windowed = 0, r.Width = 640, r.Height = 480, r.Format = 23, r.RefreshRate = -3;
  r.WindowBorder = 1, r.MenuAnime = 1, r.SkyGradient = 0, r.SkyObjects = 0, r.VSync = 1;
  r.SoundEnabled = 1, r.SeparateLevel = 1, r.SimpleAnime = 0, r.WaitGPU = 1;
  WriteOptionsFile(Path, r);
  const TOptionsRec back = ReadOptionsFile(Path);
  EXPECT_TRUE(SameOptions(back, r)) << Describe(back);
  EXPECT_EQ(back.HalfWidth, 320);
  EXPECT_EQ(back.HalfHeight, 240);
}

TEST_F(OptionsFileTest, ReadingReplacesEverythingWithDefaultsFirst) {
  { std::ofstream(Path, std::ios::binary) << "VSync 1\r\n"; }
  OptionsFileName = Path;
  Options.Width = 1;
  Options.Windowed = 1;
  StartWindowed = 0;
  ReadOptions();
  EXPECT_EQ(Describe(Options), [] {
    TOptionsRec want;
    want.VSync = 1;
    return Describe(want);
  }());
  EXPECT_EQ(StartWindowed, 1);
  Options = TOptionsRec{};
}

// The game names the file and the line of a size it cannot open with.
TEST_F(OptionsFileTest, TheGameNamesTheLineOfASizeItCannotOpen) {
  OptionsFileName = Path;
  const struct {
    const char* Text;
    const char* Where;
  } cases[] = {
      {"Preset 0\r\nWidth 0\r\n", "line 2 \"Width 0\": Width must be 640 to 16384"},
      {"Height -3\r\nVSync 1\r\n", "line 1 \"Height -3\": Height must be 480 to 16384"},
      {"Width 800\nWidth 100000\n", "line 2 \"Width 100000\": Width must be 640 to 16384"},
      {"Height  abc", "line 1 \"Height  abc\": Height must be 480 to 16384"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    { std::ofstream(Path, std::ios::binary) << c.Text; }
    Options = TOptionsRec{};
    try {
      ReadOptions();
      ADD_FAILURE() << "the size should be refused";
    } catch (const TFileError& e) {
      EXPECT_EQ(e.Message.rfind("uOptions.ReadOptions: \"" + Path + "\" " + c.Where, 0), 0u)
          << e.Message;
    }
    EXPECT_EQ(Describe(Options), Describe(TOptionsRec{})) << "nothing is taken from a refused file";
  }
}

TEST_F(OptionsFileTest, ASettingsFileOfMoreThanSixteenKilobytesIsRefusedUnread) {
  OptionsFileName = Path;
  { std::ofstream(Path, std::ios::binary) << "VSync 1\r\n" << std::string(200000, ';'); }
  for (auto read : {+[] { ReadOptions(); }, +[] { ReadOptionsFile(OptionsFileName); }}) {
    try {
      read();
      ADD_FAILURE() << "the file should be refused";
    } catch (const TFileError& e) {
      EXPECT_NE(e.Message.find("\"" + Path + "\" is larger than 16384 bytes"), std::string::npos)
          << e.Message;
    }
  }
  Options = TOptionsRec{};
}

class OptionsFilePermissionsTest : public OptionsFileTest {
 protected:
  void SetUp() override {
    if (!PermissionsBind()) GTEST_SKIP() << PermissionsSkip;
    OptionsFileTest::SetUp();
  }
};

TEST_F(OptionsFilePermissionsTest, FailedWriteKeepsTheOldFileAndSaysWhere) {
  { std::ofstream(Path, std::ios::binary) << "Width 800\r\n"; }
  fs::permissions(Path, fs::perms::owner_read);
  fs::permissions(Dir, fs::perms::owner_read | fs::perms::owner_exec);
  try {
    WriteOptionsFile(Path, TOptionsRec{});
    FAIL() << "the write should fail";
  } catch (const TFileError& e) {
    EXPECT_NE(e.Message.find(Path), std::string::npos) << e.Message;
  }
  EXPECT_EQ(Bytes(), "Width 800\r\n");
}

TEST_F(OptionsFileTest, AFullDiskKeepsTheOldFileWholeAndSaysSo) {
  { std::ofstream(Path, std::ios::binary) << "Width 800\r\n"; }
  for (int64_t after : {int64_t(0), int64_t(10), int64_t(200)}) {
    SCOPED_TRACE(after);
    FileWriteFaultAfter = after;
    try {
      WriteOptionsFile(Path, TOptionsRec{});
      ADD_FAILURE() << "the write should fail";
    } catch (const TFileError& e) {
      EXPECT_EQ(e.Message.rfind("uOptions.WriteOptions: cannot write \"" + Path + "\": ", 0), 0u)
          << e.Message;
    }
    FileWriteFaultAfter = -1;
    EXPECT_EQ(Bytes(), "Width 800\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 1)
        << "no temporary file is left";
  }
}

TEST_F(OptionsFileTest, WriteIntoAMissingFolderSaysWhere) {
  const std::string path = (Dir / "missing" / "Options.txt").string();
  try {
    WriteOptionsFile(path, TOptionsRec{});
    FAIL() << "the write should fail";
  } catch (const TFileError& e) {
    EXPECT_EQ(e.Message.rfind("uOptions.WriteOptions: cannot write \"" + path + "\": ", 0), 0u)
        << e.Message;
  }
}

TEST_F(OptionsFileTest, ReadingAFolderIsAFileErrorNotACrash) {
  fs::create_directories(Path);
  EXPECT_THROW(ReadOptionsFile(Path), TFileError);
}

TEST_F(OptionsFileTest, GameWithoutSettingsStartsTheToolAndEnds) {
  // An empty game folder: no settings, no tool to start either.
  ProgramDir = Dir.string();
  OptionsStartDir = Dir.string();
  OptionsFileName = Path;
  OptionsToolName = (Dir / "Options").string();
  EXPECT_FALSE(OptionsFileExists());
  EXPECT_EQ(LoadGameSettings(), TSettingsStart::Failed);
  std::ifstream log(Dir / "Error.log", std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(log), {});
  EXPECT_NE(text.find("Program not found: \"" + OptionsToolName + "\"\r\n"), std::string::npos)
      << text;

  // A tool there to start: the game ends, not failing.
  { std::ofstream(OptionsToolName) << "#!/bin/sh\nexit 0\n"; }
  fs::permissions(OptionsToolName, fs::perms::owner_all);
  EXPECT_EQ(LoadGameSettings(), TSettingsStart::OptionsStarted);

  { std::ofstream(Path, std::ios::binary) << "Windowed 0\r\nWidth 800\r\n"; }
  EXPECT_EQ(LoadGameSettings(), TSettingsStart::Loaded);
  EXPECT_EQ(Options.Width, 800);
  EXPECT_EQ(StartWindowed, 0);
  // Settings that cannot be read end the game failing, not as a first start.
  { std::ofstream(Path, std::ios::binary) << "Width 5\r\n"; }
  EXPECT_EQ(LoadGameSettings(), TSettingsStart::Failed);
  Options = TOptionsRec{};
  StartWindowed = 1;
}

TEST(OptionsPresets, TableMatchesTheToolsList) {
  const char* names[] = {"User choice", "Best Quality",     "Good Quality",
                         "Parity",      "Good Performance", "Best Performance"};
  for (int i = 0; i < PresetCount; ++i) EXPECT_STREQ(Presets[i].Name, names[i]);
  EXPECT_EQ(Presets[1].Rate, TPick::Last);
  EXPECT_EQ(Presets[2].Rate, TPick::First);
  EXPECT_EQ(Presets[5].TargetWidth, 640);
}

TEST(OptionsPresets, ResolutionIsScannedFromTheEndElseTheSmallest) {
  using TSizes = std::vector<std::pair<int32_t, int32_t>>;
  const TSizes sizes = {{640, 480}, {1024, 768}, {800, 600}, {1280, 1024}, {1024, 600}};
  const uint64_t big = 64u << 20;
  struct {
    TSizes Sizes;
    int32_t W, H;
    uint64_t Memory;
    int32_t Want;
  } cases[] = {
      {sizes, 1024, 768, big, 4},                   // the last fitting, not the largest
      {sizes, 800, 600, big, 2},                    // exact fit
      {sizes, 640, 480, big, 0},                    // the first entry
      {sizes, 1024, 768, SmallVideoMemory - 1, 2},  // small adapter: at most 800x600
      {sizes, 1024, 768, SmallVideoMemory, 4},      // exactly 4 MB is not small
      {sizes, 639, 480, big, 0},                    // nothing fits: the smallest
      {{{1280, 1024}, {1280, 720}, {1600, 900}}, 1024, 768, big, 1},  // the fewest pixels
      {{}, 1024, 768, big, -1},                                       // no list at all
      {{{1024, 768}, {640, 480}}, 1280, 1024, big, 1},                // last entry
  };
  for (const auto& c : cases)
    EXPECT_EQ(PresetResolutionIndex(c.Sizes, c.W, c.H, c.Memory), c.Want)
        << c.W << "x" << c.H << " memory " << c.Memory;
}

}  // namespace
