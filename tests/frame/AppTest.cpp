// The application frame on the null device: the shell's keys, the fixed
// step rate under an injected counter, the statistics line and the frame's
// error texts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "TempProgramDir.h"
#include "config/uOptions.h"
#include "core/uInput.h"
#include "core/uT.h"
#include "core/uTimer.h"
#include "frame/FrameFixture.h"
#include "frame/uApp.h"
#include "frame/uGroup.h"
#include "game/uLevels.h"
#include "platform/Audio.h"
#include "platform/Events.h"
#include "platform/Graphics.h"
#include "platform/KeyMap.h"
#include "platform/System.h"
#include "render/uTGA.h"
#include "render/uV.h"
#include "store/uGameDat.h"

namespace {

namespace fs = std::filesystem;

bool Throws(const std::function<void()>& read) {
  try {
    read();
  } catch (const TFileError&) {
    return true;
  }
  return false;
}

// A counter the test moves by hand, in microseconds.
int64_t FakeNow = 0;
constexpr int64_t FakeFrequency = 1000000;

// A screen that consumes Enter, as a menu does.
class TEnterEater : public TBasic {
 public:
  bool KeyEvent(uint16_t key) override { return key == VK_RETURN; }
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectGraphicsBackEnd(TGraphicsBackEnd::Null);
    Temp = std::make_unique<TTempProgramDir>("wd-app");
    Dir = Temp->Path();
    // The root loads the game's fonts, and its texture table converts the
    // shipped JPEG pictures once (in a copy: the conversion removes them).
    const fs::path game(WD_GAME_DIR);
    fs::create_directory_symlink(game / "Fonts", Dir / "Fonts");
    fs::create_directories(Dir / "Textures" / "Tarvik");
    for (const char* f : {"Menu0Back.jpg", "BackMask.tga", "Tarvik/Publisher1_logo.jpg"})
      fs::copy_file(game / "Textures" / f, Dir / "Textures" / f);
    // The first step opens the splash screen, which shows these.
    for (const char* f : {"Tarvik/Tarvik.tga", "Tarvik/Text0.tga", "Tarvik/Text1.tga"})
      fs::create_symlink(game / "Textures" / f, Dir / "Textures" / f);
    ResetAllGlobals();
    // As the program body does before the frame starts: the pictures the
    // screens place need the pixel tables.
    InitPixelTables(Options.Width, Options.Height);
    FakeNow = 0;
    SetCounterSource([] { return FakeNow; }, FakeFrequency);
    ReadCounterFrequency();
    App = std::make_unique<TMyApp>();
    ASSERT_EQ(App->Create_(), 0);
    ASSERT_NE(Root, nullptr);
  }
  void TearDown() override {
    App->WindowProc(TMsg{WM_CLOSE, 0, 0});
    App.reset();
    ResetAllGlobals();
    SetCounterSource(nullptr, 0);
    ReadCounterFrequency();
    Temp.reset();
  }
  void Down(uint16_t vk) { App->WindowProc(TMsg{WM_KEYDOWN, vk, 0}); }
  void Up(uint16_t vk) { App->WindowProc(TMsg{WM_KEYUP, vk, 0}); }
  bool ClosePosted() {
    TMsg msg{};
    while (PeekPlatformMessage(msg))
      if (msg.Message == WM_CLOSE) return true;
    return false;
  }

  std::unique_ptr<TMyApp> App;
  fs::path Dir;
  std::unique_ptr<TTempProgramDir> Temp;
};

TEST_F(AppTest, CtrlEnterExactlyTogglesFullScreen) {
  // Ctrl, then Enter: one toggle; releasing and pressing again toggles back.
  Down(VK_CONTROL);
  Down(VK_RETURN);
  EXPECT_FALSE(App->Windowed);
  Up(VK_RETURN);
  Up(VK_CONTROL);
  Down(VK_CONTROL);
  Down(VK_RETURN);
  EXPECT_TRUE(App->Windowed);
  Up(VK_RETURN);
  Up(VK_CONTROL);

  // Enter alone, and Ctrl+Shift+Enter, do nothing.
  Down(VK_RETURN);
  Up(VK_RETURN);
  Down(VK_CONTROL);
  Down(VK_SHIFT);
  Down(VK_RETURN);
  EXPECT_TRUE(App->Windowed);
  Up(VK_RETURN);
  Up(VK_SHIFT);
  Up(VK_CONTROL);
}

