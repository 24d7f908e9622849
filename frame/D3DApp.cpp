// D3DApp: the application frame (window, device, loop, device cycle).
#include "frame/D3DApp.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "config/uCaps.h"
#include "config/uOptions.h"
#include "core/uInput.h"
#include "core/uT.h"
#include "core/uTimer.h"
#include "core/uUtil.h"
#include "frame/uGroup.h"
#include "platform/Automation.h"
#include "platform/Png.h"
#include "platform/System.h"

namespace {

constexpr const char* CreateLog = "TD3DApplication.Create_: ";
constexpr const char* InitLog = "TD3DApplication.Initialize3DEnvironment: ";

struct TFrameError {
  int32_t Code;
  const char* Text;
};

// The messages of ShowFrameError, one row per code.
const TFrameError FrameErrors[] = {
    {static_cast<int32_t>(0x8007000E), "Not enough memory."},
    {static_cast<int32_t>(0x8876017C), "Not enough video memory."},
    {APPERR_NODIRECT3D,
     "Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX "
     "is correctly installed on your\nsystem.  Also make sure that this program\nwas compiled "
     "with header files that match\nthe installed DirectX DLLs."},
    {APPERR_NOCOMPATIBLEDEVICES, "Could not find any compatible Direct3D\ndevices."},
    {APPERR_NOWINDOWABLEDEVICES,
     "This sample cannot run in a desktop\nwindow with the current display settings.\nPlease "
     "change your desktop settings to a\n16- or 32-bit display mode and re-run this\nsample."},
    {APPERR_NOHARDWAREDEVICE, "No hardware-accelerated Direct3D devices\nwere found."},
    {APPERR_HALNOTCOMPATIBLE,
     "This sample requires functionality that is\nnot available on your Direct3D "
     "hardware\naccelerator."},
    {APPERR_NOWINDOWEDHAL,
     "Your Direct3D hardware accelerator cannot\nrender into a window.\nPress F2 while the app "
     "is running to see a\nlist of available devices and modes."},
    {APPERR_NODESKTOPHAL,
     "Your Direct3D hardware accelerator cannot\nrender into a window with the "
     "current\ndesktop display settings.\nPress F2 while the app is running to see a\nlist of "
     "available devices and modes."},
    {APPERR_NOHALTHISMODE,
     "This sample requires functionality that is\nnot available on your Direct3D "
     "hardware\naccelerator with the current desktop display\nsettings.\nPress F2 while the app "
     "is running to see a\nlist of available devices and modes."},
    {APPERR_NONZEROREFCOUNT,
     "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned "
     "up)."},
    {APPERR_MEDIANOTFOUND, "Could not load required media."},
    {APPERR_RESIZEFAILED, "Could not reset the Direct3D device."},
    {APPERR_NULLREFDEVICE,
     "Warning: Nothing will be rendered.\nThe reference rendering device was selected, but "
     "your\ncomputer only has a reduced-functionality reference device\ninstalled.  Install "
     "the DirectX SDK to get the full\nreference device.\n"},
};

bool Failed(int32_t hr) { return hr < 0; }

}  // namespace

std::string FrameErrorText(int32_t code) {
  for (const TFrameError& e : FrameErrors)
    if (e.Code == code) return e.Text;
  return "Generic application error. Enable\ndebug output for detailed information.";
}

TD3DApplication* App = nullptr;

TD3DApplication::TD3DApplication() {
  App = this;
  D3D = nullptr;
  D3DDevice = nullptr;
  ClientWidth = Options.Width;
  ClientHeight = Options.Height;
}

// ---------------------------------------------------------------------------
// [SECTION] Start-up
// ---------------------------------------------------------------------------

