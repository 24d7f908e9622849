// Starting a sibling program, as the hand-over starts Vantrel: WinExec's
// codes for each way it can fail, and a program that really starts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/System.h"

namespace fs = std::filesystem;

namespace {

class SiblingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wd-sibling-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Dir = pattern;
    Write("Plain", "just text", 0644);
    Write("Garbage", "\x7f\x01\x02 not a program", 0755);
    Write("Marker", "#!/bin/sh\necho started > \"$(dirname \"$0\")/started.txt\"\n", 0755);
    fs::create_directory(Dir + "/Folder");
  }
  void TearDown() override { fs::remove_all(Dir); }
  void Write(const std::string& name, const std::string& text, mode_t mode) {
    std::ofstream(Dir + "/" + name) << text;
    chmod((Dir + "/" + name).c_str(), mode);
  }
  std::string Dir;
};

TEST_F(SiblingTest, FailuresGiveWinExecsCodes) {
  struct Case {
    std::string Folder, Name;
    int32_t Code;
  };
  const Case cases[] = {
      {"/nonexistent-folder", "Vantrel.exe", 3},
      {Dir + "/Plain", "Vantrel.exe", 3},  // a file is no folder
      {Dir, "Missing.exe", 2},
      {Dir, "", 2},
      {Dir, ".exe", 2},
      {Dir, "../Plain", 2},  // never a path out of the folder
      {Dir, "..", 2},
      {Dir, "Plain.exe", 5},  // not executable
      {Dir, "Folder", 5},
      {Dir, "Garbage", 11},  // not a program
  };
  for (const Case& c : cases)
    EXPECT_EQ(StartSiblingProgram(c.Folder, c.Name), c.Code) << c.Folder << " " << c.Name;
}

TEST_F(SiblingTest, StartsTheProgramWithoutItsExeAndWithoutRegardToCase) {
  EXPECT_EQ(StartSiblingProgram(Dir, "MARKER.EXE"), 33);
  // The program runs apart from us; wait (boundedly) for its mark.
  const std::string marker = Dir + "/started.txt";
  for (int i = 0; i < 500 && !fs::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(marker));
}

TEST(SystemTest, AnInjectedCounterReplacesTheRealOneUntilRemoved) {
  int64_t now = 1000;
  SetCounterSource([&] { return now; }, 6000000);
  EXPECT_EQ(PerformanceCounter(), 1000);
  now = 7000;
  EXPECT_EQ(PerformanceCounter(), 7000);
  EXPECT_EQ(PerformanceFrequency(), 6000000);
  EXPECT_EQ(TickCount(), 1u);  // 7000 counts of 6 MHz: 1 ms
  now = 6000000LL * 3600;      // an hour in
  EXPECT_EQ(TickCount(), 3600000u);
  SetCounterSource(nullptr, 0);
  EXPECT_GT(PerformanceFrequency(), 0);
  EXPECT_NE(PerformanceCounter(), 7000);
}

TEST(SystemTest, MessageBoxesGoToStandardErrorInTests) {
  const char* old = std::getenv("WORMDRIFT_MESSAGES");
  const std::string saved = old ? old : "";
  setenv("WORMDRIFT_MESSAGES", "stderr", 1);
  ::testing::internal::CaptureStderr();
  PlatformMessageBox("Wormdrift", "Program not found: \"Vantrel.exe\"", TMessageBoxKind::Error);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Error: Wormdrift: Program not found: \"Vantrel.exe\"\n");
  if (old)
    setenv("WORMDRIFT_MESSAGES", saved.c_str(), 1);
  else
    unsetenv("WORMDRIFT_MESSAGES");
}

TEST(SystemTest, DeveloperMachineOnlyWhenTheSwitchIsOne) {
  const char* old = std::getenv("WORMDRIFT_DEVELOPER");
  const std::string saved = old ? old : "";
  for (const auto& [value, expected] :
       {std::pair{"1", true}, {"0", false}, {"yes", false}, {"11", false}}) {
    setenv("WORMDRIFT_DEVELOPER", value, 1);
    EXPECT_EQ(PlatformIsDeveloperMachine(), expected) << value;
  }
  unsetenv("WORMDRIFT_DEVELOPER");
  EXPECT_FALSE(PlatformIsDeveloperMachine());
  if (old) setenv("WORMDRIFT_DEVELOPER", saved.c_str(), 1);
}

}  // namespace
