// The splash, the main menu, About and the menu background on the null
// device, with the shipped pictures and fonts; and the two small readers
// (the publisher file, the credits).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/uScreenCodes.h"
#include "frame/FrameFixture.h"
#include "platform/KeyMap.h"
#include "render/uTexLabels.h"
#include "screens/uW_About.h"
#include "screens/uW_Menu0.h"
#include "store/uGameDat.h"

namespace {

// [SECTION] The publisher file

TEST(PublisherFile, ValuesAreHexadecimalAndBadOnesAreIgnored) {
  struct TCase {
    const char* Text;
    int32_t Count;
    uint32_t Developer, Publisher1, Publisher2;
    std::vector<std::string> Bad;
  };
  const TCase cases[] = {
      {"", 0, 0, 0, 0, {}},
      {"PublisherCount 2\r\nDeveloperLogoBGColor FFFFFF\r\nPublisher1LogoBGColor ffffff\r\n"
       "Publisher2LogoBGColor 102030 trailing words\r\n",
       2,
       0x00FFFFFF,
       0xFFFFFFFF,
       0xFF102030,
       {}},
      {"PublisherCount 1\nPublisherCount A\n", 10, 0, 0, 0, {}},  // a later line wins
      {"publishercount 2\nOther 5\n", 0, 0, 0, 0, {}},            // keys are case-sensitive
      {"PublisherCount two\nDeveloperLogoBGColor 0x10\nPublisher1LogoBGColor\n"
       "Publisher2LogoBGColor 123456789\nPublisherCount 1\n",
       1,
       0,
       0,
       0,
       {"PublisherCount two", "DeveloperLogoBGColor 0x10", "Publisher1LogoBGColor ",
        "Publisher2LogoBGColor 123456789"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    ResetPublisherSettings();
    EXPECT_EQ(ApplyPublisherSettings(c.Text), c.Bad);
    EXPECT_EQ(PublisherCount, c.Count);
    EXPECT_EQ(DeveloperLogoBGColor, c.Developer);
    EXPECT_EQ(Publisher1LogoBGColor, c.Publisher1);
    EXPECT_EQ(Publisher2LogoBGColor, c.Publisher2);
  }
  ResetPublisherSettings();
}

// [SECTION] The credits

TEST(Credits, RolesAndNamesStayLineForLine) {
  const TCredits c = ParseCredits(
      "# a comment\r\nProgramming by   |  Ann\r\n\r\n-\r\nFonts | A,\r\n      | B\r\nThanks!\r\n");
  EXPECT_EQ(c.Roles, "Programming by\n \n \nFonts\n \nThanks!");
  EXPECT_EQ(c.Names, "Ann\n \n \nA,\nB\n ");
  EXPECT_EQ(ParseCredits("").Roles, "");
}

// [SECTION] The splash

class SplashTest : public FrameFixture {
 protected:
  TW_Tarvik* Open(int32_t publishers, bool secondLogo = true) {
    StartGame();
    // The shipped folder has one publisher; a second logo for these runs.
    if (secondLogo)
      std::filesystem::copy_file(Temp->Path() / "Textures" / "Tarvik" / "Tarvik.tga",
                                 Temp->Path() / "Textures" / "Tarvik" / "Publisher2_logo.tga");
    PublisherCount = publishers;
    DeveloperLogoBGColor = 0x00E8F2FF;
    Publisher1LogoBGColor = 0xFF111111;
    Publisher2LogoBGColor = 0xFF222222;
    Step();
    return dynamic_cast<TW_Tarvik*>(Screen());
  }
};

TEST_F(SplashTest, PhasesAndTimersByPublisherCount) {
  struct TCase {
    int32_t Publishers;
    bool SecondLogo;                          // its file exists
    std::vector<std::pair<int, int>> Phases;  // phase, steps it lasts
    uint32_t LastColour;
  };
  const TCase cases[] = {
      {2, true, {{0, 400}, {1, 300}, {2, 300}}, 0xFF222222},
      {1, true, {{0, 400}, {1, 300}}, 0xFF111111},
      {0, true, {{0, 400}}, 0x00E8F2FF},  // no publisher: the developer's logo stays
      {-3, true, {{0, 400}}, 0x00E8F2FF},
      {5, true, {{0, 400}, {1, 300}, {2, 300}}, 0xFF222222},
      {2, false, {{0, 400}, {1, 300}}, 0xFF111111},  // reported, shown as one
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Publishers);
    TW_Tarvik* splash = Open(c.Publishers, c.SecondLogo);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->Publisher2Logo != nullptr, c.Publishers > 1 && c.SecondLogo);
    // The screen was opened and stepped once in that step.
    int steps = 1;
    for (const auto& [phase, length] : c.Phases) {
      EXPECT_EQ(splash->Phase, phase);
      while (splash->Phase == phase && steps < 2000) {
        Step();
        ++steps;
      }
      EXPECT_EQ(steps, length) << "phase " << phase;
      steps = 0;
    }
    EXPECT_EQ(splash->Phase, 3);
    Step(150);
    EXPECT_EQ(splash->ClearColour, c.LastColour);
    EXPECT_EQ(splash->Fader->Visible, 0);
    EXPECT_EQ(splash->Prompt->Color, 0xFFFFFFFFu);  // faded in
    const bool developerShown = splash->DeveloperLogo->Visible != 0;
    EXPECT_EQ(developerShown, c.LastColour == 0x00E8F2FF);
    EXPECT_EQ(splash->Publisher1Logo->Visible != 0, c.LastColour == 0xFF111111);
    // Phase 3 waits for a key, then opens the main menu.
    Step(500);
    EXPECT_EQ(splash->Phase, 3);
    Press(VK_SPACE);
    EXPECT_EQ(Root->RequestedScreen, ScreenMainMenu);
    Step(2);
    EXPECT_NE(dynamic_cast<TW_Menu0*>(Screen()), nullptr);
    TearDown();
  }
}

TEST_F(SplashTest, KeysSkipOnePhaseButNotTheApplicationsKeys) {
  TW_Tarvik* splash = Open(2);
  ASSERT_NE(splash, nullptr);
  Step(10);
  // The application's keys are not the splash's.
  for (uint16_t key : {uint16_t(VK_Q), uint16_t(VK_OEM_3), uint16_t(VK_CONTROL)}) {
    KeysDown.set(key);
    EXPECT_FALSE(Root->KeyEvent(key)) << key;
    KeysDown.reset();
  }
  EXPECT_EQ(splash->Phase, 0);
  // A key starts the next phase at once, with its full timer.
  Press(VK_SPACE);
  EXPECT_EQ(splash->Phase, 1);
  EXPECT_EQ(splash->Timer, 300);
  // Fading in phase 1: the fader goes from clear to the publisher's colour.
  Step(50);
  EXPECT_EQ(splash->Fader->Visible, 1);
  EXPECT_EQ(splash->ClearColour, 0x00E8F2FFu);
  Step(100);
  EXPECT_EQ(splash->ClearColour, 0xFF111111u);
  EXPECT_EQ(splash->Publisher1Logo->Visible, 1);
  EXPECT_EQ(splash->DeveloperLogo->Visible, 0);
  // A click skips too.
  Mouse->SetButton(WM_LBUTTONDOWN);
  splash->MouseEvent();
  Mouse->SetButton(WM_LBUTTONUP);
  splash->MouseEvent();
  EXPECT_EQ(splash->Phase, 2);
  Press(VK_SPACE);
  EXPECT_EQ(splash->Phase, 3);
  EXPECT_EQ(splash->Timer, TW_Tarvik::PromptTimer);
}

// [SECTION] The main menu

class MainMenuTest : public FrameFixture {};

TEST_F(MainMenuTest, FirstStartWithoutPlayersOffersNewPlayer) {
  StartGame();
  ASSERT_EQ(GameDat.Players.Count, 0);
  Root->RequestedScreen = ScreenMainMenu;
  Step();
  auto* menu = dynamic_cast<TW_Menu0*>(Screen());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(KeyFocus, menu);
  TButtonMaster0& b = *menu->Buttons;
  EXPECT_EQ(b.ButtonCount, 6);
  EXPECT_EQ(b.Buttons[0].State, bsDisabled);
  EXPECT_EQ(b.Buttons[1].State, bsDisabled);
  EXPECT_EQ(b.Selected, 2);
  // The arrows never select a disabled button.
  Press(VK_UP);
  EXPECT_EQ(b.Selected, 2);
  Press(VK_DOWN);
  EXPECT_EQ(b.Selected, 3);
  // The panel is centred and the buttons stand on it; captions centred.
  EXPECT_EQ(menu->Panel->PixelX, (1024 - menu->Panel->PicWidth) / 2);
  EXPECT_EQ(b.Buttons[5].X, menu->Panel->PixelX + 20);
  EXPECT_EQ(b.Buttons[5].Y, menu->Panel->PixelY + 318);
  const TTexLabel& caption = *b.Buttons[4].Caption;
  EXPECT_NEAR(caption.X, PixelLeftX(b.Buttons[4].X + 227 / 2), PixelsToWorld(1.5f));
}

TEST_F(MainMenuTest, EscapePressesExitAndTheProgramEndsEightStepsLater) {
  StartGame();
  Root->RequestedScreen = ScreenMainMenu;
  Step();
  auto* menu = dynamic_cast<TW_Menu0*>(Screen());
  ASSERT_NE(menu, nullptr);
  App->WindowProc(TMsg{WM_KEYDOWN, VK_ESCAPE, 0});
  EXPECT_EQ(menu->Buttons->Selected, TButtonMaster0::Exit);
  EXPECT_EQ(menu->Buttons->Buttons[TButtonMaster0::Exit].State, bsPressed);
  EXPECT_FALSE(menu->AcceptsInput());
  App->WindowProc(TMsg{WM_KEYUP, VK_ESCAPE, 0});
  int steps = 0;
  while (!QuitRequested && steps < 100) {
    Step();
    ++steps;
  }
  EXPECT_EQ(steps, 8);
  // The menu stays open while the program shuts down.
  EXPECT_EQ(Screen(), menu);
  EXPECT_EQ(menu->Dead, 0);
}

// [SECTION] About

class AboutTest : public FrameFixture {};

TEST_F(AboutTest, LogoFromSixHundredPixelsUpAndCreditsInTheLowerRight) {
  struct TCase {
    int32_t Width, Height;
    bool Logo;
    int32_t LineSpacing;
  };
  for (const TCase c :
       {TCase{1024, 768, true, -8}, TCase{800, 600, true, -12}, TCase{640, 480, false, -12}}) {
    SCOPED_TRACE(c.Height);
    StartGame(c.Width, c.Height);
    Root->RequestedScreen = ScreenAbout;
    Step();
    auto* about = dynamic_cast<TW_About*>(Screen());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->Logo != nullptr, c.Logo);
    if (about->Logo) {
      EXPECT_EQ(about->Logo->PixelX, 32);
      EXPECT_EQ(about->Logo->PixelY, 32);
    }
    ASSERT_NE(about->Roles, nullptr);
    ASSERT_NE(about->Names, nullptr);
    EXPECT_FLOAT_EQ(about->Roles->LineSpacing, PixelsToWorld(static_cast<float>(c.LineSpacing)));
    EXPECT_EQ(about->Roles->LineCount, about->Names->LineCount);
    EXPECT_FLOAT_EQ(about->Names->X, PixelLeftX(c.Width - 32));
    EXPECT_FLOAT_EQ(about->Roles->X, PixelLeftX(c.Width - 532));
    EXPECT_FLOAT_EQ(about->Roles->Y, PixelTopY(c.Height - 16));
    // Any key returns to the main menu.
    Press(VK_RETURN);
    EXPECT_EQ(Root->RequestedScreen, ScreenMainMenu);
    TearDown();
  }
}