int32_t TD3DApplication::Create_() {
  LogLine(std::string(CreateLog) + "----->>start");
  D3D = Direct3DCreate8(220);
  if (!D3D) {
    const int32_t code = ShowFrameError(APPERR_NODIRECT3D, TFrameErrorKind::Exit);
    LogLine(std::string(CreateLog) + "Interface creation failed");
    return code;
  }
  LogLine(std::string(CreateLog) + "Interface creation succeeded");

  int32_t hr = BuildDeviceList();
  if (Failed(hr)) {
    ReleaseInterface(D3D);
    ShowFrameError(hr, TFrameErrorKind::Exit);
    LogLine(std::string(CreateLog) + "Build device list failed");
    return hr;
  }
  LogLine(std::string(CreateLog) + "Build device list succeeded");

  // The window: centred on the client size, bordered when the settings say.
  const bool bordered = Options.WindowBorder == 1;
  WindowStyle = bordered ? BorderedStyle : FullScreenStyle;
  int32_t screenW = 0, screenH = 0;
  GetDesktopSize(screenW, screenH);
  Window =
      CreatePlatformWindow(Title, screenW / 2 - ClientWidth / 2, screenH / 2 - ClientHeight / 2,
                           ClientWidth, ClientHeight, bordered);
  if (Window)
    LogLine(std::string(CreateLog) + "CreateWindow succeeded");
  else
    LogLine(std::string(CreateLog) + "CreateWindow failed");

  if (Window) {
    SetPlatformWindowTitle(Window, Title);
    WindowRect = GetPlatformWindowRect(Window);
    ClientRect = GetPlatformClientRect(Window);
  } else {
    ClientRect = TWindowRect{0, 0, ClientWidth, ClientHeight};
    WindowRect = ClientRect;
  }
  FocusWindow = Window;
  SetEventBackBufferSize(Options.Width, Options.Height);
  LogLine(std::string(CreateLog) + "Save window properties succeeded");

  hr = Initialize3DEnvironment();
  if (Failed(hr)) {
    ReleaseInterface(D3D);
    ShowFrameError(hr, TFrameErrorKind::Exit);
    LogLine(std::string(CreateLog) + "Initialize3DEnvironment failed");
    return hr;
  }
  LogLine(std::string(CreateLog) + "Initialize3DEnvironment succeeded");

  MatchStartWindowed();

  hr = OneTimeSceneInit();
  if (Failed(hr)) {
    ReleaseInterface(D3D);
    ShowFrameError(hr, TFrameErrorKind::Exit);
    LogLine(std::string(CreateLog) + "OneTimeSceneInit failed");
    return hr;
  }
  LogLine(std::string(CreateLog) + "OneTimeSceneInit succeeded");
  Ready = true;
  LogLine(std::string(CreateLog) + "<<-----end");
  LogLine("");
  return 0;
}

int32_t TD3DApplication::BuildDeviceList() {
  Adapter = 0;
  DeviceType = D3DDEVTYPE_HAL;
  BehaviorFlags = 0x22;
  int32_t hr = D3D->GetDeviceCaps(Adapter, DeviceType, &Caps);
  if (Failed(hr)) return hr;
  DeviceCaps = Caps;
  FullScreenWidth = Options.Width;
  FullScreenHeight = Options.Height;
  FullScreenFormat = Options.Format;
  FullScreenRefresh = Options.RefreshRate;
  D3DDISPLAYMODE mode{};
  hr = D3D->GetAdapterDisplayMode(Adapter, &mode);
  if (Failed(hr)) return hr;
  DesktopFormat = mode.Format;
  CanRenderWindowed = (Caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED) ? 1 : 0;
  ChooseTextureFormat();
  ReadDeviceCaps();
  DumpAdapterInfo(ErrorLogPath(), D3D);
  return 0;
}

