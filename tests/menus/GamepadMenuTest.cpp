// A game controller in the menus, through the frame's own message path:
// SDL's virtual joystick stands in for the controller; its events become
// key messages that the window procedure hands to the focused screen.
#include <SDL.h>

#include "MenusFixture.h"
#include "menus/uButtons.h"
#include "menus/uW_Menu0.h"
#include "platform/Events.h"

namespace {

class GamepadMenuTest : public MenusFixture {
 protected:
  SDL_Joystick* Pad = nullptr;
  int Index = -1;

  void AttachPad() {
    // The test's hidden window never has the focus that a player's has.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_TRUE(StartGamepads()) << SDL_GetError();
    Index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(Index, 0) << SDL_GetError();
    Pad = SDL_JoystickOpen(Index);
    ASSERT_NE(Pad, nullptr) << SDL_GetError();
    Deliver();  // the controller opens with its device-added event
  }
  void TearDown() override {
    if (Pad) SDL_JoystickClose(Pad);
    if (Index >= 0) SDL_JoystickDetachVirtual(Index);
    MenusFixture::TearDown();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  // The frame's loop: every waiting message to the window procedure.
  void Deliver() {
    TMsg msg{};
    while (PeekPlatformMessage(msg)) App->WindowProc(msg);
  }
  void Tap(SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(Pad, b, 1);
    SDL_JoystickUpdate();
    Deliver();
    SDL_JoystickSetVirtualButton(Pad, b, 0);
    SDL_JoystickUpdate();
    Deliver();
  }
};

TEST_F(GamepadMenuTest, TheDPadMovesTheSelectionAndEastPressesExit) {
  StartGame();
  Root->RequestedScreen = ScreenMainMenu;
  Step();
  auto* menu = dynamic_cast<TW_Menu0*>(Screen());
  ASSERT_NE(menu, nullptr);
  AttachPad();
  TButtonMaster0& b = *menu->Buttons;
  ASSERT_EQ(b.Selected, 2);  // "New player": the first start has no players
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(b.Selected, 3);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(b.Selected, 2);
  // East is Escape: the menu presses "Exit".
  SDL_JoystickSetVirtualButton(Pad, SDL_CONTROLLER_BUTTON_B, 1);
  SDL_JoystickUpdate();
  Deliver();
  EXPECT_EQ(b.Selected, TButtonMaster0::Exit);
  EXPECT_EQ(b.Buttons[TButtonMaster0::Exit].State, bsPressed);
}

TEST_F(GamepadMenuTest, SouthIsEnterAndPressesTheSelectedButton) {
  StartGame();
  Root->RequestedScreen = ScreenMainMenu;
  Step();
  auto* menu = dynamic_cast<TW_Menu0*>(Screen());
  ASSERT_NE(menu, nullptr);
  AttachPad();
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // "Help"
  TButtonMaster0& b = *menu->Buttons;
  ASSERT_EQ(b.Selected, 3);
  SDL_JoystickSetVirtualButton(Pad, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickUpdate();
  Deliver();
  EXPECT_EQ(b.Buttons[3].State, bsPressed);
}

}  // namespace
