// Events: SDL events translated into the window messages of the game, our
// own queue of posted and scripted messages, and the per-step keyboard
// state with scripted keys merged in.
#include "platform/Events.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/KeyMap.h"
#include "platform/Window.h"

namespace {

std::mutex queueMutex;
std::deque<TMsg> posted;  // PostPlatformMessage, from any thread
std::deque<TMsg> input;   // translated and injected input, main thread

TPlatformWindow* eventWindow = nullptr;
int32_t backWidth = 0, backHeight = 0;
uint8_t injected[256] = {};     // scan codes held by scripted input
uint8_t padHeld[256] = {};      // scan codes held by controllers, a count each
uint8_t padKeyHeld[256] = {};   // virtual keys held by controllers, a count each
uintptr_t injectedButtons = 0;  // MK_ flags held by scripted input
bool lastWasWindowClose = false;
bool ignoreWindowSystemInput = false;
int32_t gamepadUsers = 0;  // successful StartGamepads not yet stopped

bool EventsAvailable() { return SDL_WasInit(SDL_INIT_EVENTS) != 0; }

// Window pixels to back-buffer pixels, kept inside the back buffer (the
// bars beside a scaled picture lie outside it).
void MapMouse(uint32_t windowId, int32_t x, int32_t y, int32_t& bx, int32_t& by) {
  bx = x;
  by = y;
  if (backWidth <= 0 || backHeight <= 0) return;
  if (TPlatformWindow* window = eventWindow ? eventWindow : PlatformWindowFromId(windowId)) {
    MapWindowToBackBuffer(window, backWidth, backHeight, x, y, bx, by);
  } else if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
    // A window not made through platform/Window: the same mapping by size.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) MapClientToBackBuffer(ww, wh, backWidth, backHeight, x, y, bx, by);
  }
  bx = std::clamp(bx, 0, backWidth - 1);
  by = std::clamp(by, 0, backHeight - 1);
}

uintptr_t MouseButtonsHeld(uint32_t sdlState) {
  uintptr_t held = 0;
  if (sdlState & SDL_BUTTON_LMASK) held |= MK_LBUTTON;
  if (sdlState & SDL_BUTTON_RMASK) held |= MK_RBUTTON;
  if (sdlState & SDL_BUTTON_MMASK) held |= MK_MBUTTON;
  return held;
}

bool AltHeld() {
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  return (keys[SDL_SCANCODE_LALT] || keys[SDL_SCANCODE_RALT]) || injected[DIK_LMENU] ||
         injected[DIK_RMENU];
}

// lParam of a key message as Windows lays it out: repeat count 1, the scan
// code in bits 16-23, the extended flag in bit 24, the previous state in
// bit 30 and the transition in bit 31.
intptr_t KeyLParam(int32_t dik, bool down, bool repeat) {
  uint32_t l = 1u | (static_cast<uint32_t>(dik & 0x7F) << 16);
  if (dik & 0x80) l |= 1u << 24;
  if (!down || repeat) l |= 1u << 30;
  if (!down) l |= 1u << 31;
  return static_cast<intptr_t>(l);
}

// A key as Windows sends it: with Alt held (and for Alt and F10
// themselves) it is a system key, which the game's window procedure
// leaves alone.
void QueueKey(int32_t virtualKey, int32_t dik, bool down, bool repeat) {
  const bool system = virtualKey == VK_MENU || virtualKey == VK_F10 || AltHeld();
  const uint32_t message =
      down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  input.push_back(TMsg{message, static_cast<uintptr_t>(virtualKey), KeyLParam(dik, down, repeat)});
}

void QueueText(const char* utf8) {
  // WM_CHAR per character, in UTF-16 as Windows sends it.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    uint32_t cp = *p;
    int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
    if (extra) cp &= 0x3F >> extra;
    ++p;
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) cp = (cp << 6) | (*p & 0x3F);
    if (extra) continue;  // a cut sequence is dropped
    if (cp >= 0x10000) {
      cp -= 0x10000;
      input.push_back(TMsg{WM_CHAR, 0xD800 + (cp >> 10), 1});
      input.push_back(TMsg{WM_CHAR, 0xDC00 + (cp & 0x3FF), 1});
    } else {
      input.push_back(TMsg{WM_CHAR, cp, 1});
    }
  }
}

// [SECTION] Game controllers

// What one input of a controller stands for: the scan code it holds in the
// keyboard state and the virtual key of its messages (0: none).
struct TPadInput {
  int32_t Dik;
  int32_t VirtualKey;
};

