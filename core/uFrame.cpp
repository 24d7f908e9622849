// The frame's global state, apart from the frame itself: the rules, the
// screens and their tests read the step clock and the held keys without
// linking the window and the device.
#include "core/uFrame.h"

IDirect3D8* D3D = nullptr;
IDirect3DDevice8* D3DDevice = nullptr;
IDirect3DSurface8* DefaultRenderTarget = nullptr;
IDirect3DSurface8* Surf1 = nullptr;
IDirect3DSurface8* Surf2 = nullptr;
D3DFORMAT TextureFormat = D3DFMT_UNKNOWN;
uint8_t SquareTexturesOnly = 0;
uint8_t CanMirrorTextures = 0;
D3DCAPS8 DeviceCaps{};

TKeySet KeysDown;
uint32_t StepCounter = 0;
int32_t StepsPerSecond = 60;
uint8_t QuitRequested = 0;
uint8_t ShowStatistics = 0;

void (*StepRateFollower)(int32_t) = nullptr;

void SetStepRate(int32_t stepsPerSecond) {
  StepsPerSecond = stepsPerSecond;
  if (StepRateFollower) StepRateFollower(stepsPerSecond);
}

void ResetFrameGlobals() {
  D3D = nullptr;
  D3DDevice = nullptr;
  DefaultRenderTarget = nullptr;
  Surf1 = nullptr;
  Surf2 = nullptr;
  TextureFormat = D3DFMT_UNKNOWN;
  SquareTexturesOnly = 0;
  CanMirrorTextures = 0;
  DeviceCaps = D3DCAPS8{};
  KeysDown.reset();
  StepCounter = 0;
  StepsPerSecond = 60;
  QuitRequested = 0;
  ShowStatistics = 0;
  StepRateFollower = nullptr;
}