void TD3DApplication::ChooseTextureFormat() {
  const D3DFORMAT display =
      Options.Windowed == 1 ? DesktopFormat : static_cast<D3DFORMAT>(FullScreenFormat);
  const int32_t bits = FormatBits(display);
  if (bits != 16 && bits != 32) {
    ReportError("Format pixel depth is not equal 16 or 32");
    return;
  }
  TextureFormat = D3DFMT_UNKNOWN;
  const D3DFORMAT candidates[] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5, D3DFMT_R5G6B5};
  // A 16-bit display never tries the 32-bit texture format.
  for (size_t i = bits == 16 ? 1 : 0; i < std::size(candidates); ++i) {
    if (!Failed(D3D->CheckDeviceFormat(Adapter, DeviceType, display, 0, D3DRTYPE_TEXTURE,
                                       candidates[i]))) {
      TextureFormat = candidates[i];
      return;
    }
  }
  ReportError("No valid texture format");
}

int32_t TD3DApplication::Initialize3DEnvironment() {
  LogLine(std::string(InitLog) + "----->>start");
  AdjustWindowStyle();

  PresentParams = D3DPRESENT_PARAMETERS{};
  PresentParams.Windowed = Options.Windowed;
  PresentParams.BackBufferCount = 1;
  PresentParams.SwapEffect = Options.VSync ? D3DSWAPEFFECT_COPY_VSYNC : D3DSWAPEFFECT_DISCARD;
  PresentParams.EnableAutoDepthStencil = 0;
  PresentParams.hDeviceWindow = Window;
  PresentParams.MultiSampleType = D3DMULTISAMPLE_NONE;
  if (Options.Windowed == 1) {
    PresentParams.BackBufferWidth = ClientRect.Width();
    PresentParams.BackBufferHeight = ClientRect.Height();
    PresentParams.BackBufferFormat = DesktopFormat;
  } else {
    PresentParams.BackBufferWidth = FullScreenWidth;
    PresentParams.BackBufferHeight = FullScreenHeight;
    PresentParams.BackBufferFormat = static_cast<D3DFORMAT>(FullScreenFormat);
    PresentParams.FullScreen_RefreshRateInHz = FullScreenRefresh;
  }

  if (Caps.PrimitiveMiscCaps & D3DPMISCCAPS_NULLREFERENCE)
    ShowFrameError(APPERR_NULLREFDEVICE, TFrameErrorKind::Warning);

  int32_t hr = CreateD3DDevice();
  if (!Failed(hr)) {
    CreateRenderTargets();
    if (Windowed && Window) {
      SetPlatformWindowRect(Window, WindowRect);
      ShowPlatformWindow(Window);
    }
    hr = InitDeviceObjects();
    if (Failed(hr)) {
      LogLine(std::string(InitLog) + "InitDeviceObjects failed");
    } else {
      LogLine(std::string(InitLog) + "InitDeviceObjects succeeded");
      hr = RestoreDeviceObjects();
      if (!Failed(hr)) {
        LogLine(std::string(InitLog) + "RestoreDeviceObjects succeeded");
        Active = true;
        LogLine(std::string(InitLog) + "DeviceStats=\"" + DeviceStats + "\"");
        LogLine(std::string(InitLog) + "<<-----end");
        return 0;
      }
      LogLine(std::string(InitLog) + "RestoreDeviceObjects failed");
    }
    InvalidateDeviceObjects();
    FreeDeviceObjects();
    ReleaseInterface(D3DDevice);
  }
  LogLine(std::string(InitLog) + "<<-----end");
  LogLine("");
  return hr;
}

int32_t TD3DApplication::CreateD3DDevice() {
  return D3D->CreateDevice(Adapter, DeviceType, FocusWindow, BehaviorFlags, &PresentParams,
                           &D3DDevice);
}