// Buttons first (by SDL's controller button), then the stick's four
// directions; a controller's state is a bit set over these rows.
constexpr int32_t PadStickRow = 10;
constexpr TPadInput PadInputs[] = {
    {DIK_UP, VK_UP},         // D-pad up
    {DIK_DOWN, VK_DOWN},     // D-pad down
    {DIK_LEFT, VK_LEFT},     // D-pad left
    {DIK_RIGHT, VK_RIGHT},   // D-pad right
    {DIK_SPACE, VK_RETURN},  // south: lick in a level, Enter for the screens
    {DIK_LCONTROL, 0},       // west: plant a Mine
    {0, VK_ESCAPE},          // east: back
    {0, VK_ESCAPE},          // Start: the in-game menu
    {0, VK_P},               // Back: pause
    {0, VK_BACK},            // left shoulder: rewind while held (Backspace)
    {DIK_UP, VK_UP},         // stick up
    {DIK_DOWN, VK_DOWN},     // stick down
    {DIK_LEFT, VK_LEFT},     // stick left
    {DIK_RIGHT, VK_RIGHT},   // stick right
};
constexpr int32_t PadInputCount = int32_t(std::size(PadInputs));
static_assert(PadStickRow + 4 == PadInputCount, "four stick directions end the table");

int32_t PadRowOfButton(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return 0;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 1;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 2;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 3;
    case SDL_CONTROLLER_BUTTON_A: return 4;
    case SDL_CONTROLLER_BUTTON_X: return 5;
    case SDL_CONTROLLER_BUTTON_B: return 6;
    case SDL_CONTROLLER_BUTTON_START: return 7;
    case SDL_CONTROLLER_BUTTON_BACK: return 8;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 9;
    default: return -1;
  }
}

// A stick direction holds past this tilt and lets go below the lower one.
constexpr int32_t StickPress = 16000, StickRelease = 11000;

struct TPad {
  SDL_GameController* Controller = nullptr;
  uint32_t Held = 0;  // bit per row of PadInputs
  int16_t AxisX = 0, AxisY = 0;
};
std::map<SDL_JoystickID, TPad>& Pads() {
  static std::map<SDL_JoystickID, TPad> pads;
  return pads;
}

void PadKeyMessage(int32_t virtualKey, bool down) {
  const TKeyMapRow* row = KeyRowFromVirtualKey(virtualKey);
  QueueKey(virtualKey, row ? row->Dik : 0, down, false);
}

// Moves a controller's held rows to held, counting each key across
// controllers so that two holding one key release it only together.
void SetPadHeld(TPad& pad, uint32_t held) {
  for (int32_t i = 0; i < PadInputCount; ++i) {
    const uint32_t bit = 1u << i;
    if ((pad.Held & bit) == (held & bit)) continue;
    const bool down = (held & bit) != 0;
    const TPadInput& in = PadInputs[i];
    if (in.Dik) padHeld[in.Dik] = uint8_t(padHeld[in.Dik] + (down ? 1 : -1));
    if (in.VirtualKey) {
      uint8_t& n = padKeyHeld[in.VirtualKey];
      if (down && n++ == 0) PadKeyMessage(in.VirtualKey, true);
      if (!down && n > 0 && --n == 0) PadKeyMessage(in.VirtualKey, false);
    }
  }
  pad.Held = held;
}

uint32_t StickBits(const TPad& pad) {
  const uint32_t was = pad.Held >> PadStickRow;
  auto axis = [](int32_t v, bool wasLow, bool wasHigh, uint32_t low, uint32_t high) {
    uint32_t bits = 0;
    if (v <= -StickPress || (wasLow && v <= -StickRelease)) bits |= low;
    if (v >= StickPress || (wasHigh && v >= StickRelease)) bits |= high;
    return bits;
  };
  // Rows: up, down, left, right; SDL's y grows downwards.
  return (axis(pad.AxisY, was & 1, was & 2, 1, 2) | axis(pad.AxisX, was & 4, was & 8, 4, 8))
         << PadStickRow;
}

