// uApp: TMyApp, the game's application frame. Creates the input objects and
// the screen root, steps the root at a fixed rate, draws it once a frame,
// keeps the interval timers and the statistics line, and owns the shell's
// keys (full screen, statistics, quit). Depends on: D3DApp, uTimer, uGroup,
// uInput.
#pragma once

#include <string>

#include "core/uTimer.h"
#include "frame/D3DApp.h"

class TMyApp : public TD3DApplication {
 public:
  TRateTimer WinTimer{};
  TRateTimer FrameTimer{};
  TRateTimer StepTimer{};
  TRateTimer StatsTimer{};

  void ReadDeviceCaps() override;
  int32_t OneTimeSceneInit() override;
  int32_t RestoreDeviceObjects() override;
  int32_t UpdateFrame() override;
  int32_t RenderFrame() override;
  int32_t InvalidateDeviceObjects() override;
  int32_t FreeDeviceObjects() override;
  void RestartTimers() override;
  bool KeyDown(uint16_t key) override;

  void SetStepRate(int32_t stepsPerSecond);
  void UpdateStatistics();
  // The statistics text from the timers, the step counter and the memory.
  std::string BuildStatisticsLine();
  void PostQuitIfRequested();
};

// The application object while the game runs (App as TMyApp).
TMyApp* MyApp();
