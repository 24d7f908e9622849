// uW_Tarvik: the splash screen TW_Tarvik, the first screen after start-up:
// the developer's logo with two lines of text fading in, cross-fades to one
// or two publisher logos, then the last logo with a prompt; a key or click
// skips to the next phase and, at the prompt, opens the main menu. Also the
// publisher file "\Wormdrift.ini", read once at start-up, which says how
// many publisher logos there are and on which background colours.
// Depends on: uW_Menu, uInput, uT (reports, ProgramDir), render (pictures,
// colour rectangle, labels), store/uSound (the intro music).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/uW_Menu.h"

// [SECTION] The publisher file

extern int32_t PublisherCount;          // 1 or 2 in a complete file; 0 without
extern uint32_t DeveloperLogoBGColor;   // as read
extern uint32_t Publisher1LogoBGColor;  // alpha forced to 0xFF
extern uint32_t Publisher2LogoBGColor;  // alpha forced to 0xFF

// The four values back to their defaults (0).
void ResetPublisherSettings();
// Applies the text of a publisher file to the four values: a line is key
// and value separated by spaces, values are hexadecimal without prefix, a
// later line wins, other keys are ignored. Returns one entry ("key value")
// for every line of a known key whose value is not a hexadecimal number of
// at most eight digits; those lines change nothing.
std::vector<std::string> ApplyPublisherSettings(const std::string& text);
// Reads ProgramDir + "\Wormdrift.ini" when it exists. Returns "" or the one
// report naming every bad value, for the caller to give once the error log
// has started.
std::string ReadPublisherSettings();

// [SECTION] The splash screen

class TW_Tarvik : public TW_Win {
 public:
  static constexpr int32_t PromptTimer = 2147483647;

  uint8_t Phase = 0;
  int32_t Timer = 0;
  TTexRect256* DeveloperLogo = nullptr;
  TTexRect256* Publisher1Logo = nullptr;
  TTexRect256* Publisher2Logo = nullptr;
  TTexRect256Alpha* Text0 = nullptr;
  TTexRect256Alpha* Text1 = nullptr;
  TColorRect* Fader = nullptr;
  TTexLabel* Prompt = nullptr;
  uint8_t ClearEnabled = 0;
  uint32_t ClearColour = 0;

  // Takes KeyFocus and MouseFocus and starts the intro music.
  TW_Tarvik();

  // Phase 3 is the prompt. Phases whose logo was never created are
  // skipped: with one publisher from 1 to 3, with none (PublisherCount not
  // 1 or 2 and below 1) from 0 straight to 3, the developer's logo staying.
  void SetPhase(uint8_t p);
  // The publisher logos shown: PublisherCount within 0 to 2, and 1 when the
  // second logo's file is missing.
  int32_t Publishers() const;

  void BeforeStep() override;
  void Render() override;
  bool KeyEvent(uint16_t key) override;
  void MouseEvent() override;
  std::string ClassName() const override { return "TW_Tarvik"; }

 private:
  void Advance();
  void FadeTo(uint32_t colour, float alpha);
  void ShowDeveloper(bool shown);
  TMouseButtonWatch Clicks;
};
