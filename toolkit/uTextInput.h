// uTextInput: TTextInput, the one-line field in which a new player types a
// name: letters (capitals with Shift), digits and spaces, the cursor keys,
// Backspace and Delete, never more than MaxLength characters. It draws
// nothing itself: it places the label and the blinking cursor picture its
// screen gives it (both the screen's children) and changes the label's text.
// Enter, Escape and every other key are left to the screen.
// Depends on: uMaster, uFrame (KeysDown), render (labels, pixel sizes),
// store/uSound (the typing sound).
#pragma once

#include <cstdint>
#include <string>

#include "core/uMaster.h"

class TPrior;
class TTexLabel;

// The typing sound: sample 18 at 0.3 of the effect volume, centred.
void PlayTypingSound();

struct TTextInputParams {
  float X = 0, Y = 0;           // centre of the field, world units
  float Width = 0, Height = 0;  // world units
  std::string InitialText;
  int32_t MaxLength = 0;
  TPrior* CursorNode = nullptr;
  TTexLabel* Label = nullptr;
};

class TTextInput : public TMaster {
 public:
  int32_t CursorPos = 0;  // 0 (before the first character) to the length
  int32_t MaxLength = 0;
  std::string Text;
  TPrior* CursorNode = nullptr;
  TTexLabel* Label = nullptr;
  float Left = 0, Top = 0;      // world units, y up
  float Width = 0, Height = 0;  // world units
  // Off when the screen sounds every key itself, so a key sounds once.
  uint8_t TypingSound = 1;

  explicit TTextInput(const TTextInputParams& params);

  // The keys of the field are handled (and sound, even when the text is
  // full); every other key is not.
  bool KeyEvent(uint16_t key) override;
  // Layout, and the cursor blinks: hidden for 20 steps, shown for 20.
  void BeforeStep() override;
  std::string ClassName() const override { return "TTextInput"; }

  const std::string& GetText() const { return Text; }
  // The first MaxLength characters of text.
  void SetText(const std::string& text);
  // Ignored outside 0 .. min(length, MaxLength).
  void SetCursor(int32_t position);
  // At the cursor, then the cursor moves past it; ignored when full.
  void InsertChar(char c);
  // The label 2 pixels above the field's middle, the cursor on the caret.
  void Layout();
};
