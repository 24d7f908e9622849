// uButtons: TButtonMaster, the button group of every screen. Up to 128
// buttons placed in pixels from an origin (normally the panel's top-left
// corner), one of them selected; arrows move the selection to the nearest
// button on that side, the mouse highlights and presses, and a press runs a
// short animation before OnClick reports it to the screen. While a press
// runs the group ignores all input.
//
// The keyboard is read from KeysDown (what is held now), not from the key
// code offered: a key counts only when it is the one key held.
// Depends on: uMaster, uInput (the mouse, KeysDown), uT (reports), render
// (pictures, labels), store/uSound (the click).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/uMaster.h"

class TIndexedTextureFont;
class TTexLabel;
class TTexRect;

enum TButtonState : uint8_t { bsNormal = 0, bsActive = 1, bsPressed = 2, bsDisabled = 3 };

struct TButtonRec {
  TTexRect* Rect = nullptr;
  int32_t X = 0, Y = 0;  // top-left pixel, origin added
  int32_t W = 0, H = 0;  // hit rectangle
  uint8_t State = bsNormal;
  int32_t Texture = 0;  // the picture in state bsNormal
  TTexLabel* Caption = nullptr;
};

struct TButtonLook {
  TIndexedTextureFont* Font = nullptr;
  int32_t Spacing = 0;     // pixels between characters
  int32_t DX = 0, DY = 0;  // caption centre from the button centre
};

enum class TMoveDirection { Up, Left, Down, Right };

class TButtonMaster : public TMaster {
 public:
  static constexpr int32_t MaxButtons = 128;

  uint8_t Busy = 0;
  int32_t Countdown = 0;
  int32_t OriginX = 0, OriginY = 0;
  int32_t Selected = -1;
  int32_t ButtonCount = 0;
  std::array<TButtonRec, MaxButtons> Buttons{};
  std::array<TButtonLook, 4> Looks{};
  uint8_t HasCaptions = 0;
  int32_t PressSteps = 0;
  int32_t ReleaseAt = 0;

  TButtonMaster(int32_t originX, int32_t originY);

  // The captions, looks and timing of the main menu's buttons, which every
  // captioned group of the menu screens and dialogs shares. Before the
  // buttons are created.
  void UseMenuLooks();

  bool KeyEvent(uint16_t key) override;
  void MouseEvent() override;
  void BeforeStep() override;
  std::string ClassName() const override { return "TButtonMaster"; }

  virtual void CreateButton(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t texture, const std::string& caption);
  virtual void PlayPressSound(int32_t index);
  virtual void MouseMoved();
  virtual void MouseDown();
  virtual void PressStep();
  virtual void OnPress(int32_t index);
  virtual void OnClick(int32_t index);

  void SetButtonState(int32_t index, uint8_t state);
  void SetButtonNormal(int32_t index) { SetButtonState(index, bsNormal); }
  void SetButtonActive(int32_t index);
  void SetButtonPressed(int32_t index);
  void SetButtonDisabled(int32_t index);
  bool HasSelection() const { return Selected >= 0 && Selected < ButtonCount; }
  // The lowest-numbered button under the mouse (disabled ones too), or -1.
  int32_t ButtonAtMouse() const;
  // The lowest-numbered button whose half-open hit rectangle holds (x, y).
  int32_t ButtonAt(int32_t x, int32_t y) const;
  void MoveSelection(TMoveDirection direction);
  // The look of a state (caption or texture), not the stored State.
  void ShowButtonState(int32_t index, uint8_t state);

 private:
  bool Valid(int32_t index) const {
    return index >= 0 && index < ButtonCount && Buttons[index].Rect;
  }
};