int32_t TD3DApplication::CreateRenderTargets() {
  const char* const log = "TD3DApplication.CreateRenderTargets: ";
  int32_t hr = D3DDevice->GetRenderTarget(&DefaultRenderTarget);
  LogLine(std::string(log) + (Failed(hr) ? "GetRenderTarget failed" : "GetRenderTarget succeeded"));
  if (Failed(hr)) return hr;
  hr = D3DDevice->CreateRenderTarget(2, 2, PresentParams.BackBufferFormat, D3DMULTISAMPLE_NONE, 1,
                                     &Surf1);
  LogLine(std::string(log) + (Failed(hr) ? "Surf1 creation failed" : "Surf1 creation succeeded"));
  if (Failed(hr)) return hr;
  hr = D3DDevice->CreateRenderTarget(2, 2, PresentParams.BackBufferFormat, D3DMULTISAMPLE_NONE, 1,
                                     &Surf2);
  LogLine(std::string(log) + (Failed(hr) ? "Surf2 creation failed" : "Surf2 creation succeeded"));
  return hr;
}

void TD3DApplication::AdjustWindowStyle() {
  // The game window has no menu; only the border follows the style.
  if (!Window) return;
  if (Windowed) SetPlatformWindowBordered(Window, WindowStyle == BorderedStyle);
}

void TD3DApplication::MatchStartWindowed() {
  if (Windowed != (StartWindowed != 0)) ToggleFullscreen();
}

// ---------------------------------------------------------------------------
// [SECTION] The loop
// ---------------------------------------------------------------------------

int32_t TD3DApplication::Run() {
  TAutomation* script = TAutomation::Instance();
  // A scripted run counts on the hook's clock from here on, and only its
  // own input counts.
  if (script) {
    ReadCounterFrequency();
    IgnoreWindowSystemInput(true);
  }
  RestartTimers();
  bool passBegun = false;
  TMsg msg{};
  for (;;) {
    const bool got = Active || script ? PeekPlatformMessage(msg) : WaitPlatformMessage(msg);
    if (got) {
      // The automation hook keeps the game in the foreground: a virtual
      // display's focus changes must not pause a scripted run.
      if (!(script && msg.Message == WM_ACTIVATEAPP)) WindowProc(msg);
      if (msg.Message == WM_CLOSE || msg.Message == WM_QUIT)
        return static_cast<int32_t>(msg.WParam);
      continue;
    }
    if (script && !passBegun) {
      // Scripted input of this frame goes through the queue like real input,
      // and is handled before the frame's steps.
      script->BeginPass([](const TAutomationEvent& e) {
        if (e.Kind == TAutomationKind::KeyDown || e.Kind == TAutomationKind::KeyUp)
          InjectKey(e.Key, e.Kind == TAutomationKind::KeyDown);
        else if (e.Kind == TAutomationKind::MouseMove)
          InjectMouse(e.X, e.Y, WM_MOUSEMOVE);
        else if (e.Kind == TAutomationKind::MouseButton && e.Message == WM_MOUSEWHEEL)
          InjectMouseWheel(e.X, e.Y, e.Notches);
        else if (e.Kind == TAutomationKind::MouseButton)
          InjectMouse(e.X, e.Y, e.Message);
      });
      passBegun = true;
      AppActive = true;
      continue;
    }
    passBegun = false;
    if (AppActive) {
      UpdateFrame();
      RenderFrame();
      if (Options.WaitGPU) SleepMs(10);
    } else {
      RenderFrame();
      SleepMs(500);
    }
    if (script && script->EndPass([this](const std::string& p) { return SaveScreenshot(p); }))
      PostPlatformMessage(TMsg{WM_CLOSE, 0, 0});
  }
}