// [SECTION] The menu background

TEST_F(MainMenuTest, BackgroundLayersByAnimationAndTextureRepeat) {
  StartGame();
  Options.MenuAnime = 0;
  {
    auto b = std::make_unique<TMenuBackGround>();
    EXPECT_EQ(b->Count, 1);
    EXPECT_EQ(b->Picture->StateBlock, 12);
    b->BeforeStep();
    EXPECT_EQ(b->U0, 0);
    EXPECT_EQ(b->V1, 10);
  }
  Options.MenuAnime = 1;
  Options.Format = 21;  // A8R8G8B8
  DeviceCaps.MaxTextureRepeat = 9;
  {
    auto b = std::make_unique<TMenuBackGround>();
    EXPECT_NE(b->Sky, nullptr);
    EXPECT_EQ(b->Plane, nullptr);
    EXPECT_EQ(b->Picture->StateBlock, 16);
    ASSERT_NE(b->Gradient, nullptr);
    EXPECT_EQ(b->Gradient->V1()[0].Color, 0x00FFFFFFu);
    EXPECT_EQ(b->Gradient->V1()[3].Color, 0xFFFFFFFFu);
    EXPECT_EQ(WorldToPixels(b->Gradient->Height), 626);
  }
  DeviceCaps.MaxTextureRepeat = 10;
  auto b = std::make_unique<TMenuBackGround>();
  ASSERT_NE(b->Plane, nullptr);
  EXPECT_EQ(b->Sky, nullptr);
  for (int i = 0; i < 30000; ++i) b->BeforeStep();
  EXPECT_NEAR(b->V0, 3.16, 0.01);
  EXPECT_NEAR(b->U0, -7.19, 0.01);
  EXPECT_NEAR(b->U1, 2.81, 0.01);
}

TEST_F(MainMenuTest, TheCursorHidesAfterTwoIdleSecondsAndComesBackWithTheMouse) {
  StartGame();
  Root->RequestedScreen = ScreenMainMenu;
  Mouse->SetPosition(1, 1);
  Step();
  auto* menu = dynamic_cast<TW_Menu0*>(Screen());
  ASSERT_NE(menu, nullptr);
  Step(119);
  EXPECT_EQ(menu->CursorHidden, 0);
  Step();
  EXPECT_EQ(menu->CursorHidden, 1);
  EXPECT_EQ(CursorShown, 0);
  Mouse->SetPosition(5, 5);
  Step();
  EXPECT_EQ(menu->CursorHidden, 0);
  EXPECT_EQ(CursorShown, 1);
}

}  // namespace
