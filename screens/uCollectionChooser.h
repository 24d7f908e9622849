// uCollectionChooser: TCollectionChooser, the panel over the level
// selection on which a player takes another collection: every collection
// of the "Collections" folder with his progress in it ("new", "3 of 13",
// "finished"), his current one selected, "Ok" and "Cancel". "Ok" (Enter,
// or a double click on the list) makes the selected collection his current
// one, keeping the record of the one he leaves (uCollections), and the
// level selection is built again for it. Escape cancels. While it is open
// it holds the input, as a dialog does.
// Depends on: the toolkit (list, buttons), store/uCollections, the screen
// root (the level selection again), screens/uW_Menu3 (the collections'
// names), render.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/uButtons.h"
#include "toolkit/uMyList.h"

class TColorRect;

// The progress text of a row.
std::string CollectionProgressText(const std::string& name);

class TChooserButtons : public TButtonMaster {
 public:
  static constexpr int32_t Ok = 0, Cancel = 1;
  TChooserButtons(int32_t originX, int32_t originY);
  void OnClick(int32_t index) override;
  std::string ClassName() const override { return "TChooserButtons"; }
};

class TCollectionChooser : public TMaster {
 public:
  TColorRect* Shade = nullptr;
  TColorRect* Frame = nullptr;
  TColorRect* Inner = nullptr;
  TMyList* List = nullptr;
  TButtonMaster_List* ScrollButtons = nullptr;
  TChooserButtons* Buttons = nullptr;
  std::vector<std::string> Names;  // in line order
  int32_t Left = 0, Top = 0;       // the panel's corner, pixels

  TCollectionChooser();
  ~TCollectionChooser() override;

  // "Ok": the selected collection becomes the player's; the level
  // selection under it is built again.
  void Confirm();
  // "Cancel": the panel closes, nothing changes.
  void Close();
  std::string SelectedName() const;

  bool KeyEvent(uint16_t key) override;
  void MouseEvent() override;
  std::string ClassName() const override { return "TCollectionChooser"; }
};
