// D3DApp: the application frame. The start-up of the window and the device,
// the message loop, the device cycle (reset, full screen, loss) and the
// error boxes of the frame. The game's subclass TMyApp (uApp) fills the
// virtual operations. Depends on: platform/Graphics, platform/Window,
// platform/Events, uT, uOptions, uCaps.
#pragma once

#include <cstdint>
#include <string>

#include "core/uFrame.h"
#include "platform/Events.h"
#include "platform/Graphics.h"
#include "platform/Window.h"

// The frame's own result codes: 0x82000000 plus 1..13.
constexpr int32_t APPERR_NODIRECT3D = static_cast<int32_t>(0x82000001);
constexpr int32_t APPERR_NOCOMPATIBLEDEVICES = static_cast<int32_t>(0x82000003);
constexpr int32_t APPERR_NOWINDOWABLEDEVICES = static_cast<int32_t>(0x82000004);
constexpr int32_t APPERR_NOHARDWAREDEVICE = static_cast<int32_t>(0x82000005);
constexpr int32_t APPERR_HALNOTCOMPATIBLE = static_cast<int32_t>(0x82000006);
constexpr int32_t APPERR_NOWINDOWEDHAL = static_cast<int32_t>(0x82000007);
constexpr int32_t APPERR_NODESKTOPHAL = static_cast<int32_t>(0x82000008);
constexpr int32_t APPERR_NOHALTHISMODE = static_cast<int32_t>(0x82000009);
constexpr int32_t APPERR_NONZEROREFCOUNT = static_cast<int32_t>(0x8200000A);
constexpr int32_t APPERR_MEDIANOTFOUND = static_cast<int32_t>(0x8200000B);
constexpr int32_t APPERR_RESIZEFAILED = static_cast<int32_t>(0x8200000C);
constexpr int32_t APPERR_NULLREFDEVICE = static_cast<int32_t>(0x8200000D);

enum class TFrameErrorKind { Exit, Warning };

// The text ShowFrameError shows for a code (without the exit suffix).
std::string FrameErrorText(int32_t code);

class TD3DApplication;
extern TD3DApplication* App;

class TD3DApplication {
 public:
  uint32_t Adapter = 0;
  D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;
  uint32_t BehaviorFlags = 0x22;
  D3DCAPS8 Caps{};
  D3DFORMAT DesktopFormat = D3DFMT_UNKNOWN;
  int32_t FullScreenWidth = 0, FullScreenHeight = 0, FullScreenFormat = 0, FullScreenRefresh = 0;
  uint8_t CanRenderWindowed = 0;
  bool Windowed = true;
  bool Active = false;
  bool Ready = false;
  bool AppActive = false;
  D3DPRESENT_PARAMETERS PresentParams{};
  TPlatformWindow* Window = nullptr;
  TPlatformWindow* FocusWindow = nullptr;
  TWindowRect WindowRect, ClientRect;
  // Window styles: on this platform only "bordered" is meaningful.
  uint32_t WindowStyle = 0;
  uint32_t BorderedStyle = 0x10CE0000;
  uint32_t FullScreenStyle = 0x80000000u | 0x10000000u | 0x00080000u;
  std::string DeviceStats;
  std::string Title = "Wormdrift";
  int32_t ClientWidth = 0, ClientHeight = 0;

  TD3DApplication();
  virtual ~TD3DApplication() = default;
  TD3DApplication(const TD3DApplication&) = delete;
  TD3DApplication& operator=(const TD3DApplication&) = delete;

  virtual void ReadDeviceCaps() {}
  virtual int32_t CreateD3DDevice();
  virtual int32_t CreateRenderTargets();
  virtual int32_t SyncWithGPU();
  virtual void AdjustWindowStyle();
  virtual int32_t ConfirmDevice() { return 0; }  // never called by the frame
  virtual int32_t OneTimeSceneInit() { return 0; }
  virtual int32_t InitDeviceObjects() { return 0; }
  virtual int32_t RestoreDeviceObjects() { return 0; }
  virtual int32_t UpdateFrame() { return 0; }
  virtual int32_t RenderFrame() { return 0; }
  virtual int32_t InvalidateDeviceObjects() { return 0; }
  virtual int32_t FreeDeviceObjects() { return 0; }
  virtual int32_t SceneCleanup() { return 0; }
  virtual void RestartTimers() {}
  virtual bool KeyDown(uint16_t /*key*/) { return true; }
  virtual int32_t Create_();
  virtual int32_t Run();
  virtual intptr_t WindowProc(const TMsg& msg);

  int32_t BuildDeviceList();
  void ChooseTextureFormat();
  int32_t Initialize3DEnvironment();
  int32_t ResetDevice();
  int32_t ToggleFullscreen();
  int32_t ForceWindowed();
  void RequestToggleFullscreen();
  void MatchStartWindowed();
  int32_t RenderScene();
  void CleanupDevice();
  int32_t ShowFrameError(int32_t code, TFrameErrorKind kind);

 protected:
  // Back-buffer pixels of the automation hook's screenshots.
  bool SaveScreenshot(const std::string& path);
  bool SyncFlag_ = false;
};
