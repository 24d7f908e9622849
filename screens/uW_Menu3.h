// uW_Menu3: the new-player screen TW_Menu3 (screen code 7): the name field
// (12 characters), the list of level collections, three skill boxes, "Ok"
// and "Cancel". Every key sounds the typing sound. "Ok" adds the player
// for the selected collection and opens the level selection; an empty name,
// a name in use (or no collection at all) gets a message dialog and the
// typed text stays.
// Depends on: the toolkit (menu base, buttons, text input, list, dialogs),
// the screen root, store/uGameDat (the players), store/uRating (the demos
// watched), store/uSound, render.
#pragma once

#include <string>
#include <vector>

#include "toolkit/uButtons.h"
#include "toolkit/uMyList.h"
#include "toolkit/uW_Menu.h"

class TTextInput;
class TTexRect;

// The collections of the program folder's "Collections" (names without
// ".cln"): the tutorial first, the others in name order, case ignored.
std::vector<std::string> CollectionNames();

class TMyList3 : public TMyList {
 public:
  std::vector<std::string> Names;  // in line order, as listed

  TMyList3(int32_t panelX, int32_t panelY);
  // The selected collection's name; "" when there is none.
  std::string SelectedName() const;
  std::string ClassName() const override { return "TMyList3"; }

 private:
  TMyList3(int32_t panelX, int32_t panelY, std::vector<std::string> names);
};

class TButtonMaster3 : public TButtonMaster {
 public:
  static constexpr int32_t Ok = 0, Cancel = 1;
  TButtonMaster3(int32_t originX, int32_t originY);
  void OnClick(int32_t index) override;
  std::string ClassName() const override { return "TButtonMaster3"; }
};

class TButtonMaster3_List : public TButtonMaster_List {
 public:
  using TButtonMaster_List::TButtonMaster_List;
  std::string ClassName() const override { return "TButtonMaster3_List"; }
};

class TW_Menu3 : public TW_Menu {
 public:
  uint8_t Skill = 1;
  TTexRect* Cursor = nullptr;
  TTexLabel* NameLabel = nullptr;
  TTextInput* NameInput = nullptr;
  TMyList3* CollectionList = nullptr;
  TButtonMaster3* Buttons = nullptr;
  TButtonMaster3_List* ScrollButtons = nullptr;
  TTexRect* SkillMarker = nullptr;

  TW_Menu3();

  bool KeyEvent(uint16_t key) override;
  void MouseEvent() override;
  bool AcceptsInput() override;
  // 0 easy, 1 normal, 2 hard: the marker moves into that box.
  void SetSkill(int32_t skill);
  // "Ok": the player is created, or a dialog says why not.
  void Confirm();
  std::string ClassName() const override { return "TW_Menu3"; }
};
