// Window: the one game window (the stand-in for the Win32 window). The
// graphics device draws into an offscreen back buffer of exactly the
// settings' size and presents it scaled into this window, keeping the
// aspect with black bars; so mouse positions are mapped back into
// back-buffer pixels here.
#pragma once

#include <cstdint>
#include <string>

class TPlatformWindow;

struct TWindowRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
};

// The desktop's size in pixels (SM_CXSCREEN, SM_CYSCREEN); 0 x 0 when no
// display can be reached.
void GetDesktopSize(int32_t& width, int32_t& height);

// Starts SDL's video subsystem (one more reference) on the window system
// the environment names: X11 for DISPLAY, else Wayland for WAYLAND_DISPLAY,
// unless SDL_VIDEODRIVER chooses. Left to itself SDL would go on to the
// next driver when that one does not answer, down to its invisible
// offscreen driver, and the game would run unseen. False when it fails.
bool StartVideo();

// Why no window can be shown, as one line for the user; "" when a display
// answers. Looks for an X11 or Wayland display named in DISPLAY or
// WAYLAND_DISPLAY and connects to it once; a video driver chosen through
// SDL_VIDEODRIVER is taken as it is (SDL would otherwise fall back to its
// invisible offscreen driver).
std::string MissingDisplay();

// For a program whose loop is not SDL's (the options tool, in Qt's loop):
// SDL leaves SIGINT and SIGTERM alone, so they end the program as they end
// any other (SDL would turn them into quit events nobody reads). Called
// before anything starts SDL; the game, whose loop reads those events,
// keeps SDL's handlers.
void LeaveSignalsToTheSystem();

// A window whose client area is clientWidth x clientHeight at (x, y) of the
// desktop, ready for OpenGL. Returns nullptr (and logs nothing) on failure;
// PlatformWindowError() then tells why.
TPlatformWindow* CreatePlatformWindow(const std::string& title, int32_t x, int32_t y,
                                      int32_t clientWidth, int32_t clientHeight, bool bordered);
void DestroyPlatformWindow(TPlatformWindow* window);
std::string PlatformWindowError();

void SetPlatformWindowTitle(TPlatformWindow* window, const std::string& title);
void SetPlatformWindowBordered(TPlatformWindow* window, bool bordered);
// Full screen on the desktop's own mode, or back to the windowed rectangle.
bool SetPlatformWindowFullscreen(TPlatformWindow* window, bool fullscreen);
void SetPlatformWindowRect(TPlatformWindow* window, const TWindowRect& outer);
void ShowPlatformWindow(TPlatformWindow* window);
void MinimizePlatformWindow(TPlatformWindow* window);
TWindowRect GetPlatformWindowRect(TPlatformWindow* window);  // outer, desktop pixels
TWindowRect GetPlatformClientRect(TPlatformWindow* window);  // (0, 0, w, h)

// Window pixels (as SDL reports mouse positions) to back-buffer pixels of a
// back buffer of the given size presented into this window.
void MapWindowToBackBuffer(TPlatformWindow* window, int32_t backWidth, int32_t backHeight,
                           int32_t windowX, int32_t windowY, int32_t& backX, int32_t& backY);

// The same mapping for a client area of windowWidth x windowHeight, and the
// rectangle of it the back buffer is shown in (black bars around it).
void MapClientToBackBuffer(int32_t windowWidth, int32_t windowHeight, int32_t backWidth,
                           int32_t backHeight, int32_t windowX, int32_t windowY, int32_t& backX,
                           int32_t& backY);
TWindowRect PresentRect(int32_t windowWidth, int32_t windowHeight, int32_t backWidth,
                        int32_t backHeight);

// For the event translation and the graphics device (platform/ only): the
// window of an SDL window id (nullptr when none is ours), the SDL window of
// ours, and the drawable size in pixels (larger than the client area on
// HiDPI screens).
struct SDL_Window;
TPlatformWindow* PlatformWindowFromId(uint32_t sdlWindowId);
SDL_Window* PlatformWindowSdl(TPlatformWindow* window);
void GetPlatformDrawableSize(TPlatformWindow* window, int32_t& width, int32_t& height);

// Shows or hides the system's mouse pointer over the game window.
void SetPlatformCursorVisible(bool visible);

// Plugs the window system into platform/Desktop: the keyboard state, the
// cursor and SDL's message boxes. Opening a window does it; a program that
// may show a message box before its window calls it at start.
void UseWindowSystem();
