// Window: the game window on SDL2, with the attributes the OpenGL device
// needs (compatibility profile, double buffered, no depth: the device draws
// into its own offscreen back buffer). SDL's video and controller
// subsystems are reference counted, so every window holds one reference of
// each and gives both back when it goes.
#include "platform/Window.h"

#include "platform/Events.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/Desktop.h"

class TPlatformWindow {
 public:
  SDL_Window* Sdl = nullptr;
  uint32_t Id = 0;
  bool Fullscreen = false;
  bool Gamepads = false;      // holds a StartGamepads, given back with the window
  TWindowRect WindowedOuter;  // restored when leaving full screen
};

namespace {

std::string& LastError() {
  static std::string error;
  return error;
}

std::map<uint32_t, TPlatformWindow*>& Windows() {
  static std::map<uint32_t, TPlatformWindow*> windows;
  return windows;
}

bool Valid(TPlatformWindow* window) { return window && window->Sdl; }

bool ShowSdlMessageBox(const std::string& caption, const std::string& text, TMessageBoxKind kind) {
  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  if (kind == TMessageBoxKind::Warning) flags = SDL_MESSAGEBOX_WARNING;
  if (kind == TMessageBoxKind::Error) flags = SDL_MESSAGEBOX_ERROR;
  // Over the game's own window when there is one.
  SDL_Window* parent = nullptr;
  for (const auto& [id, window] : Windows())
    if (Valid(window)) parent = window->Sdl;
  return SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), parent) == 0;
}

}  // namespace

