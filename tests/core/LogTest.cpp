// The error log and the reporting calls, in a temporary program folder:
// the start block and its size rule, line endings, write failures, the
// Direct3D result texts and what CheckD3D, ReportError and ReportMessage
// write and draw.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ScopedEnv.h"
#include "TempProgramDir.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "platform/Desktop.h"

namespace {

namespace fs = std::filesystem;

const std::string kStars = std::string(64, '*') + "\r\n";
const std::string kStartBlock = kStars + kStars + kStars + kStars + kStars;

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Temp = std::make_unique<TTempProgramDir>("wd-log");
    Dir = Temp->Path();
  }
  void TearDown() override { Temp.reset(); }
  std::string ReadLog() const {
    std::ifstream file(Dir / "Error.log", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Dir / name, std::ios::binary) << bytes;
  }
  fs::path Dir;
  std::unique_ptr<TTempProgramDir> Temp;
};

TEST_F(LogTest, StartBlockWithoutSettingsIsFiveStarLines) {
  StartErrorLog();
  EXPECT_EQ(ReadLog(), kStartBlock);
  EXPECT_EQ(ErrorLogPath(), ProgramDir + "\\Error.log");
}

TEST_F(LogTest, StartBlockCopiesTheSettingsLineByLine) {
  // Mixed line ends and a last line without one; each comes out with CR LF.
  Write("Options.txt", "Width 1024\r\nHeight 768\n\nVSync 0");
  StartErrorLog();
  EXPECT_EQ(ReadLog(), kStartBlock +
                           "****-----------------------Options.txt----------------------****\r\n"
                           "Width 1024\r\nHeight 768\r\n\r\nVSync 0\r\n"
                           "****--------------------------------------------------------****\r\n"
                           "\r\n");
}

TEST_F(LogTest, OversizedLogIsCutAtStartExactLimitIsKept) {
  const struct {
    size_t Size;
    bool Kept;
  } cases[] = {{204800, true}, {204801, false}, {10, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Size);
    const std::string old(c.Size, 'x');
    Write("Error.log", old);
    StartErrorLog();
    EXPECT_EQ(ReadLog(), (c.Kept ? old : std::string()) + kStartBlock);
  }
}

TEST_F(LogTest, LinesEndInCrLfAndAreOnDiskAtOnce) {
  LogLine("first");
  EXPECT_EQ(ReadLog(), "first\r\n");
  LogLine("");
  LogLine("TGroup.RestoreDeviceObjects: CreateLights failed");
  EXPECT_EQ(ReadLog(), "first\r\n\r\nTGroup.RestoreDeviceObjects: CreateLights failed\r\n");
}

// One event a line: control bytes a text brings (from a store's name, say)
// cannot forge lines or reach a terminal that shows the log.
TEST_F(LogTest, ControlBytesAreWrittenAsEscapes) {
  LogLine("uGameDat: \"Ann\x1b[2J\r\nforged\"");
  EXPECT_EQ(ReadLog(), "uGameDat: \"Ann\\x1B[2J\\x0D\\x0Aforged\"\r\n");
}

TEST_F(LogTest, UnwritableLogThrowsAFileErrorNamingIt) {
  ProgramDir = (Dir / "no such folder").string();
  try {
    LogLine("lost");
    FAIL() << "no TFileError";
  } catch (const TFileError& e) {
    EXPECT_NE(e.Message.find("no such folder"), std::string::npos) << e.Message;
    EXPECT_NE(e.Message.find("Error.log"), std::string::npos) << e.Message;
  }
  // A caller that knows only the standard exceptions reads the same text.
  try {
    StartErrorLog();
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("no such folder"), std::string::npos) << e.what();
  }
}

