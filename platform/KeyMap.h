// KeyMap: the one table of the keyboard. Each physical key (an SDL scancode,
// the USB usage number SDL reports) maps to the Windows virtual-key code the
// menus and screens see in WM_KEYDOWN and to the DirectInput scan code the
// per-step keyboard of the game reads. The left and right Ctrl, Shift and
// Alt keys share one virtual key (17, 16, 18) but keep their own scan codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Virtual-key codes the game names (WM_KEYDOWN's wParam).
constexpr int32_t VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17,
                  VK_MENU = 18, VK_PAUSE = 19, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33,
                  VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39,
                  VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46, VK_F1 = 112, VK_F2 = 113,
                  VK_F10 = 121, VK_F12 = 123;
// Punctuation keys: = (with + above it), -, . and VK_OEM_3, the key left of 1.
constexpr int32_t VK_OEM_PLUS = 187, VK_OEM_MINUS = 189, VK_OEM_PERIOD = 190, VK_OEM_3 = 192;
// The numeric keypad's digits and point, with Num Lock on.
constexpr int32_t VK_NUMPAD0 = 96, VK_NUMPAD1 = 97, VK_NUMPAD2 = 98, VK_NUMPAD3 = 99,
                  VK_NUMPAD4 = 100, VK_NUMPAD5 = 101, VK_NUMPAD6 = 102, VK_NUMPAD7 = 103,
                  VK_NUMPAD8 = 104, VK_NUMPAD9 = 105, VK_DECIMAL = 110;
// Digit and letter keys are the ASCII codes of their digits and capitals;
// VK_0..VK_9 and VK_A..VK_Z run without a gap.
constexpr int32_t VK_0 = '0', VK_1 = '1', VK_2 = '2', VK_3 = '3', VK_9 = '9';
constexpr int32_t VK_A = 'A', VK_M = 'M', VK_N = 'N', VK_P = 'P', VK_Q = 'Q', VK_X = 'X',
                  VK_Z = 'Z';

// DirectInput scan codes the game names (the per-step keyboard state).
constexpr int32_t DIK_ESCAPE = 1, DIK_RETURN = 28, DIK_LCONTROL = 29, DIK_LSHIFT = 42,
                  DIK_LMENU = 56, DIK_SPACE = 57, DIK_RCONTROL = 157, DIK_RMENU = 184, DIK_UP = 200,
                  DIK_LEFT = 203, DIK_RIGHT = 205, DIK_DOWN = 208;

struct TKeyMapRow {
  int32_t Scancode;    // SDL scancode
  int32_t VirtualKey;  // Windows virtual-key code, 1..254
  int32_t Dik;         // DirectInput scan code, 1..255; bit 7 marks an extended key
  const char* Name;
};

// Every row; scancodes and scan codes are each unique, virtual keys are not.
std::span<const TKeyMapRow> KeyMapRows();

// The row of an SDL scancode, or nullptr for a key the table does not know.
const TKeyMapRow* KeyRowFromScancode(int32_t sdlScancode);
// The key a keypad key is with Num Lock off, as Windows sends it (Num4 is
// Left, Num7 Home, NumDecimal Delete, ...); virtualKey itself for any other
// key, and for Num5, which then is no key the game names.
int32_t KeyWithNumLockOff(int32_t virtualKey);
// The row of a DirectInput scan code, or nullptr.
const TKeyMapRow* KeyRowFromDik(int32_t dik);
// The first row of a virtual key (for a shared one, the left key), or nullptr.
const TKeyMapRow* KeyRowFromVirtualKey(int32_t virtualKey);

// Shorthands of the above; 0 where there is no row.
int32_t VirtualKeyFromScancode(int32_t sdlScancode);
int32_t DikFromScancode(int32_t sdlScancode);
int32_t ScancodeFromDik(int32_t dik);
int32_t DikFromVirtualKey(int32_t virtualKey);
int32_t VirtualKeyFromDik(int32_t dik);
