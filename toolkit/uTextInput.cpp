// uTextInput: the text field.
#include "toolkit/uTextInput.h"

#include "core/uFrame.h"
#include "core/uSamples.h"
#include "platform/KeyMap.h"
#include "render/uITF.h"
#include "render/uTexLabels.h"
#include "render/uV.h"
#include "store/uSound.h"

namespace {

// The characters a name may hold; a small letter stands 26 places after its
// capital.
constexpr char CharTable[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789,.-=_:";

// The typing sound at this fraction of the effect volume.
constexpr float TypingVolume = 0.3f;

// The blink: the cursor toggles every this many steps of the field's life.
constexpr int32_t BlinkSteps = 20;

}  // namespace

void PlayTypingSound() {
  if (SoundDepot) SoundDepot->PlayEx(SampleTyping, -1, 0, SoundDepot->EffectVolume(TypingVolume));
}

TTextInput::TTextInput(const TTextInputParams& params) {
  MaxLength = params.MaxLength;
  Width = params.Width;
  Height = params.Height;
  Left = params.X - Width / 2;
  Top = params.Y + Height / 2;
  CursorNode = params.CursorNode;
  Label = params.Label;
  CursorPos = static_cast<int32_t>(params.InitialText.size());
  SetText(params.InitialText);
  if (CursorPos > static_cast<int32_t>(Text.size())) CursorPos = static_cast<int32_t>(Text.size());
}

void TTextInput::SetText(const std::string& text) {
  Text = MaxLength > 0 ? text.substr(0, static_cast<size_t>(MaxLength)) : std::string();
  if (Label) Label->SetText(Text);
  Layout();
}

void TTextInput::SetCursor(int32_t position) {
  if (position < 0) return;
  if (position <= static_cast<int32_t>(Text.size()) && position <= MaxLength) CursorPos = position;
}

void TTextInput::InsertChar(char c) {
  if (static_cast<int32_t>(Text.size()) >= MaxLength) return;
  std::string next = Text;
  next.insert(static_cast<size_t>(CursorPos), 1, c);
  if (static_cast<int32_t>(next.size()) > MaxLength) next = Text;
  SetText(next);
  SetCursor(CursorPos + 1);
}

bool TTextInput::KeyEvent(uint16_t key) {
  if (key == VK_LEFT) {
    SetCursor(CursorPos - 1);
  } else if (key == VK_RIGHT) {
    SetCursor(CursorPos + 1);
  } else if (key == VK_BACK) {
    if (CursorPos > 0) {
      std::string next = Text;
      next.erase(static_cast<size_t>(CursorPos - 1), 1);
      SetText(next);
      SetCursor(CursorPos - 1);
    }
  } else if (key == VK_DELETE) {
    if (CursorPos < static_cast<int32_t>(Text.size())) {
      std::string next = Text;
      next.erase(static_cast<size_t>(CursorPos), 1);
      SetText(next);
    }
  } else if (key == VK_SPACE) {
    InsertChar(' ');
  } else if (key >= VK_0 && key <= VK_9) {
    InsertChar(static_cast<char>(key - VK_0 + '0'));
  } else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
    InsertChar(static_cast<char>(key - VK_NUMPAD0 + '0'));
  } else if (key >= VK_A && key <= VK_Z) {
    const int32_t capital = key - VK_A;
    InsertChar(CharTable[KeysDown.test(VK_SHIFT) ? capital : capital + 26]);
  } else {
    return false;
  }
  if (TypingSound) PlayTypingSound();
  return true;
}

void TTextInput::BeforeStep() {
  Layout();
  if (CursorNode && Age % BlinkSteps == 0) {
    if (auto* visual = dynamic_cast<TVisual*>(CursorNode))
      visual->Visible = visual->Visible ? 0 : 1;
  }
}

void TTextInput::Layout() {
  if (!Label) return;
  const float pixel = UnitsPerPixel;
  Label->Y = Top - Height / 2 + 2 * pixel;
  Label->SetLeft(Left + 0.01f);
  float w = 0, h = 0;
  if (Label->Font && !Text.empty())
    Label->Font->MeasureText(Label->Text.substr(0, static_cast<size_t>(CursorPos)), w, h,
                             Label->LetterSpacing);
  if (CursorNode) {
    CursorNode->SetLeft(Label->Left() + w - 3 * pixel);
    CursorNode->Y = Top - Height / 2 - pixel;
  }
}
