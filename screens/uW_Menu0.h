// uW_Menu0: the main menu TW_Menu0, the hub from which every other screen is
// reached, with its button group TButtonMaster0: six buttons on a centred
// panel, the game's name above it, the menu tune (kept playing between
// menu screens). "Exit" and Escape end the program.
// Depends on: uW_Menu, uButtons, uInput, render, store/uGameDat (whether
// players exist), store/uSound (the music).
#pragma once

#include "toolkit/uButtons.h"
#include "toolkit/uW_Menu.h"

class TButtonMaster0 : public TButtonMaster {
 public:
  static constexpr int32_t StartGame = 0, ChoosePlayer = 1, NewPlayer = 2, Help = 3, About = 4,
                           Exit = 5;

  TButtonMaster0(int32_t originX, int32_t originY);
  // The button's command: close the menu towards its screen, or quit.
  void OnClick(int32_t index) override;
  std::string ClassName() const override { return "TButtonMaster0"; }
};

class TW_Menu0 : public TW_Menu {
 public:
  TButtonMaster0* Buttons = nullptr;
  TTexLabel* Title = nullptr;  // the game's name over the panel

  TW_Menu0();

  bool KeyEvent(uint16_t key) override;
  void MouseEvent() override;
  bool AcceptsInput() override;
  std::string ClassName() const override { return "TW_Menu0"; }
};
