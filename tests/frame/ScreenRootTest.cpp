// The screen root's switching: texture groups, the menu background, the
// step without a screen, pending codes and the statistics line on top.
#include <gtest/gtest.h>

#include <vector>

#include "core/uScreenCodes.h"
#include "frame/FrameFixture.h"
#include "platform/KeyMap.h"
#include "render/uTex.h"
#include "render/uTexLabels.h"
#include "screens/uW_Game.h"
#include "screens/uW_Menu0.h"
#include "screens/uW_Menu1.h"

namespace {

class ScreenRootTest : public FrameFixture {
 protected:
  void SetUp() override { StartGame(); }
};

TEST_F(ScreenRootTest, FirstStepOpensTheSplashInGroupOne) {
  EXPECT_EQ(Root->RequestedScreen, ScreenSplash);
  EXPECT_EQ(Screen(), nullptr);
  Step();
  EXPECT_NE(dynamic_cast<TW_Tarvik*>(Screen()), nullptr);
  EXPECT_EQ(Root->CurrentGroup, 1);
  EXPECT_EQ(TexArr->Group, 1);
  EXPECT_EQ(Root->MenuBackground, nullptr);
  EXPECT_EQ(Root->RequestedScreen, ScreenNone);
}

TEST_F(ScreenRootTest, SwitchingBetweenMenusKeepsTheBackgroundAndLeavingThemFreesIt) {
  Root->RequestedScreen = ScreenMainMenu;
  Step();
  ASSERT_NE(dynamic_cast<TW_Menu0*>(Screen()), nullptr);
  TMenuBackGround* background = Root->MenuBackground;
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(TexArr->Group, 2);
  EXPECT_NE(SlotTexture(400), nullptr);  // the menu's button picture

  // 5 from 4, by its button: the menu closes in the press's last step, one
  // step passes without a screen, then the new one stands over the same
  // background, in the same group.
  auto* menu = dynamic_cast<TW_Menu0*>(Screen());
  menu->Buttons->SetButtonNormal(TButtonMaster0::ChoosePlayer);
  menu->Buttons->SetButtonActive(TButtonMaster0::ChoosePlayer);
  Press(VK_RETURN);
  Step(8);
  EXPECT_EQ(Root->RequestedScreen, ScreenChoosePlayer);
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_EQ(Root->MenuBackground, background);
  Step();
  ASSERT_NE(dynamic_cast<TW_Menu1*>(Screen()), nullptr);
  EXPECT_EQ(Root->MenuBackground, background);
  EXPECT_EQ(Root->CurrentGroup, 2);

  // 8 from a menu: the background goes, group 3 is loaded, the step rate
  // is left to the game, which sets its speed (the store's 0.5: level 4).
  App->SetStepRate(70);
  Open(ScreenGame);
  EXPECT_EQ(Root->MenuBackground, nullptr);
  EXPECT_EQ(Root->CurrentGroup, 3);
  EXPECT_EQ(TexArr->Group, 3);
  EXPECT_EQ(SlotTexture(400), nullptr);
  EXPECT_EQ(StepsPerSecond, StepsPerSecondOfLevel(4));

  // 4 from the game: group 2 again, a new background, 60 steps a second.
  Open(ScreenMainMenu);
  EXPECT_NE(Root->MenuBackground, nullptr);
  EXPECT_EQ(Root->CurrentGroup, 2);
  EXPECT_EQ(StepsPerSecond, 60);
  // The background is drawn behind the screen.
  bool backgroundFirst = false;
  for (TBasic* n = Root->First; n; n = n->Next) {
    if (n == Root->MenuBackground) backgroundFirst = true;
    if (n == Screen()) break;
  }
  EXPECT_TRUE(backgroundFirst);
}

TEST_F(ScreenRootTest, ACodeWithoutAScreenStaysPending) {
  Step();
  TW_Win* splash = Screen();
  const int32_t children = Root->Count;
  for (uint8_t code : {uint8_t(0), uint8_t(9), uint8_t(200)}) {
    Root->RequestedScreen = code;
    Step(3);
    EXPECT_EQ(Root->RequestedScreen, code);
    EXPECT_EQ(Root->Count, children);
    EXPECT_EQ(Screen(), splash);
  }
  EXPECT_EQ(FindScreenRow(0), nullptr);
  EXPECT_EQ(FindScreenRow(9), nullptr);
  for (uint8_t code = ScreenSplash; code <= ScreenGame; ++code) {
    ASSERT_NE(FindScreenRow(code), nullptr);
    EXPECT_EQ(FindScreenRow(code)->Group, GroupOfScreen(code));
  }
}

TEST_F(ScreenRootTest, TheStatisticsLineStaysOnTopOfEveryNewScreen) {
  Press(VK_OEM_3);
  ASSERT_NE(Root->StatsLabel, nullptr);
  Step();
  EXPECT_EQ(Root->Last, Root->StatsLabel);
  Open(ScreenMainMenu);
  EXPECT_NE(dynamic_cast<TW_Menu0*>(Screen()), nullptr);
  EXPECT_EQ(Root->Last, Root->StatsLabel);
}

TEST_F(ScreenRootTest, EveryMainMenuButtonLeadsToItsScreenAndBack) {
  struct TCase {
    int32_t Button;
    uint8_t Code;
  };
  const TCase cases[] = {{TButtonMaster0::StartGame, ScreenLevels},
                         {TButtonMaster0::ChoosePlayer, ScreenChoosePlayer},
                         {TButtonMaster0::NewPlayer, ScreenNewPlayer},
                         {TButtonMaster0::Help, ScreenHelp},
                         {TButtonMaster0::About, ScreenAbout}};
  for (const TCase& c : cases) {
    Open(ScreenMainMenu);
    auto* menu = dynamic_cast<TW_Menu0*>(Screen());
    ASSERT_NE(menu, nullptr);
    menu->Buttons->OnClick(c.Button);
    EXPECT_EQ(Root->RequestedScreen, c.Code) << c.Button;
    Step(2);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(KeyFocus, Screen());
    // Escape returns to the main menu: at once as any key, or through a
    // screen's "Cancel" and its press.
    Press(VK_ESCAPE);
    Step(10);
    EXPECT_NE(dynamic_cast<TW_Menu0*>(Screen()), nullptr) << c.Button;
  }
}

}  // namespace

namespace {

TEST_F(ScreenRootTest, TheApplicationsKeysPassEveryScreen) {
  const uint8_t codes[] = {ScreenSplash, ScreenMainMenu, ScreenAbout, ScreenHelp, ScreenNewPlayer};
  for (uint8_t code : codes) {
    Open(code);
    ASSERT_NE(Screen(), nullptr);
    SCOPED_TRACE(Screen()->ClassName());
    // Q, the statistics key, Ctrl and then Enter: none is the screen's. On
    // the new-player screen Q is a letter of the name.
    for (const std::vector<uint16_t>& held :
         {std::vector<uint16_t>{VK_Q}, std::vector<uint16_t>{VK_OEM_3},
          std::vector<uint16_t>{VK_CONTROL}, std::vector<uint16_t>{VK_CONTROL, VK_RETURN}}) {
      if (code == ScreenNewPlayer && held == std::vector<uint16_t>{VK_Q}) continue;
      KeysDown.reset();
      for (uint16_t k : held) KeysDown.set(k);
      EXPECT_FALSE(Root->KeyEvent(held.back())) << held.back();
    }
    KeysDown.reset();
    EXPECT_EQ(Screen()->Dead, 0);
  }
}

}  // namespace