void TranslatePad(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (Pads().count(id))
          SDL_GameControllerClose(c);  // already open
        else
          Pads()[id].Controller = c;
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = Pads().find(e.cdevice.which);
      if (it == Pads().end()) break;
      SetPadHeld(it->second, 0);
      SDL_GameControllerClose(it->second.Controller);
      Pads().erase(it);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = Pads().find(e.cbutton.which);
      const int32_t row = PadRowOfButton(e.cbutton.button);
      if (it == Pads().end() || row < 0) break;
      const uint32_t bit = 1u << row;
      SetPadHeld(it->second, e.type == SDL_CONTROLLERBUTTONDOWN ? it->second.Held | bit
                                                                : it->second.Held & ~bit);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto it = Pads().find(e.caxis.which);
      if (it == Pads().end()) break;
      TPad& pad = it->second;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        pad.AxisX = e.caxis.value;
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        pad.AxisY = e.caxis.value;
      else
        break;
      const uint32_t buttons = pad.Held & ((1u << PadStickRow) - 1);
      SetPadHeld(pad, buttons | StickBits(pad));
      break;
    }
    default: break;
  }
}

// The last user is gone: every controller closes, letting go of its keys.
void ClosePads() {
  for (auto& [id, pad] : Pads()) {
    SetPadHeld(pad, 0);
    SDL_GameControllerClose(pad.Controller);
  }
  Pads().clear();
}

void ReleasePads() {
  for (auto& [id, pad] : Pads()) {
    pad.Held = 0;
    pad.AxisX = pad.AxisY = 0;
  }
  std::memset(padHeld, 0, sizeof padHeld);
  std::memset(padKeyHeld, 0, sizeof padKeyHeld);
}

// [SECTION] Translation

bool IsWindowSystemInput(uint32_t type) {
  switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: return true;
    default: return false;
  }
}

void Translate(const SDL_Event& e) {
  if (ignoreWindowSystemInput && IsWindowSystemInput(e.type)) return;
  const bool windowClose = e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE;
  switch (e.type) {
    case SDL_QUIT:
      // SDL follows the close of the last window with a quit; that close
      // was the WM_CLOSE already.
      if (!lastWasWindowClose) input.push_back(TMsg{WM_CLOSE, 0, 0});
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const TKeyMapRow* row = KeyRowFromScancode(e.key.keysym.scancode);
      if (!row) break;
      // With Num Lock off the keypad is the arrows, Home, End, ... (the scan
      // code stays the keypad's). A key goes up as the key it went down as,
      // whatever Num Lock did meanwhile.
      static int32_t sentDown[256] = {};
      const bool down = e.type == SDL_KEYDOWN;
      int32_t key = row->VirtualKey;
      if (down) {
        if ((e.key.keysym.mod & KMOD_NUM) == 0) key = KeyWithNumLockOff(key);
        sentDown[row->VirtualKey & 0xFF] = key;
      } else if (sentDown[row->VirtualKey & 0xFF] != 0) {
        key = sentDown[row->VirtualKey & 0xFF];
        sentDown[row->VirtualKey & 0xFF] = 0;
      } else if ((e.key.keysym.mod & KMOD_NUM) == 0) {
        key = KeyWithNumLockOff(key);
      }
      QueueKey(key, row->Dik, down, e.key.repeat != 0);
      break;
    }
    case SDL_TEXTINPUT: QueueText(e.text.text); break;
    case SDL_MOUSEMOTION: {
      int32_t x, y;
      MapMouse(e.motion.windowID, e.motion.x, e.motion.y, x, y);
      input.push_back(TMsg{WM_MOUSEMOVE, MouseButtonsHeld(e.motion.state), MAKELPARAM(x, y)});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      uint32_t message = 0;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        default: break;
      }
      if (!message) break;
      int32_t x, y;
      MapMouse(e.button.windowID, e.button.x, e.button.y, x, y);
      input.push_back(
          TMsg{message, MouseButtonsHeld(SDL_GetMouseState(nullptr, nullptr)), MAKELPARAM(x, y)});
      break;
    }
    case SDL_MOUSEWHEEL: {
      int32_t notches = e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) break;
      int sx = 0, sy = 0;
      const uint32_t held = SDL_GetMouseState(&sx, &sy);
      int32_t x, y;
      MapMouse(e.wheel.windowID, sx, sy, x, y);
      input.push_back(TMsg{WM_MOUSEWHEEL,
                           MAKEWHEELWPARAM(MouseButtonsHeld(held), notches * WHEEL_DELTA),
                           MAKELPARAM(x, y)});
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: input.push_back(TMsg{WM_ACTIVATEAPP, 1, 0}); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: input.push_back(TMsg{WM_ACTIVATEAPP, 0, 0}); break;
        case SDL_WINDOWEVENT_MINIMIZED: input.push_back(TMsg{WM_SIZE, SIZE_MINIMIZED, 0}); break;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: {
          int w = 0, h = 0;
          if (SDL_Window* win = SDL_GetWindowFromID(e.window.windowID))
            SDL_GetWindowSize(win, &w, &h);
          const uintptr_t kind =
              e.window.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED;
          input.push_back(TMsg{WM_SIZE, kind, MAKELPARAM(w, h)});
          break;
        }
        case SDL_WINDOWEVENT_EXPOSED: input.push_back(TMsg{WM_PAINT, 0, 0}); break;
        case SDL_WINDOWEVENT_CLOSE: input.push_back(TMsg{WM_CLOSE, 0, 0}); break;
        default: break;
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: TranslatePad(e); break;
    default: break;
  }
  if (e.type != SDL_QUIT) lastWasWindowClose = windowClose;
}

