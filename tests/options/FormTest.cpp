// The options window's flows, without a window.
#include "OptionsFixture.h"

namespace {

// A save of the settings that died left its temporary beside the file: the
// tool's next start deletes it.
TEST_F(OptionsFormTest, TheTemporariesOfASaveThatDiedGoAtTheNextStart) {
  std::ofstream(Dir / "Options.txt.tmp-0a1b2c3d4e5f") << "Width 8";
  ASSERT_TRUE(Form.Create(&A));
  EXPECT_FALSE(std::filesystem::exists(Dir / "Options.txt.tmp-0a1b2c3d4e5f"));
}

TEST_F(OptionsFormTest, FirstStartTakesGoodQualityUnsaved) {
  ASSERT_TRUE(Form.Create(&A));
  EXPECT_EQ(Form.Caption, "Wormdrift Options *");
  EXPECT_TRUE(Form.SaveEnabled);
  EXPECT_FALSE(Form.RunEnabled);
  EXPECT_EQ(Form.PresetIndex, 2);
  EXPECT_FALSE(Form.Windowed.Checked);
  // The largest size up to 1024x768, its last depth, its first rate.
  EXPECT_EQ(Form.ModeList.Shown(), "1024x768");
  EXPECT_EQ(Form.DepthList.Shown(), "32 bit");
  EXPECT_EQ(Form.RateList.Shown(), "60 Hz");
  EXPECT_EQ(Form.FormatText, "X8R8G8B8");
  EXPECT_TRUE(Form.Flags[FlagSoundEnabled].Checked);
  EXPECT_FALSE(Form.Flags[FlagSimpleAnime].Checked);
  EXPECT_FALSE(Form.ModeList.Enabled);  // a preset holds the single values
  EXPECT_TRUE(Messages.empty());
}

// A display without the preset's size gets the nearest it has: the largest
// not above the target, else the smallest above it; a save then writes a
// mode of the display with its depth, rate and format.
TEST_F(OptionsFormTest, FirstStartTakesTheNearestModeTheDisplayHas) {
  struct TSize {
    uint32_t W, H;
  };
  const struct {
    std::vector<TSize> Modes;
    int32_t Preset;  // 2 "Good Quality" is the first start's, 1024x768
    const char* Want;
  } cases[] = {
      {{{1280, 1024}}, 2, "1280x1024"},                           // one larger mode only
      {{{640, 480}, {800, 600}, {1280, 1024}}, 2, "800x600"},     // the largest not above
      {{{1024, 600}, {800, 600}}, 2, "800x600"},                  // the last listed that fits
      {{{1920, 1080}, {1280, 720}, {1152, 864}}, 2, "1280x720"},  // above: the fewest pixels
      {{{1920, 1080}, {1280, 1024}}, 5, "1280x1024"},             // 640x480 wanted
      {{{1600, 1200}, {1280, 800}, {1024, 768}}, 3, "1024x768"},  // 800x600 wanted
      {{{1024, 768}}, 2, "1024x768"},                             // an exact fit
  };
  for (const auto& c : cases) {
    TFakeAdapter a;
    a.Desktop = {c.Modes[0].W, c.Modes[0].H, 60, D3DFMT_X8R8G8B8};
    for (const TSize& m : c.Modes) a.AddMode(m.W, m.H, 60, D3DFMT_X8R8G8B8);
    a.Accept(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 0);
    std::filesystem::remove(OptionsFileName);
    TOptionsForm form;
    form.ShowMessage = Form.ShowMessage;
    form.SoundTest = Form.SoundTest;
    ASSERT_TRUE(form.Create(&a)) << c.Want;
    if (c.Preset != 2) form.ChoosePreset(c.Preset);
    EXPECT_EQ(form.ModeList.Shown(), c.Want);
    EXPECT_EQ(form.DepthList.Shown(), "32 bit") << c.Want;
    EXPECT_EQ(form.RateList.Shown(), "60 Hz") << c.Want;
    EXPECT_EQ(form.FormatText, "X8R8G8B8") << c.Want;
    ASSERT_TRUE(form.Save());
    const TOptionsRec saved = ReadOptionsFile(OptionsFileName);
    EXPECT_EQ(std::to_string(saved.Width) + "x" + std::to_string(saved.Height), c.Want);
    EXPECT_EQ(saved.RefreshRate, 60) << c.Want;
    EXPECT_EQ(saved.Format, D3DFMT_X8R8G8B8) << c.Want;
  }
  EXPECT_TRUE(Messages.empty());
}

// Without a single usable mode the lists stay empty, and a save writes the
// default size rather than none (also over a settings file that had none).
TEST_F(OptionsFormTest, NoUsableModeSavesTheDefaultSize) {
  A.Modes = {{512, 384, 60, D3DFMT_X8R8G8B8}};
  WriteSettings("Preset 0\r\nWidth 0\r\nHeight 0\r\n");
  ASSERT_TRUE(Form.Create(&A));
  EXPECT_TRUE(Form.ModeList.Items.empty());
  EXPECT_EQ(Form.Gathered().Width, 1024);
  EXPECT_EQ(Form.Gathered().Height, 768);
}

TEST_F(OptionsFormTest, SavingClearsTheMarkAndAnyChangeBringsItBack) {
  ASSERT_TRUE(Form.Create(&A));
  ASSERT_TRUE(Form.Save());
  EXPECT_EQ(Form.Caption, "Wormdrift Options");
  EXPECT_FALSE(Form.SaveEnabled);
  EXPECT_TRUE(Form.RunEnabled);
  EXPECT_EQ(SettingsBytes(),
            "Preset               2\r\n"
            "Windowed             0\r\n"
            "Width                1024\r\n"
            "Height               768\r\n"
            "Format               X8R8G8B8\r\n"
            "RefreshRate          60\r\n"
            "WindowBorder         0\r\n"
            "MenuAnime            1\r\n"
            "SkyGradient          1\r\n"
            "SkyObjects           1\r\n"
            "VSync                1\r\n"
            "SoundEnabled         1\r\n"
            "SeparateLevel        0\r\n"
            "SimpleAnime          0\r\n"
            "WaitGPU              0\r\n");
  Form.ChoosePreset(0);
  EXPECT_EQ(Form.Caption, "Wormdrift Options *");
  Form.ChoosePreset(2);
  EXPECT_EQ(Form.Caption, "Wormdrift Options");
  Form.ChoosePreset(0);
  Form.Save();
  Form.SetFlag(FlagWaitGPU, true);
  EXPECT_EQ(Form.Caption, "Wormdrift Options *");
  EXPECT_FALSE(Form.RunEnabled);
  Form.SetFlag(FlagWaitGPU, false);
  EXPECT_TRUE(Form.RunEnabled);
}

TEST_F(OptionsFormTest, SavedFileLoadsBackUnmodified) {
  ASSERT_TRUE(Form.Create(&A));
  Form.ChoosePreset(0);
  Form.ChooseMode(IndexOf(Form.ModeList, "800x600"));
  Form.ChooseDepth(IndexOf(Form.DepthList, "16 bit"));
  ASSERT_TRUE(Form.Save());
  TOptionsForm again;
  again.ShowMessage = Form.ShowMessage;
  again.SoundTest = Form.SoundTest;
  ASSERT_TRUE(again.Create(&A));
  EXPECT_EQ(again.Caption, "Wormdrift Options") << SettingsBytes();
  EXPECT_EQ(again.ModeList.Shown(), "800x600");
  EXPECT_EQ(again.DepthList.Shown(), "16 bit");
  EXPECT_EQ(again.FormatText, "R5G6B5");
}

TEST_F(OptionsFormTest, UserChoiceKeepsThePresetsValuesAndFreesTheControls) {
  ASSERT_TRUE(Form.Create(&A));
  Form.ChoosePreset(5);
  EXPECT_FALSE(Form.Flags[FlagMenuAnime].Enabled);
  Form.ChoosePreset(0);
  EXPECT_EQ(Form.ModeList.Shown(), "640x480");
  EXPECT_EQ(Form.DepthList.Shown(), "32 bit");
  EXPECT_TRUE(Form.Flags[FlagSimpleAnime].Checked);
  EXPECT_FALSE(Form.Flags[FlagVSync].Checked);
  EXPECT_FALSE(Form.Flags[FlagSkyGradient].Checked);
  EXPECT_TRUE(Form.ModeList.Enabled);
  EXPECT_TRUE(Form.Flags[FlagMenuAnime].Enabled);
  EXPECT_TRUE(Form.Windowed.Enabled);
  EXPECT_FALSE(Form.Flags[FlagSeparateLevel].Enabled);  // developers only
}

TEST_F(OptionsFormTest, PresetsPickDepthAndRateAtTheirEnds) {
  ASSERT_TRUE(Form.Create(&A));
  Form.ChoosePreset(1);  // Best Quality: last depth, last rate
  EXPECT_EQ(Form.ModeList.Shown(), "1024x768");
  EXPECT_EQ(Form.DepthList.Shown(), "32 bit");
  EXPECT_EQ(Form.RateList.Shown(), "75 Hz");
  Form.ChoosePreset(3);  // Parity: 800x600, first depth, first rate
  EXPECT_EQ(Form.ModeList.Shown(), "800x600");
  EXPECT_EQ(Form.DepthList.Shown(), "16 bit");
  EXPECT_EQ(Form.RateList.Shown(), "60 Hz");
  EXPECT_EQ(Form.FormatText, "R5G6B5");
}

TEST_F(OptionsFormTest, PresetSoundTestIsSilent) {
  SoundWorks = false;
  ASSERT_TRUE(Form.Create(&A));
  EXPECT_FALSE(Form.Flags[FlagSoundEnabled].Checked);
  EXPECT_TRUE(Messages.empty());
  // Checked by hand, the failure is shown and the box unchecked.
  Form.ChoosePreset(0);
  Form.SetFlag(FlagSoundEnabled, true);
  EXPECT_FALSE(Form.Flags[FlagSoundEnabled].Checked);
  EXPECT_EQ(Messages, std::vector<std::string>{"No sound driver"});
}

TEST_F(OptionsFormTest, SmallCardPresetsStayAt800x600) {
  A.VideoMemory = 2u << 20;
  ASSERT_TRUE(Form.Create(&A));
  EXPECT_EQ(Form.ModeList.Items, (std::vector<std::string>{"640x480", "800x600"}));
  EXPECT_EQ(Form.ModeList.Shown(), "800x600");
}

TEST_F(OptionsFormTest, CancelOnCloseKeepsTheWindowAndItsValues) {
  ASSERT_TRUE(Form.Create(&A));
  Form.ChoosePreset(4);
  const TOptionsRec before = Form.Gathered();
  int asked = 0;
  EXPECT_FALSE(Form.CanClose([&] {
    ++asked;
    return TCloseAnswer::Cancel;
  }));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(SameOptions(Form.Gathered(), before));
  EXPECT_FALSE(std::filesystem::exists(OptionsFileName));
  EXPECT_TRUE(Form.CanClose([] { return TCloseAnswer::No; }));
  EXPECT_FALSE(std::filesystem::exists(OptionsFileName));
  EXPECT_TRUE(Form.CanClose([] { return TCloseAnswer::Yes; }));
  EXPECT_TRUE(std::filesystem::exists(OptionsFileName));
  // Saved: closing asks nothing.
  EXPECT_TRUE(Form.CanClose([&] {
    ++asked;
    return TCloseAnswer::Cancel;
  }));
  EXPECT_EQ(asked, 1);
}

TEST_F(OptionsFormTest, UnwritableSettingsShowTheErrorAndKeepEverything) {
  ASSERT_TRUE(Form.Create(&A));
  OptionsFileName = (Dir / "gone" / "Options.txt").string();
  Form.OptionsPath = OptionsFileName;
  EXPECT_FALSE(Form.Save());
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(Messages[0].find(OptionsFileName), std::string::npos);
  EXPECT_EQ(Form.Caption, "Wormdrift Options *");
  EXPECT_EQ(Form.PresetIndex, 2);
  EXPECT_FALSE(Form.CanClose([] { return TCloseAnswer::Yes; }));  // Yes, but saving failed
}

TEST_F(OptionsFormTest, WindowedTakesTheDesktopAndItsSizes) {
  ASSERT_TRUE(Form.Create(&A));
  Form.ChoosePreset(0);
  Form.ToggleWindowed(true);
  EXPECT_EQ(Form.ModeList.Items,
            (std::vector<std::string>{"640x480", "800x600", "1024x768"}));  // no 1280x1024
  EXPECT_TRUE(Form.DepthList.EditStyle);
  EXPECT_EQ(Form.DepthList.Text, "32 bit");
  EXPECT_EQ(Form.RateList.Text, "60 Hz");
  EXPECT_FALSE(Form.DepthList.Enabled);
  EXPECT_EQ(Form.ScreenModeCaption, "Window size");
  EXPECT_EQ(Form.FormatText, "X8R8G8B8");
  EXPECT_EQ(Form.Gathered().RefreshRate, 60);
  Form.ToggleWindowed(false);
  EXPECT_EQ(Form.ModeList.Items.size(), 4u);
  EXPECT_FALSE(Form.DepthList.EditStyle);
  EXPECT_EQ(Form.ScreenModeCaption, "Screen resolution");
}

TEST_F(OptionsFormTest, WindowBorderOnlyForAWindowSmallerThanTheDesktop) {
  ASSERT_TRUE(Form.Create(&A));
  Form.ChoosePreset(0);
  Form.ToggleWindowed(true);
  Form.ChooseMode(IndexOf(Form.ModeList, "800x600"));
  EXPECT_EQ(Form.Gathered().WindowBorder, 1);
  Form.ChooseMode(IndexOf(Form.ModeList, "1024x768"));
  EXPECT_EQ(Form.Gathered().WindowBorder, 0);
  Form.ToggleWindowed(false);
  Form.ChooseMode(IndexOf(Form.ModeList, "800x600"));
  EXPECT_EQ(Form.Gathered().WindowBorder, 0);
}

TEST_F(OptionsFormTest, AdapterThatCannotRenderWindowedUnchecksWindowed) {
  A.Caps.Caps2 = 0;
  WriteSettings("Preset 0\r\nWindowed 1\r\n");
  ASSERT_TRUE(Form.Create(&A));
  EXPECT_FALSE(Form.Windowed.Checked);
  Form.ToggleWindowed(true);
  EXPECT_FALSE(Form.Windowed.Checked);
}

TEST_F(OptionsFormTest, LoadingFitsTheSavedValuesToTheAdapter) {
  A.Modes.erase(A.Modes.begin() + 9);  // no 1280x1024
  WriteSettings(
      "Preset 0\r\nWindowed 0\r\nWidth 1280\r\nHeight 1024\r\nFormat R5G6B5\r\nRefreshRate 80\r\n");
  ASSERT_TRUE(Form.Create(&A));
  EXPECT_EQ(Form.ModeList.Shown(), "1024x768");
  EXPECT_EQ(Form.DepthList.Shown(), "16 bit");
  EXPECT_EQ(Form.RateList.Shown(), "75 Hz");
  EXPECT_EQ(Form.FormatText, "R5G6B5");
  EXPECT_EQ(Form.Caption, "Wormdrift Options *");  // 1280x1024 became 1024x768
}

TEST_F(OptionsFormTest, BadSettingsFileNeverStopsTheTool) {
  WriteSettings("Preset 99\r\nWidth -5\r\nHeight x\r\nFormat ???\r\n\xff\xfe\r\n");
  ASSERT_TRUE(Form.Create(&A));
  EXPECT_EQ(Form.PresetIndex, 0);
  EXPECT_EQ(Form.ModeList.Shown(), "640x480");  // the first listed when none fits
  EXPECT_TRUE(Messages.empty());
  // A folder where the file should be is no settings file; saving over it
  // fails with a message and keeps the window's values.
  std::filesystem::remove(OptionsFileName);
  std::filesystem::create_directories(OptionsFileName);
  TOptionsForm other;
  other.ShowMessage = Form.ShowMessage;
  other.SoundTest = Form.SoundTest;
  ASSERT_TRUE(other.Create(&A));
  EXPECT_EQ(other.PresetIndex, 2);  // as on a first start
  EXPECT_FALSE(other.Save());
  EXPECT_EQ(Messages.size(), 1u);
  EXPECT_EQ(other.Caption, "Wormdrift Options *");
}

TEST_F(OptionsFormTest, RunStartsTheGameFromTheStartFolder) {
  ASSERT_TRUE(Form.Create(&A));
  Form.RunGame();
  EXPECT_EQ(Started, std::vector<std::string>{CurrentDirectory() + "|Wormdrift"});
}

TEST_F(OptionsFormTest, NoAdapterClosesAtOnce) {
  EXPECT_FALSE(Form.Create(nullptr));
  EXPECT_EQ(Messages, std::vector<std::string>{"The application will now exit"});
}

}  // namespace
