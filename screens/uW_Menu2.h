// uW_Menu2: the level selection TW_Menu2 (screen code 6): every level of
// the current player's collection with its status, rating and best score,
// the player's name, skill, collection and totals, and "Play", "Skip",
// "Demo", "Change" (another collection, on a panel over the screen) and
// "Cancel". Moving the selection makes that level the player's current
// level, the one "Play" starts. A level may be played once it is not
// unknown; the current level may be skipped while fewer than three levels
// are skipped; "Demo" plays the proof of a level that is not unknown, when
// the collection's proofs hold one. Levels of a collection that grew
// since the player's record was made show as unknown: the record is never
// read past its end.
// Depends on: the toolkit (menu base, buttons, list), the screen root,
// store/uGameDat (the player), game/uLevels (the collection's header),
// game/uProofs (which levels have proofs), screens/uW_Game (the demo's
// request), store/uSound (the music), render.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/uButtons.h"
#include "toolkit/uMyList.h"
#include "toolkit/uW_Menu.h"

struct TCollectionHeader;

// "Easy (x0,5)", "Normal (x1,0)" or "Hard (x2,0)"; "" for another value.
std::string SkillText(uint8_t skill);

// The four texts of a level's row.
struct TLevelDescr {
  std::string Score, Rating, Status, Name;
};

class TMyList2 : public TMyList {
 public:
  TMyList2(int32_t panelX, int32_t panelY, std::vector<TListLine> lines);
  std::string ClassName() const override { return "TMyList2"; }
};

class TButtonMaster2 : public TButtonMaster {
 public:
  static constexpr int32_t Play = 0, Skip = 1, Demo = 2, Cancel = 3;
  // Another collection: the panel of collections over the screen.
  static constexpr int32_t Change = 4;
  TButtonMaster2(int32_t originX, int32_t originY);
  void OnClick(int32_t index) override;
  std::string ClassName() const override { return "TButtonMaster2"; }
};

class TButtonMaster2_List : public TButtonMaster_List {
 public:
  using TButtonMaster_List::TButtonMaster_List;
  // The press has run its course: the buttons follow the new selection,
  // which becomes the current level.
  void OnClick(int32_t index) override;
  std::string ClassName() const override { return "TButtonMaster2_List"; }
};

class TW_Menu2 : public TW_Menu {
 public:
  TMyList2* LevelList = nullptr;
  TButtonMaster2* Buttons = nullptr;
  TButtonMaster2_List* ScrollButtons = nullptr;
  TTexLabel* PlayerLabel = nullptr;
  TTexLabel* CollectionLabel = nullptr;
  TTexLabel* ScoreCaption = nullptr;
  TTexLabel* TimeCaption = nullptr;
  TTexLabel* ScoreValue = nullptr;
  TTexLabel* TimeValue = nullptr;
  std::unique_ptr<TCollectionHeader> Header;  // the rows' names
  std::vector<bool> Proven;                   // by level: it has a proof

  TW_Menu2();
  ~TW_Menu2() override;

  // The texts of level i's row; level i's record when the player has one,
  // else an unknown level.
  virtual TLevelDescr GetLevelDescr(int32_t i);
  // Recomputes row i from the record.
  void RefreshRow(int32_t i);
  void RefreshAllRows();
  // Enables, disables and moves the selection of the buttons to fit the
  // selected level.
  void UpdateButtons();
  // "Skip": the selected level skipped, the next one current and selected.
  void SkipSelected();
  // Ctrl+A: every level skipped.
  void SkipAll();
  // Level i has a proof to show.
  bool HasProof(int32_t i) const;
  // The player's current level := the selected row, when there is one.
  void SelectionToCurrentLevel();
  // "Change": the panel on which the player takes another collection.
  void ChooseCollection();

  bool KeyEvent(uint16_t key) override;
  void MouseEvent() override;
  // No press animated (of the buttons or the scroll buttons), list settled.
  bool AcceptsInput() override;
  std::string ClassName() const override { return "TW_Menu2"; }

 private:
  // The selected level's status; unknown without a record for it.
  uint8_t SelectedStatus() const;
  TListLine RowLine(int32_t i);
  uint8_t ReportedStatus = 0, ReportedRating = 0;  // each shown once
};
