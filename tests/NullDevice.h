// The frame's device globals on the null back end, as the tests that draw
// without a window need them: D3D and a 1024 x 768 windowed X8R8G8B8
// D3DDevice, and their release. Call the opening one inside
// ASSERT_NO_FATAL_FAILURE: a failure stops the test there.
#pragma once

#include <gtest/gtest.h>

#include "core/uFrame.h"
#include "platform/Graphics.h"

inline void OpenNullDevice() {
  SelectGraphicsBackEnd(TGraphicsBackEnd::Null);
  D3D = Direct3DCreate8(220);
  ASSERT_NE(D3D, nullptr);
  D3DPRESENT_PARAMETERS p{};
  p.Windowed = 1;
  p.BackBufferWidth = 1024;
  p.BackBufferHeight = 768;
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  ASSERT_EQ(D3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x22, &p, &D3DDevice), D3D_OK);
}

// Releases what OpenNullDevice made; the globals are left for the frame's
// reset to empty.
inline void CloseNullDevice() {
  if (D3DDevice) D3DDevice->Release();
  if (D3D) D3D->Release();
}
