// A game controller for tests: SDL's virtual joystick of the controller
// type, with every button and axis SDL's controller interface knows.
// Attach after StartGamepads(); the controller opens with the next
// messages taken. Detached and closed when it goes.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

struct TVirtualPad {
  SDL_Joystick* Joystick = nullptr;
  int Index = -1;

  // Fails the test (fatally) when SDL refuses.
  void Attach() {
    Index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(Index, 0) << SDL_GetError();
    Joystick = SDL_JoystickOpen(Index);
    ASSERT_NE(Joystick, nullptr) << SDL_GetError();
  }
  // Unplugs it, as a player pulls the cable.
  void Detach() {
    if (Joystick) SDL_JoystickClose(Joystick);
    Joystick = nullptr;
    if (Index >= 0) SDL_JoystickDetachVirtual(Index);
    Index = -1;
  }
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(Joystick, b, down ? 1 : 0);
    SDL_JoystickUpdate();
  }
  void Axis(SDL_GameControllerAxis a, int16_t v) {
    SDL_JoystickSetVirtualAxis(Joystick, a, v);
    SDL_JoystickUpdate();
  }
  ~TVirtualPad() { Detach(); }
};
