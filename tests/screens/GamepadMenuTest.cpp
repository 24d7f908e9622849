// A game controller in the menus, through the frame's own message path:
// SDL's virtual joystick stands in for the controller; its events become
// key messages that the window procedure hands to the focused screen.
#include <SDL.h>

#include "VirtualPad.h"
#include "frame/FrameFixture.h"
#include "platform/Events.h"
#include "screens/uW_Menu0.h"
#include "toolkit/uButtons.h"

namespace {

class GamepadMenuTest : public FrameFixture {
 protected:
  TVirtualPad Pad;
  bool Started = false;

  // The main menu of a first start, with a controller plugged in.
  TW_Menu0* OpenMenuWithPad() {
    StartGame();
    Root->RequestedScreen = ScreenMainMenu;
    Step();
    // The test's hidden window never has the focus that a player's has.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Started = StartGamepads();
    EXPECT_TRUE(Started) << SDL_GetError();
    Pad.Attach();
    Deliver();  // the controller opens with its device-added event
    return dynamic_cast<TW_Menu0*>(Screen());
  }
  void TearDown() override {
    Pad.Detach();
    // Before the window's: the last user closes the controllers, and their
    // key messages go with the fixture's reset.
    if (Started) StopGamepads();
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    FrameFixture::TearDown();
  }
  // The frame's loop: every waiting message to the window procedure.
  void Deliver() {
    TMsg msg{};
    while (PeekPlatformMessage(msg)) App->WindowProc(msg);
  }
  void Tap(SDL_GameControllerButton b) {
    Pad.Button(b, true);
    Deliver();
    Pad.Button(b, false);
    Deliver();
  }
};

TEST_F(GamepadMenuTest, TheDPadMovesTheSelectionAndEastPressesExit) {
  TW_Menu0* menu = OpenMenuWithPad();
  ASSERT_NE(menu, nullptr);
  TButtonMaster0& b = *menu->Buttons;
  ASSERT_EQ(b.Selected, 2);  // "New player": the first start has no players
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(b.Selected, 3);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(b.Selected, 2);
  // East is Escape: the menu presses "Exit".
  Pad.Button(SDL_CONTROLLER_BUTTON_B, true);
  Deliver();
  EXPECT_EQ(b.Selected, TButtonMaster0::Exit);
  EXPECT_EQ(b.Buttons[TButtonMaster0::Exit].State, bsPressed);
}

TEST_F(GamepadMenuTest, SouthIsEnterAndPressesTheSelectedButton) {
  TW_Menu0* menu = OpenMenuWithPad();
  ASSERT_NE(menu, nullptr);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // "Help"
  TButtonMaster0& b = *menu->Buttons;
  ASSERT_EQ(b.Selected, 3);
  Pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  Deliver();
  EXPECT_EQ(b.Buttons[3].State, bsPressed);
}

}  // namespace
