// Events: the window messages of the game (the stand-in for the Win32
// message queue). SDL events are translated into the messages WindowProc
// handles, with Windows' message numbers and parameter layouts; our own
// queue carries posted and scripted messages in front of them.
//
// Contract: all calls come from the main thread (the one that owns the
// window); PostPlatformMessage may also be called from other threads.
#pragma once

#include <cstdint>

class TPlatformWindow;

struct TMsg {
  uint32_t Message;
  uintptr_t WParam;
  intptr_t LParam;
};

// Message numbers, as Windows numbers them.
constexpr uint32_t WM_NULL = 0x0000, WM_SIZE = 0x0005, WM_PAINT = 0x000F, WM_CLOSE = 0x0010,
                   WM_QUIT = 0x0012, WM_ACTIVATEAPP = 0x001C, WM_GETMINMAXINFO = 0x0024,
                   WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104,
                   WM_SYSKEYUP = 0x0105, WM_SYSCOMMAND = 0x0112, WM_MOUSEMOVE = 0x0200,
                   WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_RBUTTONDOWN = 0x0204,
                   WM_RBUTTONUP = 0x0205, WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208,
                   WM_MOUSEWHEEL = 0x020A, WM_POWERBROADCAST = 0x0218;

// WM_SIZE's wParam.
constexpr uintptr_t SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2, SIZE_MAXSHOW = 3,
                    SIZE_MAXHIDE = 4;
// WM_SYSCOMMAND's wParam.
constexpr uintptr_t SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
                    SC_KEYMENU = 0xF100, SC_RESTORE = 0xF120, SC_MONITORPOWER = 0xF170;
// WM_POWERBROADCAST's wParam.
constexpr uintptr_t PBT_APMQUERYSUSPEND = 0, PBT_APMRESUMESUSPEND = 7;
// Mouse messages' wParam: the buttons held.
constexpr uintptr_t MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_MBUTTON = 0x0010;
// WM_MOUSEWHEEL: the buttons in wParam's low word, the signed turn in its
// high word, WHEEL_DELTA a notch, positive away from the user; lParam the
// pointer's back-buffer pixel, as for the other mouse messages.
constexpr int32_t WHEEL_DELTA = 120;
constexpr uintptr_t MAKEWHEELWPARAM(uintptr_t buttons, int32_t delta) {
  return (buttons & 0xFFFF) | (static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16);
}
constexpr int32_t WHEELDELTA(uintptr_t wParam) {
  return static_cast<int16_t>(static_cast<uint16_t>((wParam >> 16) & 0xFFFF));
}

// lParam of the mouse messages and WM_SIZE: x in the low word, y in the high.
constexpr intptr_t MAKELPARAM(int32_t low, int32_t high) {
  return static_cast<intptr_t>(static_cast<uint32_t>(low & 0xFFFF) |
                               (static_cast<uint32_t>(high & 0xFFFF) << 16));
}
constexpr int32_t LOWORD(intptr_t value) { return static_cast<int32_t>(value & 0xFFFF); }
constexpr int32_t HIWORD(intptr_t value) { return static_cast<int32_t>((value >> 16) & 0xFFFF); }

// Takes the next message without waiting: posted and injected messages
// first, then what the window system has sent. False when there is none.
bool PeekPlatformMessage(TMsg& msg);
// Waits until a message is there and takes it. False only when no message
// can ever come (no event source and an empty queue); then nothing waits.
bool WaitPlatformMessage(TMsg& msg);
// Appends a message to our own queue (PostMessage).
void PostPlatformMessage(const TMsg& msg);

// The back-buffer size that mouse positions are mapped to: lParam of the
// mouse messages is in back-buffer pixels, inside the back buffer. The
// window is the one the event names; SetEventWindow may fix it instead.
void SetEventWindow(TPlatformWindow* window);
void SetEventBackBufferSize(int32_t width, int32_t height);

// The keyboard as the per-step poll sees it: 256 bytes by DirectInput scan
// code, 0x80 while the key is held (real or injected), else 0.
void GetPlatformKeyboardState(uint8_t state[256]);

// Scripted input, through the same path as real input. InjectKey takes a
// virtual-key code: it queues WM_KEYDOWN/WM_KEYUP and holds or releases the
// key's scan code (the left key of a shared one) in the keyboard state.
// InjectScanKey does the same from a DirectInput scan code. InjectMouse
// queues WM_MOUSEMOVE or a button message at back-buffer pixel (x, y);
// InjectMouseWheel a WM_MOUSEWHEEL of notches (positive: away from the user).
void InjectKey(int32_t virtualKey, bool down);
void InjectScanKey(int32_t dik, bool down);
void InjectMouse(int32_t x, int32_t y, uint32_t message);
void InjectMouseWheel(int32_t x, int32_t y, int32_t notches);
// Every state here to its start value (tests); open controllers stay, holding nothing.
void ResetPlatformEvents();

// While set, keys, text, the pointer and controllers of the window system
// are dropped: only injected input reaches the game. A scripted run sets
// it, so that a pointer resting on the virtual display, or windows of
// other programs appearing over it, never move a scripted click.
void IgnoreWindowSystemInput(bool ignore);

// Game controllers, through SDL's controller interface, enter as keys: a
// held button or a tilted stick holds its scan code in the keyboard state
// (so a level and its key log see a key) and sends its key messages (so
// the menus see one). Controllers may come and go while the game runs.
//   D-pad, left stick   the arrow keys
//   south (A)           Space in a level (lick), Enter for the screens
//   west (X)            Left Ctrl in a level (plant a Mine)
//   east (B)            Escape for the screens
//   Start               Escape (the in-game menu)
//   Back                P (pause)
// Starts the controller subsystem; controllers already plugged in open
// with the next messages taken. False when SDL cannot start it.
bool StartGamepads();
// Gives back what a successful StartGamepads took: SDL counts its users,
// and with the last one every open controller closes and lets go.
void StopGamepads();
