// The message queue: posted and scripted messages, and SDL events (pushed
// without a display) translated into the window messages of the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/Events.h"
#include "platform/KeyMap.h"
#include "platform/Window.h"

namespace {

std::vector<TMsg> Drain() {
  std::vector<TMsg> out;
  TMsg msg{};
  while (PeekPlatformMessage(msg)) out.push_back(msg);
  return out;
}

int32_t ScanCodeOf(const TMsg& msg) { return int32_t((msg.LParam >> 16) & 0xFF); }
bool Extended(const TMsg& msg) { return (msg.LParam >> 24) & 1; }

class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetPlatformEvents(); }
  void TearDown() override {
    ResetPlatformEvents();
    // Only the reference this test took: giving back another's (a
    // controller subsystem's) stops SDL's event loop under it, and its
    // controller events with it.
    if (EventsStarted) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  // SDL's event queue for this test, given back when it ends.
  bool StartSdlEvents() {
    EventsStarted = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    return EventsStarted;
  }
  bool EventsStarted = false;
};

TEST_F(EventsTest, PostedMessagesComeBackInOrderAndAnEmptyQueueNeverBlocks) {
  TMsg msg{};
  EXPECT_FALSE(PeekPlatformMessage(msg));
  // With no event source a wait must not hang the loop.
  EXPECT_FALSE(WaitPlatformMessage(msg));
  PostPlatformMessage(TMsg{WM_CLOSE, 0, 0});
  PostPlatformMessage(TMsg{WM_QUIT, 7, 0});
  ASSERT_TRUE(WaitPlatformMessage(msg));
  EXPECT_EQ(msg.Message, WM_CLOSE);
  ASSERT_TRUE(PeekPlatformMessage(msg));
  EXPECT_EQ(msg.Message, WM_QUIT);
  EXPECT_EQ(msg.WParam, 7u);
  EXPECT_FALSE(PeekPlatformMessage(msg));
}

TEST_F(EventsTest, ScriptedKeysReachTheMessagesAndThePerStepState) {
  uint8_t state[256];
  InjectKey(VK_CONTROL, true);
  InjectKey(VK_CONTROL, true);  // held: the keyboard repeats
  InjectKey(VK_RETURN, true);
  GetPlatformKeyboardState(state);
  EXPECT_EQ(state[DIK_LCONTROL], 0x80);
  EXPECT_EQ(state[DIK_RETURN], 0x80);
  EXPECT_EQ(state[DIK_RCONTROL], 0);
  InjectKey(VK_CONTROL, false);
  GetPlatformKeyboardState(state);
  EXPECT_EQ(state[DIK_LCONTROL], 0);
  EXPECT_EQ(state[DIK_RETURN], 0x80);

  const std::vector<TMsg> msgs = Drain();
  ASSERT_EQ(msgs.size(), 4u);
  EXPECT_EQ(msgs[0].Message, WM_KEYDOWN);
  EXPECT_EQ(msgs[0].WParam, uintptr_t(VK_CONTROL));
  EXPECT_EQ(ScanCodeOf(msgs[0]), DIK_LCONTROL);
  EXPECT_FALSE((msgs[0].LParam >> 30) & 1);
  EXPECT_EQ(msgs[1].Message, WM_KEYDOWN);  // the repeat, marked as one
  EXPECT_TRUE((msgs[1].LParam >> 30) & 1);
  EXPECT_EQ(msgs[2].WParam, uintptr_t(VK_RETURN));
  EXPECT_EQ(msgs[3].Message, WM_KEYUP);
  EXPECT_EQ(msgs[3].WParam, uintptr_t(VK_CONTROL));

  // A scan code of its own: the right Ctrl is extended and still VK 17.
  InjectScanKey(DIK_RCONTROL, true);
  const std::vector<TMsg> right = Drain();
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(right[0].WParam, uintptr_t(VK_CONTROL));
  EXPECT_TRUE(Extended(right[0]));
}

TEST_F(EventsTest, KeysWithAltHeldAreSystemKeys) {
  InjectKey(VK_MENU, true);
  InjectKey(VK_RETURN, true);
  InjectKey(VK_RETURN, false);
  InjectKey(VK_MENU, false);
  InjectKey(VK_F10, true);
  const std::vector<TMsg> msgs = Drain();
  ASSERT_EQ(msgs.size(), 5u);
  const uint32_t expected[] = {WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYUP,
                               WM_SYSKEYDOWN};
  for (size_t i = 0; i < msgs.size(); ++i) EXPECT_EQ(msgs[i].Message, expected[i]) << i;
}