TEST_F(AppTest, AKeyTheScreenConsumesDoesNotReachTheShell) {
  TEnterEater* screen = Root->Add(new TEnterEater);
  KeyFocus = screen;
  Down(VK_CONTROL);
  Down(VK_RETURN);
  EXPECT_TRUE(App->Windowed);
  Up(VK_RETURN);
  Up(VK_CONTROL);
  KeyFocus = nullptr;
}

TEST_F(AppTest, QuitKeyClosesAtTheEndOfTheSteps) {
  Down(VK_Q);
  EXPECT_EQ(QuitRequested, 1);
  EXPECT_FALSE(ClosePosted());  // not before the frame's steps ran
  App->UpdateFrame();
  EXPECT_TRUE(ClosePosted());
}

TEST_F(AppTest, StepsFollowTheCounterAtSixtyPerSecond) {
  App->RestartTimers();
  const uint32_t start = StepCounter;
  int passesWithoutStep = 0;
  // A loop pass every 5 ms for one second.
  for (int pass = 0; pass < 200; ++pass) {
    FakeNow += 5000;
    const uint32_t before = StepCounter;
    App->UpdateFrame();
    if (StepCounter == before) ++passesWithoutStep;
    EXPECT_LE(StepCounter - before, 1u);
  }
  EXPECT_EQ(StepCounter - start, 60u);
  EXPECT_GT(passesWithoutStep, 100);
  FakeNow += 5000;  // close the one-second rate window
  App->UpdateFrame();
  EXPECT_NEAR(App->StepTimer.Rate, 60.0f, 0.5f);

  // A two-second stall: every missed step runs before the next drawing.
  const uint32_t beforeStall = StepCounter;
  FakeNow += 2 * FakeFrequency;
  App->UpdateFrame();
  EXPECT_EQ(StepCounter - beforeStall, 120u);
}

TEST_F(AppTest, StatisticsLineAtMostFourTimesASecondAfterItsKey) {
  Down(VK_OEM_3);
  Up(VK_OEM_3);
  EXPECT_EQ(ShowStatistics, 1);
  ASSERT_NE(Root->StatsLabel, nullptr);
  App->RestartTimers();
  const int32_t before = Root->StatisticsUpdates;
  for (int pass = 0; pass < 100; ++pass) {  // one second in 10 ms passes
    FakeNow += 10000;
    App->UpdateFrame();
  }
  EXPECT_GE(Root->StatisticsUpdates - before, 3);
  EXPECT_LE(Root->StatisticsUpdates - before, 4);
  // The key alone again turns it off; with another key held it does nothing.
  Down(VK_SHIFT);
  Down(VK_OEM_3);
  EXPECT_EQ(ShowStatistics, 1);
  Up(VK_OEM_3);
  Up(VK_SHIFT);
}

TEST_F(AppTest, StatisticsLineText) {
  StepCounter = 42;
  const std::string line = App->BuildStatisticsLine();
  EXPECT_EQ(line.rfind("00042  FPS: ", 0), 0u) << line;
  EXPECT_NE(line.find("  SPS: "), std::string::npos);
  EXPECT_NE(line.find("  WIN:   0.00   vMem: "), std::string::npos) << line;
  EXPECT_NE(line.find("mb Mode: Window"), std::string::npos) << line;
  // The null card's 64 MB, less what the frame's pictures hold: a real
  // figure, never the 32-bit ceiling of 4095.1048575mb.
  uint64_t left = 0;
  ASSERT_TRUE(D3DDevice->GetReportedVideoMemoryLeft(left));
  EXPECT_LE(left, uint64_t{64} << 20);
  EXPECT_NE(line.find("vMem: " + std::to_string(left / 1048576) + "." +
                      std::to_string(left % 1048576) + "mb"),
            std::string::npos)
      << line;
  Options.Windowed = 0;
  EXPECT_NE(App->BuildStatisticsLine().find("mb Mode: FullScr"), std::string::npos);
}