// A fresh process that never set its program folder (a test program, a
// tool) logs into the current folder, never at the file system's root.
TEST(LogStartTest, AnUnsetProgramFolderIsTheCurrentOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process
  EXPECT_EXIT(std::exit(ResolvePath(ErrorLogPath()) == "./Error.log" ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
}

TEST_F(LogTest, CheckD3DLogsFailuresOnly) {
  const struct {
    uint32_t Code;
    const char* Logged;  // nullptr: nothing
  } cases[] = {
      {0x88760868,
       "The device is lost and cannot be restored at the current time, so rendering is not "
       "possible."},
      {0x82000001, "Unrecognized Error"},
      {0x80000000, "Unrecognized Error"},
      {0, nullptr},
      {1, nullptr},  // S_FALSE
      {0x7FFFFFFF, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    fs::remove(Dir / "Error.log");
    const uint32_t seed = RandSeed;
    CheckD3D(static_cast<int32_t>(c.Code));
    EXPECT_EQ(ReadLog(), c.Logged ? std::string(c.Logged) + "\r\n" : std::string());
    // A report takes exactly one draw of the generator; success takes none.
    EXPECT_EQ(RandSeed, c.Logged ? seed * 134775813u + 1u : seed);
  }
}

TEST_F(LogTest, ReportErrorLogsAndHandsOverWithOneDraw) {
  RandSeed = 500;
  testing::internal::CaptureStderr();
  ReportError("uMapWin.SetCellSize : WinMap=nil");
  ReportMessage("not logged");
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadLog(), "uMapWin.SetCellSize : WinMap=nil\r\n");
  EXPECT_NE(shown.find("uMapWin.SetCellSize : WinMap=nil\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("not logged\n"), std::string::npos) << shown;
  // One draw of the shared generator per report, no more.
  uint32_t seed = 500;
  seed = seed * 134775813u + 1u;
  seed = seed * 134775813u + 1u;
  EXPECT_EQ(RandSeed, seed);
}

TEST_F(LogTest, QuietReportsWriteAndShowNothingButDrawAsLoudOnes) {
  RandSeed = 500;
  testing::internal::CaptureStderr();
  {
    TQuietReports quiet;
    EXPECT_TRUE(ReportsQuiet());
    { TQuietReports nested; }
    EXPECT_TRUE(ReportsQuiet());
    ReportError("TMap.LoadLevel: the level could not be loaded");
    ReportMessage("not shown");
    LogLine("not logged");
  }
  EXPECT_FALSE(ReportsQuiet());
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadLog(), "");
  EXPECT_EQ(shown, "");
  // Two reports, two draws: the replayed course is the one played.
  uint32_t seed = 500;
  seed = seed * 134775813u + 1u;
  seed = seed * 134775813u + 1u;
  EXPECT_EQ(RandSeed, seed);
  ReportError("heard again");
  EXPECT_EQ(ReadLog(), "heard again\r\n");
}

// A display program that does not take the text (here: a listener that
// hangs up, as a squatter's would): the text is shown in a box of the
// game's own all the same, never only logged.
TEST_F(LogTest, ATextTheDisplayProgramDoesNotTakeIsShownInABoxOfTheGamesOwn) {
  const fs::path runtime = Dir / "run";
  fs::create_directory(runtime);
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  TScopedEnv env("XDG_RUNTIME_DIR", runtime.c_str());
  TScopedEnv messages("WORMDRIFT_MESSAGES", nullptr);
  TScopedEnv display("DISPLAY", ":wormdrift-test");
  const int server = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string socketPath = (runtime / "wormdrift-vantrel.sock").string();
  std::strcpy(addr.sun_path, socketPath.c_str());
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(server, 4), 0);
  std::thread listener([&] { close(accept(server, nullptr, nullptr)); });
  static std::vector<std::string> boxes;
  boxes.clear();
  const auto saved = Desktop.MessageBox;
  Desktop.MessageBox = [](const std::string&, const std::string& text, TMessageBoxKind) {
    boxes.push_back(text);
    return true;
  };
  testing::internal::CaptureStderr();
  ReportError("uGameDat.SaveStore: cannot write \"SavedData/Game.dat\": writing failed");
  testing::internal::GetCapturedStderr();
  Desktop.MessageBox = saved;
  listener.join();
  close(server);
  EXPECT_EQ(boxes, std::vector<std::string>{
                       "uGameDat.SaveStore: cannot write \"SavedData/Game.dat\": writing failed"});
  EXPECT_NE(ReadLog().find("ReportMessage: the line above was not shown"), std::string::npos);
}

TEST(D3DErrorTextTest, TableSpotChecks) {
  const struct {
    uint32_t Code;
    const char* Text;
  } cases[] = {
      {0, "No error occurred."},
      {0x80004005, "An undetermined error occurred inside the Direct3D subsystem."},
      {0x80070057, "An invalid parameter was passed to the returning function"},
      {0x8876081D,
       "The application is requesting more texture-filtering operations than the device"},
      {0x88760826,
       "The current textures cannot be used simultaneously. This generally occurs when a "
       "multitexture device "
       "requires that all palletized textures simultaneously enabled also share the same palette."},
      {0x8876086C,
       "The method call is invalid. For example, a method's parameter may have an invalid value."},
      {0x88760820, "Unrecognized Error"},  // the gap in the table
      {0x82000001, "Unrecognized Error"},
      {1, "Unrecognized Error"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(D3DErrorText(static_cast<int32_t>(c.Code)), c.Text) << std::hex << c.Code;
}

TEST_F(LogTest, CollectionPathIsUnderTheProgramFolder) {
  EXPECT_EQ(CollectionPath("Main.cln"), ProgramDir + "\\Collections\\Main.cln");
}

TEST_F(LogTest, AnOversizedSettingsFileIsNotCopiedIntoTheLog) {
  Write("Options.txt", std::string(300000, 'x'));
  StartErrorLog();
  EXPECT_EQ(ReadLog(), kStartBlock +
                           "****-----------------------Options.txt----------------------****\r\n"
                           "(300000 bytes, more than a settings file holds; not copied)\r\n"
                           "****--------------------------------------------------------****\r\n"
                           "\r\n");
}

// A text no display program takes stays in the log with the reason, once.
TEST_F(LogTest, TextsThatCannotBeShownStayInTheLogWithTheReason) {
  // No "stderr" mode, a runtime folder of the test's own, and a Vantrel
  // that ends at once (a missing one would open a message box).
  const std::string oldMode =
      std::getenv("WORMDRIFT_MESSAGES") ? std::getenv("WORMDRIFT_MESSAGES") : "";
  const std::string oldRuntime =
      std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
  fs::create_directory(Dir / "run");
  fs::permissions(Dir / "run", fs::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", (Dir / "run").c_str(), 1);
  Write("Vantrel", "#!/bin/sh\nexit 1\n");
  fs::permissions(Dir / "Vantrel", fs::perms::owner_all);
  unsetenv("WORMDRIFT_MESSAGES");
  ReportMessage("Only reported");
  ReportError("Reported and logged");
  setenv("WORMDRIFT_MESSAGES", oldMode.empty() ? "stderr" : oldMode.c_str(), 1);
  if (oldRuntime.empty())
    unsetenv("XDG_RUNTIME_DIR");
  else
    setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
  const std::string log = ReadLog();
  const std::string why = "Vantrel ended without listening on \"" + (Dir / "run").string() +
                          "/wormdrift-vantrel.sock\"";
  EXPECT_NE(log.find("ReportMessage: not shown, " + why + ": Only reported\r\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("Reported and logged\r\nReportMessage: the line above was not shown, " + why +
                     "\r\n"),
            std::string::npos)
      << log;
}

}  // namespace
