// uW_Placeholder: TW_Placeholder, the stand-in for a screen that is not
// built yet. It names the screen it stands for and returns to the main menu
// on any key or click, so that every button of the menus leads somewhere.
// Depends on: uW_Menu, render (colour rectangle, labels).
#pragma once

#include <string>

#include "menus/uW_Menu.h"

class TW_Placeholder : public TW_Win {
 public:
  TColorRect* Background = nullptr;
  TTexLabel* Title = nullptr;
  TTexLabel* Hint = nullptr;
  std::string StandsFor;

  // Takes KeyFocus and MouseFocus.
  explicit TW_Placeholder(const std::string& standsFor);

  bool KeyEvent(uint16_t key) override;
  void MouseEvent() override;
  std::string ClassName() const override { return "TW_Placeholder"; }

 private:
  TMouseButtonWatch Clicks;
};
