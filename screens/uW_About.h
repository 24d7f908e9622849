// uW_About: the About screen TW_About: a pale gradient, the game's logo in
// the top left corner (from 600 pixels of height up) and the credits in the
// lower right corner, roles on the left and their names on the right, line
// for line. The credits are the game's data, "\Credits.txt".
// Depends on: uW_Menu, uInput, uT (reports, ProgramDir), render (colour
// rectangle, pictures, multi-line labels).
#pragma once

#include <string>

#include "toolkit/uW_Menu.h"

class TTexLabelEx;

// The credits as the two label texts: roles and names joined by line feeds,
// with as many lines each. Lines starting with "#" are comments; a line is
// "role | name" or a role alone; spaces around either are dropped. An empty
// shown line and a separator "-" become a single space, which the labels
// keep in its place: a gap between groups.
struct TCredits {
  std::string Roles;
  std::string Names;
};
TCredits ParseCredits(const std::string& text);

class TW_About : public TW_Win {
 public:
  TColorRect* Background = nullptr;
  TTexRect256* Logo = nullptr;  // none below 600 pixels of height
  TTexLabelEx* Roles = nullptr;
  TTexLabelEx* Names = nullptr;

  // Takes KeyFocus and MouseFocus.
  TW_About();

  bool KeyEvent(uint16_t key) override;
  void MouseEvent() override;
  std::string ClassName() const override { return "TW_About"; }

 private:
  TMouseButtonWatch Clicks;
};