TEST_F(EventsTest, ScriptedMouseCarriesPositionAndButtons) {
  InjectMouse(1023, 767, WM_LBUTTONDOWN);
  InjectMouse(10, 20, WM_MOUSEMOVE);
  InjectMouse(10, 20, WM_LBUTTONUP);
  const std::vector<TMsg> msgs = Drain();
  ASSERT_EQ(msgs.size(), 3u);
  EXPECT_EQ(msgs[0].Message, WM_LBUTTONDOWN);
  EXPECT_EQ(LOWORD(msgs[0].LParam), 1023);
  EXPECT_EQ(HIWORD(msgs[0].LParam), 767);
  EXPECT_EQ(msgs[1].WParam, MK_LBUTTON);  // still held while moving
  EXPECT_EQ(msgs[2].WParam, 0u);
  InjectMouseWheel(30, 40, -1);
  const std::vector<TMsg> wheel = Drain();
  ASSERT_EQ(wheel.size(), 1u);
  EXPECT_EQ(wheel[0].Message, WM_MOUSEWHEEL);
  EXPECT_EQ(WHEELDELTA(wheel[0].WParam), -WHEEL_DELTA);
  EXPECT_EQ(LOWORD(wheel[0].LParam), 30);
  EXPECT_EQ(HIWORD(wheel[0].LParam), 40);
}

// One SDL event and the messages it must become.
struct TTranslation {
  const char* Name;
  SDL_Event Event;
  std::vector<TMsg> Expected;
};

SDL_Event WindowEvent(uint8_t kind) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = kind;
  return e;
}
SDL_Event KeyEvent(uint32_t type, SDL_Scancode code, uint8_t repeat, uint16_t mod = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}
SDL_Event Motion(int32_t x, int32_t y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
SDL_Event Button(uint32_t type, uint8_t button, int32_t x, int32_t y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event Wheel(int32_t y, uint32_t direction) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = direction;
  return e;
}
SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  return e;
}

TEST_F(EventsTest, SdlEventsBecomeWindowMessages) {
  ASSERT_TRUE(StartSdlEvents()) << SDL_GetError();
  SetEventWindow(nullptr);
  SetEventBackBufferSize(1024, 768);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  const TTranslation cases[] = {
      {"key down",
       KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_GRAVE, 0),
       {{WM_KEYDOWN, 192, MAKELPARAM(1, 41)}}},
      {"key repeat",
       KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q, 1),
       {{WM_KEYDOWN, 81, intptr_t(MAKELPARAM(1, 16) | (1 << 30))}}},
      {"key up",
       KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE, 0),
       {{WM_KEYUP, 32, intptr_t(uint32_t(MAKELPARAM(1, 57)) | 3u << 30)}}},
      {"unknown key", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK, 0), {}},
      // The keypad: digits with Num Lock on, the arrows and the rest with it
      // off (as Windows sends them); its scan codes either way.
      {"keypad 4, Num Lock on",
       KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_4, 0, KMOD_NUM),
       {{WM_KEYDOWN, VK_NUMPAD4, MAKELPARAM(1, 75)}}},
      {"keypad 4 up, Num Lock on",
       KeyEvent(SDL_KEYUP, SDL_SCANCODE_KP_4, 0, KMOD_NUM),
       {{WM_KEYUP, VK_NUMPAD4, intptr_t(uint32_t(MAKELPARAM(1, 75)) | 3u << 30)}}},
      {"keypad 4, Num Lock off",
       KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_4, 0),
       {{WM_KEYDOWN, VK_LEFT, MAKELPARAM(1, 75)}}},
      {"keypad 4 up after Num Lock went on",
       KeyEvent(SDL_KEYUP, SDL_SCANCODE_KP_4, 0, KMOD_NUM),
       {{WM_KEYUP, VK_LEFT, intptr_t(uint32_t(MAKELPARAM(1, 75)) | 3u << 30)}}},
      {"keypad point, Num Lock off",
       KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_PERIOD, 0),
       {{WM_KEYDOWN, VK_DELETE, MAKELPARAM(1, 83)}}},
      {"keypad 5, Num Lock off",
       KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_5, 0),
       {{WM_KEYDOWN, VK_NUMPAD5, MAKELPARAM(1, 76)}}},
      {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {{WM_ACTIVATEAPP, 0, 0}}},
      {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), {{WM_ACTIVATEAPP, 1, 0}}},
      {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), {{WM_SIZE, SIZE_MINIMIZED, 0}}},
      {"restored", WindowEvent(SDL_WINDOWEVENT_RESTORED), {{WM_SIZE, SIZE_RESTORED, 0}}},
      {"exposed", WindowEvent(SDL_WINDOWEVENT_EXPOSED), {{WM_PAINT, 0, 0}}},
      {"quit alone", quit, {{WM_CLOSE, 0, 0}}},
      {"close", WindowEvent(SDL_WINDOWEVENT_CLOSE), {{WM_CLOSE, 0, 0}}},
      {"motion", Motion(100, 200), {{WM_MOUSEMOVE, 0, MAKELPARAM(100, 200)}}},
      // Outside the back buffer (the bars, a captured drag): kept inside.
      {"motion outside", Motion(2000, -5), {{WM_MOUSEMOVE, 0, MAKELPARAM(1023, 0)}}},
      {"left down",
       Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6),
       {{WM_LBUTTONDOWN, 0, MAKELPARAM(5, 6)}}},
      {"right up",
       Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 6),
       {{WM_RBUTTONUP, 0, MAKELPARAM(5, 6)}}},
      {"extra button", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 6), {}},
      // The wheel: a notch of WHEEL_DELTA in wParam's high word, away from
      // the user positive, at the pointer (no window here: the corner).
      {"wheel away",
       Wheel(1, SDL_MOUSEWHEEL_NORMAL),
       {{WM_MOUSEWHEEL, MAKEWHEELWPARAM(0, WHEEL_DELTA), MAKELPARAM(0, 0)}}},
      {"wheel towards, two notches",
       Wheel(-2, SDL_MOUSEWHEEL_NORMAL),
       {{WM_MOUSEWHEEL, MAKEWHEELWPARAM(0, -2 * WHEEL_DELTA), MAKELPARAM(0, 0)}}},
      {"wheel flipped",
       Wheel(1, SDL_MOUSEWHEEL_FLIPPED),
       {{WM_MOUSEWHEEL, MAKEWHEELWPARAM(0, -WHEEL_DELTA), MAKELPARAM(0, 0)}}},
      {"wheel sideways only", Wheel(0, SDL_MOUSEWHEEL_NORMAL), {}},
      {"text",
       Text("a\xC3\xA9\xF0\x9F\x98\x80"),
       {{WM_CHAR, 'a', 1}, {WM_CHAR, 0xE9, 1}, {WM_CHAR, 0xD83D, 1}, {WM_CHAR, 0xDE00, 1}}},
  };
  for (const TTranslation& c : cases) {
    SDL_Event e = c.Event;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << c.Name << ": " << SDL_GetError();
    const std::vector<TMsg> got = Drain();
    ASSERT_EQ(got.size(), c.Expected.size()) << c.Name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Message, c.Expected[i].Message) << c.Name;
      EXPECT_EQ(got[i].WParam, c.Expected[i].WParam) << c.Name;
      EXPECT_EQ(got[i].LParam, c.Expected[i].LParam) << c.Name;
    }
  }
}

