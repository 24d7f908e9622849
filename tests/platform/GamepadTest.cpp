// Game controllers as keys, with SDL's virtual joystick standing in for a
// real controller: buttons and the stick hold their scan codes in the
// per-step keyboard state (and so reach the key log) and send the key
// messages the screens read; plugging in and out while held lets go.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "VirtualPad.h"
#include "core/uFrame.h"
#include "core/uInput.h"
#include "platform/Events.h"
#include "platform/KeyMap.h"

namespace {

std::vector<TMsg> Drain() {
  std::vector<TMsg> out;
  TMsg msg{};
  while (PeekPlatformMessage(msg)) out.push_back(msg);
  return out;
}

// "down 13", "up 27": the key messages of a batch, in order.
std::vector<std::string> Keys(const std::vector<TMsg>& msgs) {
  std::vector<std::string> out;
  for (const TMsg& m : msgs)
    if (m.Message == WM_KEYDOWN || m.Message == WM_KEYUP)
      out.push_back(std::string(m.Message == WM_KEYDOWN ? "down " : "up ") +
                    std::to_string(m.WParam));
  return out;
}

class GamepadTest : public ::testing::Test {
 protected:
  TVirtualPad Pad;
  bool Started = false;

  void SetUp() override {
    ResetPlatformEvents();
    Started = StartGamepads();
    ASSERT_TRUE(Started) << SDL_GetError();
    Pad.Attach();
    Drain();  // the controller opens with its device-added event
  }
  void TearDown() override {
    Pad.Detach();
    Drain();
    if (Started) StopGamepads();
    ResetPlatformEvents();
  }

  void Button(SDL_GameControllerButton b, bool down) { Pad.Button(b, down); }
  void Axis(SDL_GameControllerAxis a, int16_t v) { Pad.Axis(a, v); }
  uint8_t Held(int32_t dik) {
    uint8_t state[256];
    GetPlatformKeyboardState(state);
    return state[dik];
  }
};

TEST_F(GamepadTest, EachInputHoldsItsKeyAndSendsItsMessage) {
  struct TCase {
    SDL_GameControllerButton Button;
    int32_t Dik;         // held in the keyboard state, 0 none
    int32_t VirtualKey;  // its messages, 0 none
  };
  const TCase cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, DIK_UP, VK_UP},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, DIK_DOWN, VK_DOWN},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, DIK_LEFT, VK_LEFT},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, DIK_RIGHT, VK_RIGHT},
      {SDL_CONTROLLER_BUTTON_A, DIK_SPACE, VK_RETURN},
      {SDL_CONTROLLER_BUTTON_X, DIK_LCONTROL, 0},
      {SDL_CONTROLLER_BUTTON_B, 0, VK_ESCAPE},
      {SDL_CONTROLLER_BUTTON_START, 0, VK_ESCAPE},
      {SDL_CONTROLLER_BUTTON_BACK, 0, 'P'},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0, VK_BACK},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.Button));
    Button(c.Button, true);
    const std::vector<std::string> down = Keys(Drain());
    if (c.Dik) {
      EXPECT_EQ(Held(c.Dik), 0x80);
    }
    EXPECT_EQ(down, c.VirtualKey ? std::vector<std::string>{"down " + std::to_string(c.VirtualKey)}
                                 : std::vector<std::string>{});
    Button(c.Button, false);
    const std::vector<std::string> up = Keys(Drain());
    if (c.Dik) {
      EXPECT_EQ(Held(c.Dik), 0);
    }
    EXPECT_EQ(up, c.VirtualKey ? std::vector<std::string>{"up " + std::to_string(c.VirtualKey)}
                               : std::vector<std::string>{});
  }
}

TEST_F(GamepadTest, TheStickTiltsIntoArrowsWithSomeSlack) {
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
  EXPECT_EQ(Keys(Drain()), std::vector<std::string>{"down 39"});
  EXPECT_EQ(Held(DIK_RIGHT), 0x80);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 13000);  // still held: above the release point
  EXPECT_EQ(Keys(Drain()), std::vector<std::string>{});
  EXPECT_EQ(Held(DIK_RIGHT), 0x80);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_EQ(Keys(Drain()), std::vector<std::string>{"up 39"});
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // up
  EXPECT_EQ(Keys(Drain()), std::vector<std::string>{"down 38"});
  EXPECT_EQ(Held(DIK_UP), 0x80);
  // The D-pad and the stick on one arrow: it lets go when both do.
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  EXPECT_EQ(Keys(Drain()), std::vector<std::string>{});
  EXPECT_EQ(Held(DIK_UP), 0x80);
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  EXPECT_EQ(Keys(Drain()), std::vector<std::string>{"up 38"});
  EXPECT_EQ(Held(DIK_UP), 0);
}

TEST_F(GamepadTest, UnpluggingWhileHeldLetsGo) {
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Drain();
  ASSERT_EQ(Held(DIK_LEFT), 0x80);
  Pad.Detach();
  EXPECT_EQ(Keys(Drain()), std::vector<std::string>{"up 37"});
  EXPECT_EQ(Held(DIK_LEFT), 0);
}

TEST_F(GamepadTest, AHeldButtonIsInTheKeyLogAsItsKey) {
  int32_t result = -1;
  TMyKB kb(nullptr, result, "unused-KeyArray.dat");
  ASSERT_EQ(result, 0);
  kb.StartRecording();
  kb.Poll();  // nothing held
  Button(SDL_CONTROLLER_BUTTON_A, true);
  Drain();
  kb.Poll();
  ASSERT_EQ(kb.LogCount, 1);
  EXPECT_EQ(KeyLog[0].Key, DIK_SPACE);
  EXPECT_EQ(KeyLog[0].State, 1);
  EXPECT_EQ(int32_t{KeyLog[0].Step}, 2);
  EXPECT_TRUE(kb.WasKeyPressed(DIK_SPACE));
}

}  // namespace