// The disk is full at exit: the key log cannot be written, nor the report
// of that into the error log. The program still ends in order, and the
// store's exit save keeps what only it would keep.
TEST_F(AppTest, AFullDiskAtExitStillRunsTheStoreSave) {
  ASSERT_TRUE(AddPlayer("Ada", "Tutorial"));
  GameDat.SoundVolume = 0.25f;  // saved by nothing but the exit save
  // Neither can be written over: both names are taken by folders.
  fs::remove(Dir / "Error.log");
  fs::create_directory(Dir / "Error.log");
  fs::create_directory(Dir / "KeyArray.dat");
  testing::internal::CaptureStderr();
  App->WindowProc(TMsg{WM_CLOSE, 0, 0});
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Root, nullptr);
  EXPECT_NE(shown.find("TMyKB.WriteLog: cannot write"), std::string::npos) << shown;
  EXPECT_NE(shown.find("(not in the error log: "), std::string::npos) << shown;
  ResetStore();
  LoadStore();
  EXPECT_EQ(GameDat.Players.Count, 1);
  EXPECT_FLOAT_EQ(GameDat.SoundVolume, 0.25f);
}

// Every reader of the game meets a pipe in a file's place: each refuses it
// at once (a pipe without a writer would hold the start for ever).
TEST(FileOpening, EveryReaderRefusesAPipeAtOnce) {
  TTempProgramDir temp("wd-pipes");
  const fs::path dir = temp.Path();
  fs::create_directories(dir / "SavedData");
  fs::create_directories(dir / "Collections");
  const auto pipe = [&](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path; };
  const struct {
    const char* Name;
    std::function<bool(const std::string&)> Refuses;
  } readers[] = {
      {"a whole file",
       [](const std::string& p) { return Throws([&] { ReadWholeFile(p, "Test"); }); }},
      {"a picture's header",
       [](const std::string& p) {
         TTGAHeader header;
         return Throws([&] { ReadTGAHeader(p, header); });
       }},
      {"the settings", [](const std::string& p) { return Throws([&] { ReadOptionsFile(p); }); }},
      {"a key log",
       [](const std::string& p) {
         TKeyRecording recording;
         return !ReadKeyRecording(p, recording).empty();
       }},
      {"a collection",
       [](const std::string& p) {
         auto header = std::make_unique<TCollectionHeader>();
         return !ReadCollectionHeader(p, *header);
       }},
      {"a module",
       [](const std::string& p) {
         const auto mixer = CreateNullAudioMixer();
         return mixer->Init(-1, 44100, 0) && mixer->MusicLoad(p, 0) == 0;
       }},
  };
  int n = 0;
  for (const auto& r : readers) {
    SCOPED_TRACE(r.Name);
    const fs::path path = dir / ("pipe" + std::to_string(n++));
    pipe(path);
    EXPECT_TRUE(r.Refuses(path.string()));
  }
  // The player store is kept aside as damaged; the log cannot be written.
  pipe(dir / "SavedData" / "Game.dat");
  ResetStore();
  LoadStore();
  EXPECT_EQ(GameDat.Players.Count, 0);
  ResetStore();
  fs::remove(dir / "Error.log");  // the store's report made it
  pipe(dir / "Error.log");
  EXPECT_THROW(StartErrorLog(), TFileError);
  EXPECT_THROW(LogLine("held"), TFileError);
}

// The log is written in the program folder only: a link placed under its
// name is refused, and what it leads to stays as it was.
TEST(FileOpening, TheLogIsNeverWrittenThroughALink) {
  TTempProgramDir temp("wd-loglink");
  const fs::path dir = temp.Path();
  { std::ofstream(dir / "victim.txt") << "keep"; }
  fs::create_symlink(dir / "victim.txt", dir / "Error.log");
  try {
    LogLine("planted");
    ADD_FAILURE() << "written through the link";
  } catch (const TFileError& e) {
    EXPECT_NE(e.Message.find("The error log is not a file of its own"), std::string::npos)
        << e.Message;
  }
  std::ifstream in(dir / "victim.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

TEST(FrameErrors, TextsByCode) {
  EXPECT_EQ(FrameErrorText(APPERR_RESIZEFAILED), "Could not reset the Direct3D device.");
  EXPECT_EQ(FrameErrorText(static_cast<int32_t>(0x8007000E)), "Not enough memory.");
  EXPECT_EQ(FrameErrorText(APPERR_MEDIANOTFOUND), "Could not load required media.");
  EXPECT_EQ(FrameErrorText(12345),
            "Generic application error. Enable\ndebug output for detailed information.");
  EXPECT_EQ(FrameErrorText(APPERR_NODIRECT3D).substr(0, 38),
            "Could not initialize Direct3D. You may");
}

}  // namespace