TEST_F(EventsTest, TheCloseOfTheLastWindowAndSdlsQuitAreOneClose) {
  ASSERT_TRUE(StartSdlEvents()) << SDL_GetError();
  SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE), quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&close);
  SDL_PushEvent(&quit);
  const std::vector<TMsg> got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Message, WM_CLOSE);
}

// The mouse over a real window that shows the back buffer scaled, with bars
// left and right: positions arrive in back-buffer pixels.
TEST_F(EventsTest, MousePositionsOverAWindowAreBackBufferPixels) {
  TPlatformWindow* window = CreatePlatformWindow("EventsTest", 0, 0, 800, 384, true);
  if (!window) GTEST_SKIP() << "no display: " << PlatformWindowError();
  SetEventBackBufferSize(1024, 768);
  const uint32_t id = SDL_GetWindowID(PlatformWindowSdl(window));
  struct Case {
    int32_t X, Y, BackX, BackY;
  };
  const Case cases[] = {
      {400, 192, 512, 384},   // the centre
      {144, 0, 0, 0},         // the picture's top left corner
      {20, 100, 0, 200},      // over the left bar
      {799, 383, 1023, 766},  // over the right bar, the last window row
  };
  Drain();  // what opening the window brought
  for (const Case& c : cases) {
    SDL_Event e = Motion(c.X, c.Y);
    e.motion.windowID = id;
    SDL_PushEvent(&e);
    bool seen = false;
    for (const TMsg& msg : Drain()) {
      if (msg.Message != WM_MOUSEMOVE) continue;
      seen = true;
      EXPECT_EQ(LOWORD(msg.LParam), c.BackX) << c.X << "," << c.Y;
      EXPECT_EQ(HIWORD(msg.LParam), c.BackY) << c.X << "," << c.Y;
    }
    EXPECT_TRUE(seen) << c.X << "," << c.Y;
  }
  DestroyPlatformWindow(window);
}

TEST_F(EventsTest, PostedMessagesComeBeforeInput) {
  InjectKey(VK_ESCAPE, true);
  PostPlatformMessage(TMsg{WM_CLOSE, 0, 0});
  const std::vector<TMsg> got = Drain();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].Message, WM_CLOSE);
  EXPECT_EQ(got[1].Message, WM_KEYDOWN);
}

}  // namespace