bool TakeQueued(TMsg& msg) {
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    if (!posted.empty()) {
      msg = posted.front();
      posted.pop_front();
      return true;
    }
  }
  if (!input.empty()) {
    msg = input.front();
    input.pop_front();
    return true;
  }
  return false;
}

}  // namespace

bool PeekPlatformMessage(TMsg& msg) {
  if (TakeQueued(msg)) return true;
  if (!EventsAvailable()) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    Translate(e);
    if (TakeQueued(msg)) return true;
  }
  return false;
}

bool WaitPlatformMessage(TMsg& msg) {
  for (;;) {
    if (TakeQueued(msg)) return true;
    if (!EventsAvailable()) return false;
    // A bounded wait, so that a message posted from another thread is
    // seen soon even when the window system stays quiet.
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 50)) Translate(e);
  }
}

void PostPlatformMessage(const TMsg& msg) {
  std::lock_guard<std::mutex> lock(queueMutex);
  posted.push_back(msg);
}

void SetEventWindow(TPlatformWindow* window) { eventWindow = window; }

void SetEventBackBufferSize(int32_t width, int32_t height) {
  backWidth = width;
  backHeight = height;
}

void GetPlatformKeyboardState(uint8_t state[256]) {
  std::memset(state, 0, 256);
  if (!ignoreWindowSystemInput) {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (const TKeyMapRow& row : KeyMapRows())
      if (row.Scancode < count && keys[row.Scancode]) state[row.Dik] = 0x80;
  }
  for (int k = 0; k < 256; ++k) state[k] |= injected[k] | (padHeld[k] ? 0x80 : 0);
}

bool StartGamepads() {
  // The pads are read through the keyboard state, so that is plugged in too.
  UseWindowSystem();
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  ++gamepadUsers;
  return true;
}

void StopGamepads() {
  if (gamepadUsers <= 0) return;
  if (--gamepadUsers == 0) ClosePads();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void IgnoreWindowSystemInput(bool ignore) { ignoreWindowSystemInput = ignore; }

void InjectScanKey(int32_t dik, bool down) {
  const TKeyMapRow* row = KeyRowFromDik(dik);
  if (!row) return;
  // Held again while held is a repeat, as the keyboard sends it.
  const bool repeat = down && injected[row->Dik];
  injected[row->Dik] = down ? 0x80 : 0;
  QueueKey(row->VirtualKey, row->Dik, down, repeat);
}

void InjectKey(int32_t virtualKey, bool down) {
  const TKeyMapRow* row = KeyRowFromVirtualKey(virtualKey);
  if (row) {
    InjectScanKey(row->Dik, down);
  } else if (virtualKey > 0 && virtualKey < 255) {
    // A key without a scan code still reaches the window procedure.
    QueueKey(virtualKey, 0, down, false);
  }
}

void InjectMouse(int32_t x, int32_t y, uint32_t message) {
  uintptr_t& held = injectedButtons;
  switch (message) {
    case WM_LBUTTONDOWN: held |= MK_LBUTTON; break;
    case WM_LBUTTONUP: held &= ~MK_LBUTTON; break;
    case WM_RBUTTONDOWN: held |= MK_RBUTTON; break;
    case WM_RBUTTONUP: held &= ~MK_RBUTTON; break;
    default: break;
  }
  input.push_back(TMsg{message, held, MAKELPARAM(x, y)});
}

void InjectMouseWheel(int32_t x, int32_t y, int32_t notches) {
  input.push_back(TMsg{WM_MOUSEWHEEL, MAKEWHEELWPARAM(injectedButtons, notches * WHEEL_DELTA),
                       MAKELPARAM(x, y)});
}

void ResetPlatformEvents() {
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    posted.clear();
  }
  input.clear();
  std::memset(injected, 0, sizeof injected);
  injectedButtons = 0;
  ReleasePads();
  lastWasWindowClose = false;
  ignoreWindowSystemInput = false;
  eventWindow = nullptr;
  backWidth = backHeight = 0;
}
