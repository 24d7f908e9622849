// uGroup: TGroup, the root of the object tree and the one object the frame
// talks to. It owns what every screen shares (the eleven texture fonts, the
// texture table, the state-block depot, the player store and the sound
// depot), keeps the camera, forwards keys to KeyFocus, runs the whole-tree
// device cycle through NextInTree, holds the statistics line and opens the
// requested screen (RequestedScreen) at the start of a step, from one table
// of screens keyed by the screen codes. Entering another texture group
// reloads the texture table and creates or frees the menu background. The
// screens reach it only as their TScreenHost (core/uScreenHost).
// Depends on: uMaster, uScreenHost, D3DApp, uT, render (fonts, textures,
// state blocks, labels), the store (player store, sound depot), the toolkit
// (the menu background) and the screens it opens.
#pragma once

#include <string>

#include "core/uMaster.h"
#include "core/uScreenCodes.h"
#include "core/uScreenHost.h"
#include "platform/Window.h"
#include "render/uFonts.h"

class TTexLabel;
class TMenuBackGround;

// One row of the root's table of screens: the code, its texture group and
// how its screen is made.
struct TScreenRow {
  uint8_t Code;
  uint8_t Group;
  TBasic* (*Create)();
};
// The row of a code, or none for a code outside 1 to 8.
const TScreenRow* FindScreenRow(uint8_t code);

class TGroup : public TMaster, public TScreenHost {
 public:
  TTexLabel* StatsLabel = nullptr;  // the statistics line, once shown
  uint8_t Restored = 0;
  // The screen to open at the start of the next step; a closing screen
  // writes it (CloseScreen).
  uint8_t RequestedScreen = ScreenNone;
  uint8_t CurrentGroup = TexGroupNone;
  TMenuBackGround* MenuBackground = nullptr;  // while a menu screen is shown

  explicit TGroup(TPlatformWindow* window);
  ~TGroup() override;

  bool KeyEvent(uint16_t key) override;
  int32_t RestoreDeviceObjects() override;
  void InvalidateDeviceObjects() override;
  void Render() override;
  void BeforeStep() override;
  std::string ClassName() const override { return "TGroup"; }

  // What the screens ask (TScreenHost).
  void RequestScreen(uint8_t code) override { RequestedScreen = code; }
  void AddScreenOver(TBasic* screen) override;
  void RestartTimers() override;

  // Opens the screen of code; a code without a screen leaves the request
  // pending.
  void SwitchScreen(uint8_t code);
  void ChangeGroup(uint8_t oldGroup, uint8_t newGroup);
  // Appends the screen under the statistics line; every screen but the
  // game's runs at 60 steps per second.
  void AddScreen(TBasic* screen, uint8_t code);

  void CreateStatsLabel();
  // Hides the label until the next refreshed line shows it again.
  void HideStatsLabel();
  // The statistics line's new text (four times a second while shown).
  void SetStatisticsText(const std::string& text);
  void SetCamera();
  int32_t CreateLights();

  // How many lines the statistics label was given, for tests.
  int32_t StatisticsUpdates = 0;
};

extern TGroup* Root;
