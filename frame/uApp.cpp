// uApp: the game's application frame.
#include "frame/uApp.h"

#include <cstdio>

#include "config/uOptions.h"
#include "core/uInput.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "frame/uGroup.h"
#include "platform/KeyMap.h"
#include "render/uDebug.h"
#include "render/uTex.h"
#include "store/uGameDat.h"

TMyApp* MyApp() { return static_cast<TMyApp*>(App); }

void TMyApp::ReadDeviceCaps() {
  SquareTexturesOnly = (Caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) ? 1 : 0;
  CanMirrorTextures = (Caps.TextureAddressCaps & D3DPTADDRESSCAPS_MIRROR) ? 1 : 0;
}

int32_t TMyApp::OneTimeSceneInit() {
  // In the program folder, as every file the game writes.
  const int32_t hr = CreateInput(Window, ProgramDir + "\\KeyArray.dat");
  if (hr < 0) return hr;
  // Whoever changes the step rate (the game screen) moves the step timer.
  StepRateFollower = [](int32_t stepsPerSecond) {
    if (TMyApp* app = MyApp()) SetTimerPeriod(app->StepTimer, 1.0 / stepsPerSecond);
  };
  new TGroup(Window);
  return hr;
}

int32_t TMyApp::RestoreDeviceObjects() {
  // The frame's start-up fetched these once already; hold one reference each.
  ReleaseInterface(DefaultRenderTarget);
  int32_t hr = D3DDevice->GetRenderTarget(&DefaultRenderTarget);
  CheckD3D(hr);
  ReleaseInterface(Surf1);
  ReleaseInterface(Surf2);
  CheckD3D(D3DDevice->CreateRenderTarget(2, 2, PresentParams.BackBufferFormat, D3DMULTISAMPLE_NONE,
                                         1, &Surf1));
  CheckD3D(D3DDevice->CreateRenderTarget(2, 2, PresentParams.BackBufferFormat, D3DMULTISAMPLE_NONE,
                                         1, &Surf2));
  hr = 0;
  if (Root) hr = Root->RestoreDeviceObjects();
  Options.Windowed = Windowed ? 1 : 0;
  return hr;
}

int32_t TMyApp::InvalidateDeviceObjects() {
  if (D3DDevice && DefaultRenderTarget) D3DDevice->SetRenderTarget(DefaultRenderTarget, nullptr);
  ReleaseInterface(DefaultRenderTarget);
  ReleaseInterface(Surf1);
  ReleaseInterface(Surf2);
  if (Root) Root->InvalidateDeviceObjects();
  return 0;
}

int32_t TMyApp::FreeDeviceObjects() {
  // The key log names the current player, when the store holds one and no
  // game screen named the level it played.
  if (Keyboard && !Keyboard->LogNamed() && GameDat.Players.Count >= 1)
    Keyboard->NameLog(CurrentPlayerRec().Collection.FileName.Get(),
                      CurrentPlayerRec().CurrentLevel);
  FreeInput();
  delete Root;  // the whole tree goes with it; the root clears Root
  // References the texture table handed out, released before the device.
  ReleaseTextureCache();
  ReleaseTextureAliases();
  StepRateFollower = nullptr;
  return 0;
}

int32_t TMyApp::UpdateFrame() {
  const int32_t steps = TickTimer(StepTimer);
  for (int32_t i = 0; i < steps; ++i) {
    PollKeyboard();
    if (Root) Root->Step();
    ++StepCounter;
  }
  PostQuitIfRequested();
  UpdateStatistics();
  return 0;
}

int32_t TMyApp::RenderFrame() {
  if (!D3DDevice) return 0;
  int32_t hr = 0;
  for (int32_t n = TickTimer(FrameTimer); n > 0; --n) {
    hr = RenderScene();
    if (hr < 0) break;
  }
  return hr;
}

void TMyApp::RestartTimers() {
  StartTimer(StepTimer, 1.0 / StepsPerSecond);
  StartTimer(FrameTimer, 0);
  StartTimer(WinTimer, 0);
  StartTimer(StatsTimer, 0.25);
}

void TMyApp::SetStepRate(int32_t stepsPerSecond) { ::SetStepRate(stepsPerSecond); }

bool TMyApp::KeyDown(uint16_t key) {
  if (Root && Root->KeyEvent(key)) return true;
  if (KeysHeldExactly({VK_RETURN, VK_CONTROL})) {
    RequestToggleFullscreen();
  } else if (KeysHeldExactly({VK_OEM_3})) {
    ShowStatistics = !ShowStatistics;
    if (Root) {
      if (!Root->StatsLabel)
        Root->CreateStatsLabel();
      else
        Root->HideStatsLabel();
    }
  } else if (key == VK_Q) {
    QuitRequested = 1;
  }
  return true;
}

void TMyApp::PostQuitIfRequested() {
  if (QuitRequested == 1) PostPlatformMessage(TMsg{WM_CLOSE, 0, 0});
}

void TMyApp::UpdateStatistics() {
  if (!ShowStatistics) return;
  for (int32_t n = TickTimer(StatsTimer); n > 0; --n) {
    const std::string line = BuildStatisticsLine();
    if (Root) Root->SetStatisticsText(line);
  }
}

std::string TMyApp::BuildStatisticsLine() {
  // The video memory the driver reports, in whole megabytes and the bytes
  // beyond them; "n/a" when it reports none.
  uint64_t left = 0;
  std::string memory = "n/a";
  if (D3DDevice && D3DDevice->GetReportedVideoMemoryLeft(left))
    memory = std::to_string(left / 1048576u) + "." + std::to_string(left % 1048576u) + "mb";
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.5u  FPS: %6.2f  SPS: %6.2f  WIN: %6.2f   vMem: %s%s",
                StepCounter, FrameTimer.Rate, StepTimer.Rate, WinTimer.Rate, memory.c_str(),
                Options.Windowed == 1 ? " Mode: Window" : " Mode: FullScr");
  return buf;
}
