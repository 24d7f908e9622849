// uW_Menu1: the choose-player screen TW_Menu1 (screen code 5): the players
// of the store with their progress, "Continue" as the selected player,
// "Delete" (after the delete dialog) and "Cancel". Rebuilt after every
// deletion that leaves players; the main menu follows the last one.
// Depends on: the toolkit (menu base, buttons, list, dialogs), the screen
// root (the next screen), store/uGameDat (the players), store/uRating (the
// demos a deleted player watched), render.
#pragma once

#include "toolkit/uButtons.h"
#include "toolkit/uMyList.h"
#include "toolkit/uW_Menu.h"

struct TGameDat_PlayerRec;

// One row of the list: the name, then "<level %.3d> / <time played>".
TListLine PlayerLine(const TGameDat_PlayerRec& player);

class TMyList1 : public TMyList {
 public:
  // The first Count players in store order, framed at the panel's pixel.
  TMyList1(int32_t panelX, int32_t panelY);
  std::string ClassName() const override { return "TMyList1"; }
};

class TButtonMaster1 : public TButtonMaster {
 public:
  static constexpr int32_t Continue = 0, Delete = 1, Cancel = 2;
  TButtonMaster1(int32_t originX, int32_t originY);
  void OnClick(int32_t index) override;
  std::string ClassName() const override { return "TButtonMaster1"; }
};

class TButtonMaster1_List : public TButtonMaster_List {
 public:
  using TButtonMaster_List::TButtonMaster_List;
  std::string ClassName() const override { return "TButtonMaster1_List"; }
};

class TW_Menu1 : public TW_Menu {
 public:
  TMyList1* PlayerList = nullptr;
  TButtonMaster1* Buttons = nullptr;
  TButtonMaster1_List* ScrollButtons = nullptr;

  TW_Menu1();

  bool KeyEvent(uint16_t key) override;
  void MouseEvent() override;
  // No button press animated and the list settled.
  bool AcceptsInput() override;
  // Opens the delete dialog over the screen.
  void AskDelete();
  // The dialog's confirmation: the selected player goes (the store saves),
  // then this screen again, or the main menu when nobody is left.
  void DeleteSelected();
  std::string ClassName() const override { return "TW_Menu1"; }
};
