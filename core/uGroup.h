// uGroup: TGroup, the root of the object tree and the one object the frame
// talks to. It owns what every screen shares (the eleven texture fonts, the
// texture table, the state-block depot, the player store and the sound
// depot), keeps the camera, forwards keys to KeyFocus, runs the whole-tree
// device cycle through NextInTree, holds the statistics line and opens the
// requested screen at the start of a step. Until the game's screens exist,
// a requested screen stays pending and the root shows a picture of its own
// (a worm under a sky), so the frame can be seen working.
// Depends on: uMaster, D3DApp, uT, render (fonts, textures, state blocks,
// labels), the store (player store, sound depot) and the screens it opens.
#pragma once

#include <string>

#include "core/uMaster.h"
#include "core/uScreenCodes.h"
#include "render/uFonts.h"
#include "platform/Window.h"

class TIndexedTextureFont;
class TTexLabel;

class TGroup : public TMaster {
 public:
  TTexLabel* StatsLabel = nullptr;  // the statistics line, once shown
  uint8_t Restored = 0;
  uint8_t RequestedScreen = ScreenNone;
  uint8_t CurrentGroup = TexGroupNone;

  explicit TGroup(TPlatformWindow* window);
  ~TGroup() override;

  bool KeyEvent(uint16_t key) override;
  int32_t RestoreDeviceObjects() override;
  void InvalidateDeviceObjects() override;
  void Render() override;
  void BeforeStep() override;
  std::string ClassName() const override { return "TGroup"; }

  void CreateStatsLabel();
  // Hides the label until the next refreshed line shows it again.
  void HideStatsLabel();
  // The statistics line's new text (four times a second while shown).
  void SetStatisticsText(const std::string& text);
  void SetCamera();
  int32_t CreateLights();

  // How many lines the statistics label was given, for tests.
  int32_t StatisticsUpdates = 0;

 private:
  void DrawStandInPicture();
};

extern TGroup* Root;
