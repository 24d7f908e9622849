// uW_Dialog: the two small modal dialogs of the menu screens. A dialog is
// the last child of the screen that opens it, drawn over it, and holds
// KeyFocus and MouseFocus until it closes; its destructor hands them back
// to that screen. TW_Dialog_DeletePlayer asks before a player is deleted
// ("Cancel" preselected, so Enter alone deletes nothing) and runs the
// screen's confirmation; TW_Dialog_Ok shows a message with one "Ok".
// There is no Escape: a dialog is answered with the arrows and Enter or the
// mouse.
// Depends on: uW_Menu, uButtons, render (panel picture, labels, fonts).
#pragma once

#include <functional>
#include <string>

#include "toolkit/uButtons.h"
#include "toolkit/uW_Menu.h"

class TButtonMaster_DelPlr : public TButtonMaster {
 public:
  static constexpr int32_t Ok = 0, Cancel = 1;
  TButtonMaster_DelPlr(int32_t originX, int32_t originY);
  // "Ok": the dialog closes, then the confirmation runs; "Cancel": it closes.
  void OnClick(int32_t index) override;
  std::string ClassName() const override { return "TButtonMaster_DelPlr"; }
};

class TButtonMaster_Ok : public TButtonMaster {
 public:
  static constexpr int32_t Ok = 0;
  TButtonMaster_Ok(int32_t originX, int32_t originY);
  void OnClick(int32_t index) override;
  std::string ClassName() const override { return "TButtonMaster_Ok"; }
};

// What the dialogs share: the panel, the message, the buttons, the input.
class TW_Dialog : public TW_Menu {
 public:
  TTexLabel* Message = nullptr;
  TButtonMaster* Buttons = nullptr;

  // Gives the focus back to the owner when the dialog still holds it.
  ~TW_Dialog() override;

  bool KeyEvent(uint16_t key) override;
  void MouseEvent() override;
  std::string ClassName() const override { return "TW_Dialog"; }

 protected:
  TW_Dialog();
  void CreateMessage(const std::string& text);
};

class TW_Dialog_DeletePlayer : public TW_Dialog {
 public:
  // Runs when the user confirms, after the dialog has marked itself Dead.
  std::function<void()> OnConfirm;

  TW_Dialog_DeletePlayer(const std::string& text, std::function<void()> onConfirm);
  std::string ClassName() const override { return "TW_Dialog_DeletePlayer"; }
};

class TW_Dialog_Ok : public TW_Dialog {
 public:
  explicit TW_Dialog_Ok(const std::string& text);
  virtual void SetMessage(const std::string& text);
  std::string ClassName() const override { return "TW_Dialog_Ok"; }
};
