// uOptions: the settings record shared by the game and the options tool.
// Until the settings file is read, the defaults below stand.
#pragma once

#include <cstdint>
#include <string>

struct TOptionsRec {
  int32_t Preset = 0;
  uint8_t Windowed = 1;
  int32_t Width = 1024;
  int32_t Height = 768;
  int32_t HalfWidth = 512;
  int32_t HalfHeight = 384;
  int32_t Format = 0;
  int32_t RefreshRate = 0;
  uint8_t WindowBorder = 0;
  uint8_t MenuAnime = 0;
  uint8_t SkyGradient = 1;
  uint8_t SkyObjects = 1;
  uint8_t VSync = 0;
  uint8_t SoundEnabled = 0;
  uint8_t SeparateLevel = 0;
  uint8_t SimpleAnime = 1;
  uint8_t WaitGPU = 0;
};

extern TOptionsRec Options;
extern uint8_t StartWindowed;