intptr_t TD3DApplication::WindowProc(const TMsg& msg) {
  switch (msg.Message) {
    case WM_SIZE: Active = !(msg.WParam == SIZE_MINIMIZED || msg.WParam == SIZE_MAXHIDE); return 0;
    case WM_PAINT:
      if (D3DDevice && !Ready && Windowed) {
        RenderFrame();
        D3DDevice->Present(nullptr, nullptr, nullptr, nullptr);
      }
      return 0;
    case WM_CLOSE:
      CleanupDevice();
      if (Window) {
        DestroyPlatformWindow(Window);
        Window = nullptr;
        FocusWindow = nullptr;
      }
      PostPlatformMessage(TMsg{WM_QUIT, 0, 0});
      return 0;
    case WM_ACTIVATEAPP:
      AppActive = msg.WParam != 0;
      if (AppActive) {
        RestartTimers();
        KeysDown.reset();
      } else if (QuitRequested != 1 && Window) {
        MinimizePlatformWindow(Window);
      }
      return 0;
    case WM_KEYDOWN:
      if (msg.WParam <= 254) {
        KeysDown.set(msg.WParam);
        KeyDown(static_cast<uint16_t>(msg.WParam));
      }
      return 0;
    case WM_KEYUP:
      if (msg.WParam <= 255) KeysDown.reset(msg.WParam);
      return 0;
    case WM_CHAR: return 0;
    case WM_SYSCOMMAND:
      // Full screen keeps its size and place.
      if (!Windowed &&
          (msg.WParam == SC_SIZE || msg.WParam == SC_MOVE || msg.WParam == SC_MAXIMIZE ||
           msg.WParam == SC_KEYMENU || msg.WParam == SC_MONITORPOWER))
        return 1;
      return 0;
    case WM_MOUSEMOVE:
      if (Active && Ready && D3DDevice) {
        if (Mouse) Mouse->SetPosition(LOWORD(msg.LParam), HIWORD(msg.LParam));
        if (MouseFocus) MouseFocus->MouseEvent();
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      if (Mouse) {
        // A press counts where it happens, even with no move before it.
        if (Mouse->X != LOWORD(msg.LParam) || Mouse->Y != HIWORD(msg.LParam))
          Mouse->SetPosition(LOWORD(msg.LParam), HIWORD(msg.LParam));
        Mouse->SetButton(msg.Message);
      }
      if (MouseFocus) MouseFocus->MouseEvent();
      return 0;
    case WM_MOUSEWHEEL:
      if (Mouse) {
        Mouse->SetPosition(LOWORD(msg.LParam), HIWORD(msg.LParam));
        Mouse->Turn(WHEELDELTA(msg.WParam));
      }
      if (MouseFocus) MouseFocus->MouseEvent();
      return 0;
    case WM_POWERBROADCAST:
      return (msg.WParam == PBT_APMQUERYSUSPEND || msg.WParam == PBT_APMRESUMESUSPEND) ? 1 : 0;
    default: return 0;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Drawing and the device cycle
// ---------------------------------------------------------------------------

int32_t TD3DApplication::RenderScene() {
  int32_t hr = D3DDevice->TestCooperativeLevel();
  if (Failed(hr)) {
    if (hr == D3DERR_DEVICELOST) return 0;
    if (hr == D3DERR_DEVICENOTRESET) {
      if (Windowed) PresentParams.BackBufferFormat = DesktopFormat;
      return ResetDevice();
    }
    return hr;
  }
  CheckD3D(D3DDevice->SetRenderTarget(DefaultRenderTarget, nullptr));
  CheckD3D(D3DDevice->BeginScene());
  if (Root) Root->Render();
  CheckD3D(D3DDevice->EndScene());
  hr = D3DDevice->Present(nullptr, nullptr, nullptr, nullptr);
  if (!Failed(hr)) SyncWithGPU();
  return hr;
}

int32_t TD3DApplication::SyncWithGPU() {
  // Draw into one small target and read back the one drawn a frame ago: the
  // processor waits for that frame, never for the one just submitted.
  static const float triangle[9] = {0, 0, 0, 1, 1, 1, 1, 0, 1};
  IDirect3DSurface8* draw = SyncFlag_ ? Surf1 : Surf2;
  IDirect3DSurface8* read = SyncFlag_ ? Surf2 : Surf1;
  SyncFlag_ = !SyncFlag_;
  if (!draw || !read) return 0;
  D3DDevice->SetRenderTarget(draw, nullptr);
  D3DDevice->BeginScene();
  D3DDevice->SetVertexShader(D3DFVF_XYZ);
  D3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 12);
  D3DDevice->EndScene();
  D3DLOCKED_RECT locked{};
  const int32_t hr = read->LockRect(&locked, nullptr, D3DLOCK_NOSYSLOCK);
  if (Failed(hr)) return hr;
  volatile uint32_t first = *static_cast<const uint32_t*>(locked.pBits);
  (void)first;
  read->UnlockRect();
  return 0;
}

int32_t TD3DApplication::ResetDevice() {
  int32_t hr = InvalidateDeviceObjects();
  if (Failed(hr)) return hr;
  hr = D3DDevice->Reset(&PresentParams);
  if (Failed(hr)) return hr;
  return RestoreDeviceObjects();
}

int32_t TD3DApplication::ToggleFullscreen() {
  if (!Windowed && !CanRenderWindowed) return ForceWindowed();
  Ready = false;
  Windowed = !Windowed;
  AdjustWindowStyle();
  PresentParams.Windowed = Windowed ? 1 : 0;
  PresentParams.hDeviceWindow = Window;
  if (Window) SetPlatformWindowFullscreen(Window, !Windowed);
  if (Windowed) {
    PresentParams.BackBufferWidth = ClientRect.Width();
    PresentParams.BackBufferHeight = ClientRect.Height();
    PresentParams.BackBufferFormat = DesktopFormat;
    PresentParams.FullScreen_RefreshRateInHz = 0;
  } else {
    PresentParams.BackBufferWidth = FullScreenWidth;
    PresentParams.BackBufferHeight = FullScreenHeight;
    PresentParams.BackBufferFormat = static_cast<D3DFORMAT>(FullScreenFormat);
    PresentParams.FullScreen_RefreshRateInHz = FullScreenRefresh;
  }
  if (Failed(ResetDevice())) {
    if (Windowed) return ForceWindowed();
    return static_cast<int32_t>(0x80004005);  // E_FAIL
  }
  if (Windowed && Window) {
    SetPlatformWindowRect(Window, WindowRect);
    ShowPlatformWindow(Window);
  }
  Ready = true;
  return 0;
}

int32_t TD3DApplication::ForceWindowed() {
  Windowed = true;
  Ready = false;
  InvalidateDeviceObjects();
  FreeDeviceObjects();
  ReleaseInterface(D3DDevice);
  const int32_t hr = Initialize3DEnvironment();
  if (Failed(hr)) return ShowFrameError(hr, TFrameErrorKind::Exit);
  Ready = true;
  return 0;
}

void TD3DApplication::RequestToggleFullscreen() {
  if (!Active || !Ready) return;
  if (Failed(ToggleFullscreen())) ShowFrameError(APPERR_RESIZEFAILED, TFrameErrorKind::Exit);
}

void TD3DApplication::CleanupDevice() {
  Active = false;
  Ready = false;
  if (D3DDevice) {
    // The device's own objects (render targets and the like) go first, as
    // on every other way out; then the rest.
    InvalidateDeviceObjects();
    FreeDeviceObjects();
    ReleaseInterface(D3DDevice);
    ReleaseInterface(D3D);
  }
  SceneCleanup();
}

int32_t TD3DApplication::ShowFrameError(int32_t code, TFrameErrorKind kind) {
  std::string text = FrameErrorText(code);
  if (kind == TFrameErrorKind::Exit) {
    text += "\n\nThis sample will now exit.";
    PlatformMessageBox(Title, text, TMessageBoxKind::Error);
    if (Window) PostPlatformMessage(TMsg{WM_CLOSE, 0, 0});
  } else {
    PlatformMessageBox(Title, text, TMessageBoxKind::Warning);
  }
  return code;
}

bool TD3DApplication::SaveScreenshot(const std::string& path) {
  if (!D3DDevice) return false;
  std::vector<uint32_t> argb;
  int32_t width = 0, height = 0;
  if (!ReadBackBufferPixels(D3DDevice, argb, width, height)) return false;
  return WritePng(path, width, height, argb);
}
