// uGroup: TGroup, the root of the object tree and the one object the frame
// talks to. It forwards keys to KeyFocus, runs the whole-tree device cycle
// through NextInTree, holds the statistics line and opens the requested
// screen at the start of a step. Until the game's screens exist it shows a
// picture of its own (a worm under a sky) so the frame can be seen working.
// Depends on: uMaster, D3DApp, uT.
#pragma once

#include <string>

#include "core/uMaster.h"
#include "platform/Window.h"

class TGroup : public TMaster {
 public:
  TBasic* StatsLabel = nullptr;  // the statistics line's label, once shown
  uint8_t Restored = 0;
  uint8_t RequestedScreen = 0;
  uint8_t CurrentGroup = 0;

  explicit TGroup(TPlatformWindow* window);
  ~TGroup() override;

  bool KeyEvent(uint16_t key) override;
  int32_t RestoreDeviceObjects() override;
  void InvalidateDeviceObjects() override;
  void Render() override;
  void BeforeStep() override;
  std::string ClassName() const override { return "TGroup"; }

  void CreateStatsLabel();
  void HideStatsLabel();
  void SetStatisticsText(const std::string& text);
  void SetCamera();
  int32_t CreateLights();

  // The last statistics text given to the label, and how many were given.
  std::string StatisticsText;
  int32_t StatisticsUpdates = 0;

 private:
  void DrawStandInPicture();
};

extern TGroup* Root;
