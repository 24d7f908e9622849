// uFrame: the frame's global state, apart from the frame itself: the device
// and its formats, the held keys, the step clock and the step rate. The
// rules, the screens and their tests read these without linking the window
// and the device; the frame (D3DApp, uApp) owns and fills them.
// Depends on: platform/Graphics.
#pragma once

#include <bitset>
#include <cstdint>

#include "platform/Graphics.h"

// Global rendering objects, owned by the frame.
extern IDirect3D8* D3D;
extern IDirect3DDevice8* D3DDevice;
extern IDirect3DSurface8* DefaultRenderTarget;
extern IDirect3DSurface8* Surf1;
extern IDirect3DSurface8* Surf2;
extern D3DFORMAT TextureFormat;
extern uint8_t SquareTexturesOnly;
extern uint8_t CanMirrorTextures;
extern D3DCAPS8 DeviceCaps;  // the copy of the adapter's caps the survey reports from

using TKeySet = std::bitset<256>;
extern TKeySet KeysDown;        // keys held, kept by the window procedure
extern uint32_t StepCounter;    // simulation steps since start
extern int32_t StepsPerSecond;  // 60 at start; changed through SetStepRate
extern uint8_t QuitRequested;
extern uint8_t ShowStatistics;

// StepsPerSecond := stepsPerSecond, and the frame's step timer follows (once
// the frame has set StepRateFollower). The game screen sets its speed here.
void SetStepRate(int32_t stepsPerSecond);
extern void (*StepRateFollower)(int32_t stepsPerSecond);

// Every global above to its start value; device pointers dropped, not released.
void ResetFrameGlobals();