bool StartVideo() {
  const auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (SDL_WasInit(SDL_INIT_VIDEO) || set("SDL_VIDEODRIVER"))
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (set("DISPLAY"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  else if (set("WAYLAND_DISPLAY"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
  // An X server resets when its last client leaves and refuses the
  // connections of that moment (a virtual display without -noreset, right
  // after this program's own display check): a few tries, a few
  // milliseconds apart.
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    SDL_Delay(25);
  }
  return false;
}

void UseWindowSystem() {
  Desktop.KeyboardState = &GetPlatformKeyboardState;
  Desktop.CursorVisible = &SetPlatformCursorVisible;
  Desktop.MessageBox = &ShowSdlMessageBox;
}

void LeaveSignalsToTheSystem() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

std::string MissingDisplay() {
  const auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string();
  };
  if (!set("SDL_VIDEODRIVER").empty()) return "";
  const std::string x11 = set("DISPLAY"), wayland = set("WAYLAND_DISPLAY");
  if (x11.empty() && wayland.empty())
    return "no X11 or Wayland display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
  // Only the window systems named: no fallback, and no other driver's noise.
  for (const char* driver : {"x11", "wayland"}) {
    if ((driver[0] == 'x' ? x11 : wayland).empty()) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    const bool reached = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (reached) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (reached) return "";
  }
  std::string named;
  if (!x11.empty()) named = "DISPLAY=\"" + x11 + "\"";
  if (!wayland.empty())
    named += (named.empty() ? "" : ", ") + ("WAYLAND_DISPLAY=\"" + wayland + "\"");
  return "the display cannot be reached (" + named + ")";
}

void GetDesktopSize(int32_t& width, int32_t& height) {
  width = height = 0;
  if (!StartVideo()) return;
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TPlatformWindow* CreatePlatformWindow(const std::string& title, int32_t x, int32_t y,
                                      int32_t clientWidth, int32_t clientHeight, bool bordered) {
  if (clientWidth <= 0 || clientHeight <= 0 || clientWidth > 16384 || clientHeight > 16384) {
    LastError() = "Window size " + std::to_string(clientWidth) + "x" +
                  std::to_string(clientHeight) + " is out of range";
    return nullptr;
  }
  UseWindowSystem();
  if (!StartVideo()) {
    LastError() = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  uint32_t flags =
      SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!bordered) flags |= SDL_WINDOW_BORDERLESS;
  SDL_Window* sdl = SDL_CreateWindow(title.c_str(), x, y, clientWidth, clientHeight, flags);
  if (!sdl) {
    LastError() = std::string("SDL window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(sdl, 100, 100);
  // A game controller plays as well as the keyboard; without one (or
  // without the subsystem) nothing changes.
  const bool gamepads = StartGamepads();
  auto* window = new TPlatformWindow;
  window->Sdl = sdl;
  window->Gamepads = gamepads;
  window->Id = SDL_GetWindowID(sdl);
  window->WindowedOuter = GetPlatformWindowRect(window);
  Windows()[window->Id] = window;
  return window;
}

void DestroyPlatformWindow(TPlatformWindow* window) {
  if (!window) return;
  Windows().erase(window->Id);
  if (window->Gamepads) StopGamepads();
  if (window->Sdl) {
    SDL_DestroyWindow(window->Sdl);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  delete window;
}

std::string PlatformWindowError() { return LastError(); }

void SetPlatformWindowTitle(TPlatformWindow* window, const std::string& title) {
  if (Valid(window)) SDL_SetWindowTitle(window->Sdl, title.c_str());
}

void SetPlatformWindowBordered(TPlatformWindow* window, bool bordered) {
  if (Valid(window)) SDL_SetWindowBordered(window->Sdl, bordered ? SDL_TRUE : SDL_FALSE);
}

bool SetPlatformWindowFullscreen(TPlatformWindow* window, bool fullscreen) {
  if (!Valid(window)) return false;
  if (fullscreen == window->Fullscreen) return true;
  if (fullscreen) window->WindowedOuter = GetPlatformWindowRect(window);
  // Full screen keeps the desktop's own mode; the device scales its back
  // buffer into whatever size the window gets.
  if (SDL_SetWindowFullscreen(window->Sdl, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    LastError() = std::string("SDL full screen: ") + SDL_GetError();
    return false;
  }
  window->Fullscreen = fullscreen;
  if (!fullscreen) SetPlatformWindowRect(window, window->WindowedOuter);
  return true;
}

void SetPlatformWindowRect(TPlatformWindow* window, const TWindowRect& outer) {
  if (!Valid(window) || window->Fullscreen) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window->Sdl, &top, &left, &bottom, &right) != 0)
    top = left = bottom = right = 0;
  const int w = std::max(1, outer.Width() - left - right);
  const int h = std::max(1, outer.Height() - top - bottom);
  SDL_SetWindowPosition(window->Sdl, outer.Left + left, outer.Top + top);
  SDL_SetWindowSize(window->Sdl, w, h);
}

void ShowPlatformWindow(TPlatformWindow* window) {
  if (!Valid(window)) return;
  SDL_ShowWindow(window->Sdl);
  SDL_RaiseWindow(window->Sdl);
}

void MinimizePlatformWindow(TPlatformWindow* window) {
  if (Valid(window)) SDL_MinimizeWindow(window->Sdl);
}

TWindowRect GetPlatformWindowRect(TPlatformWindow* window) {
  TWindowRect r;
  if (!Valid(window)) return r;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window->Sdl, &x, &y);
  SDL_GetWindowSize(window->Sdl, &w, &h);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window->Sdl, &top, &left, &bottom, &right) != 0)
    top = left = bottom = right = 0;
  r.Left = x - left;
  r.Top = y - top;
  r.Right = x + w + right;
  r.Bottom = y + h + bottom;
  return r;
}

TWindowRect GetPlatformClientRect(TPlatformWindow* window) {
  TWindowRect r;
  if (!Valid(window)) return r;
  int w = 0, h = 0;
  SDL_GetWindowSize(window->Sdl, &w, &h);
  r.Right = w;
  r.Bottom = h;
  return r;
}

TWindowRect PresentRect(int32_t windowWidth, int32_t windowHeight, int32_t backWidth,
                        int32_t backHeight) {
  TWindowRect r;
  if (windowWidth <= 0 || windowHeight <= 0 || backWidth <= 0 || backHeight <= 0) return r;
  // The larger of the two fits decides; integer arithmetic keeps the bars
  // the same on both sides to the pixel.
  const int64_t ww = windowWidth, wh = windowHeight, bw = backWidth, bh = backHeight;
  int64_t w, h;
  if (ww * bh <= wh * bw) {
    w = ww;
    h = std::max<int64_t>(1, (ww * bh + bw / 2) / bw);
  } else {
    h = wh;
    w = std::max<int64_t>(1, (wh * bw + bh / 2) / bh);
  }
  r.Left = static_cast<int32_t>((ww - w) / 2);
  r.Top = static_cast<int32_t>((wh - h) / 2);
  r.Right = r.Left + static_cast<int32_t>(w);
  r.Bottom = r.Top + static_cast<int32_t>(h);
  return r;
}

void MapClientToBackBuffer(int32_t windowWidth, int32_t windowHeight, int32_t backWidth,
                           int32_t backHeight, int32_t windowX, int32_t windowY, int32_t& backX,
                           int32_t& backY) {
  const TWindowRect r = PresentRect(windowWidth, windowHeight, backWidth, backHeight);
  if (r.Width() <= 0 || r.Height() <= 0) {
    backX = windowX;
    backY = windowY;
    return;
  }
  // Floor division, so positions left of the picture stay negative before
  // the clamp; points on the bars go to the nearest edge pixel.
  auto map = [](int64_t pos, int64_t start, int64_t shown, int64_t size) {
    int64_t v = (pos - start) * size;
    v = v >= 0 ? v / shown : -((-v + shown - 1) / shown);
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, size - 1));
  };
  backX = map(windowX, r.Left, r.Width(), backWidth);
  backY = map(windowY, r.Top, r.Height(), backHeight);
}

void MapWindowToBackBuffer(TPlatformWindow* window, int32_t backWidth, int32_t backHeight,
                           int32_t windowX, int32_t windowY, int32_t& backX, int32_t& backY) {
  const TWindowRect client = GetPlatformClientRect(window);
  if (client.Width() <= 0 || client.Height() <= 0) {
    backX = windowX;
    backY = windowY;
    return;
  }
  MapClientToBackBuffer(client.Width(), client.Height(), backWidth, backHeight, windowX, windowY,
                        backX, backY);
}

TPlatformWindow* PlatformWindowFromId(uint32_t sdlWindowId) {
  auto it = Windows().find(sdlWindowId);
  return it == Windows().end() ? nullptr : it->second;
}

SDL_Window* PlatformWindowSdl(TPlatformWindow* window) { return window ? window->Sdl : nullptr; }

void GetPlatformDrawableSize(TPlatformWindow* window, int32_t& width, int32_t& height) {
  width = height = 0;
  if (!Valid(window)) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window->Sdl, &w, &h);
  width = w;
  height = h;
}
