// Desktop: what any program may ask of the desktop without linking the
// window system: the keyboard state, the mouse cursor and message boxes.
// The window system plugs itself in (UseWindowSystem, platform/Window.h)
// when a program opens a window or asks for it at start; until then the
// keyboard reads every key up, the cursor stays as it is and message boxes
// go to standard error. So the headless tools load no window, graphics or
// audio library.
#pragma once

#include <cstdint>
#include <string>

#include "platform/System.h"

struct TDesktop {
  // 256 bytes by DirectInput scan code, bit 7 = down.
  void (*KeyboardState)(uint8_t state[256]) = nullptr;
  void (*CursorVisible)(bool visible) = nullptr;
  // True when the box was shown.
  bool (*MessageBox)(const std::string& caption, const std::string& text,
                     TMessageBoxKind kind) = nullptr;
};
extern TDesktop Desktop;

// Through Desktop; all keys up without a window system.
void ReadDesktopKeyboard(uint8_t state[256]);
// Through Desktop; nothing without a window system.
void SetDesktopCursorVisible(bool visible);
