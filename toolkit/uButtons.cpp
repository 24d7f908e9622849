// uButtons: the button group.
#include "toolkit/uButtons.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/uInput.h"
#include "core/uSamples.h"
#include "core/uT.h"
#include "platform/KeyMap.h"
#include "render/uFonts.h"
#include "render/uStateBlocks.h"
#include "render/uTexLabels.h"
#include "render/uV.h"
#include "render/uVisual.h"
#include "store/uSound.h"
#include "toolkit/uW_Menu.h"

TButtonMaster::TButtonMaster(int32_t originX, int32_t originY)
    : OriginX(originX), OriginY(originY) {}

void TButtonMaster::UseMenuLooks() {
  Looks[bsNormal] = {FontMenu0, 1, 0, 5};
  Looks[bsActive] = {FontMenu1, -4, 0, 5};
  Looks[bsPressed] = {FontMenu1, -4, 4, 9};
  Looks[bsDisabled] = {FontMenu2, 0, 0, 5};
  HasCaptions = 1;
  PressSteps = 8;
  ReleaseAt = 4;
}

// [SECTION] Buttons and their looks

void TButtonMaster::CreateButton(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height,
                                 int32_t texture, const std::string& caption) {
  if (index > MaxButtons - 1 || index < 0) {
    ReportError("TButtonMaster.CreateButton error: Index is above maximal");
    return;
  }
  TTexRect* rect = Add(new TTexRect());
  rect->TexIndex = texture;
  rect->StateBlock = BlockAlphaTexture;
  rect->SetFromTexture(x + OriginX, y + OriginY, false);
  rect->FillVertexBuffer();
  TButtonRec& b = Buttons[index];
  b = TButtonRec{};
  b.Rect = rect;
  b.X = rect->PixelX;
  b.Y = rect->PixelY;
  b.W = width;
  b.H = height;
  b.State = bsNormal;
  b.Texture = texture;
  if (HasCaptions) {
    const TButtonLook& look = Looks[bsNormal];
    b.Caption = Add(new TTexLabel(look.Font, caption, look.Spacing));
    CentreLabelAt(*b.Caption, x + OriginX + look.DX + width / 2,
                  y + OriginY + look.DY + height / 2);
  }
  ButtonCount = std::max(ButtonCount, index + 1);
}

void TButtonMaster::ShowButtonState(int32_t index, uint8_t state) {
  if (!Valid(index) || state > bsDisabled) return;
  TButtonRec& b = Buttons[index];
  if (HasCaptions) {
    const TButtonLook& look = Looks[state];
    if (b.Caption) {
      b.Caption->Font = look.Font;
      b.Caption->LetterSpacing = PixelsToWorld(static_cast<float>(look.Spacing));
      b.Caption->BuildVertices();
      CentreLabelAt(*b.Caption, b.X + b.W / 2 + look.DX, b.Y + b.H / 2 + look.DY);
      b.Caption->FillVertexBuffer();
    }
    // A pressed button sinks together with its caption.
    if (state == bsPressed)
      b.Rect->MoveToPixel(b.X + Looks[bsPressed].DX - Looks[bsNormal].DX,
                          b.Y + Looks[bsPressed].DY - Looks[bsNormal].DY);
    else
      b.Rect->MoveToPixel(b.X, b.Y);
    b.Rect->FillVertexBuffer();
  } else {
    b.Rect->TexIndex = b.Texture + state;
  }
}

void TButtonMaster::SetButtonState(int32_t index, uint8_t state) {
  if (!Valid(index)) return;
  if (state == bsDisabled && index == Selected)
    ReportError("TButtonMaster.SetButtonState error: incorrect Value");
  Buttons[index].State = state;
  ShowButtonState(index, state);
}

void TButtonMaster::SetButtonActive(int32_t index) {
  if (!Valid(index)) return;
  if (Buttons[index].State == bsDisabled)
    ReportError("TButtonMaster.SetButtonActive error: incorrect ButtonState");
  if (HasSelection()) SetButtonState(Selected, bsNormal);
  SetButtonState(index, bsActive);
  Selected = index;
}

void TButtonMaster::SetButtonPressed(int32_t index) {
  if (!Valid(index)) return;
  if (Buttons[index].State == bsDisabled)
    ReportError("TButtonMaster.SetButtonPressed error: incorrect ButtonState");
  if (HasSelection() && Selected != index) SetButtonState(Selected, bsNormal);
  SetButtonState(index, bsPressed);
  Selected = index;
  Busy = 1;
  Countdown = PressSteps;
  OnPress(index);
  PlayPressSound(index);
}

void TButtonMaster::SetButtonDisabled(int32_t index) {
  if (!Valid(index)) return;
  const uint8_t s = Buttons[index].State;
  if (s == bsActive || s == bsPressed)
    ReportError("TButtonMaster.SetButtonDisabled error: incorrect ButtonState");
  SetButtonState(index, bsDisabled);
}

void TButtonMaster::PlayPressSound(int32_t) {
  if (SoundDepot) SoundDepot->Play(SampleButtonClick);
}

void TButtonMaster::OnPress(int32_t) {}
void TButtonMaster::OnClick(int32_t) {}

// [SECTION] Finding buttons

int32_t TButtonMaster::ButtonAt(int32_t x, int32_t y) const {
  for (int32_t i = 0; i < ButtonCount; ++i) {
    const TButtonRec& b = Buttons[i];
    if (b.Rect && x >= b.X && x < b.X + b.W && y >= b.Y && y < b.Y + b.H) return i;
  }
  return -1;
}

int32_t TButtonMaster::ButtonAtMouse() const { return Mouse ? ButtonAt(Mouse->X, Mouse->Y) : -1; }

void TButtonMaster::MoveSelection(TMoveDirection direction) {
  if (!HasSelection()) return;
  auto centre = [this](int32_t i, double& x, double& y) {
    const TButtonRec& b = Buttons[i];
    x = b.X + b.W / 2.0;
    y = b.Y + b.H / 2.0;
  };
  double cx = 0, cy = 0;
  centre(Selected, cx, cy);
  int32_t best = -1;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (int32_t i = 0; i < ButtonCount; ++i) {
    if (i == Selected || !Buttons[i].Rect || Buttons[i].State == bsDisabled) continue;
    double px = 0, py = 0;
    centre(i, px, py);
    const bool side = direction == TMoveDirection::Right  ? px > cx
                      : direction == TMoveDirection::Left ? px < cx
                      : direction == TMoveDirection::Down ? py > cy
                                                          : py < cy;
    if (!side) continue;
    // Strictly smaller: on equal distances the lower index stays.
    const double d = std::hypot(px - cx, py - cy);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  if (best >= 0) SetButtonActive(best);
}

// [SECTION] Input

bool TButtonMaster::KeyEvent(uint16_t) {
  if (Busy) return false;
  if (HasSelection()) {
    struct TArrow {
      uint16_t Key;
      TMoveDirection Direction;
    };
    static constexpr TArrow arrows[] = {{VK_UP, TMoveDirection::Up},
                                        {VK_LEFT, TMoveDirection::Left},
                                        {VK_DOWN, TMoveDirection::Down},
                                        {VK_RIGHT, TMoveDirection::Right}};
    for (const TArrow& a : arrows)
      if (KeysHeldExactly({a.Key})) {
        MoveSelection(a.Direction);
        return true;
      }
    if (KeysHeldExactly({VK_RETURN})) {
      SetButtonPressed(Selected);
      return true;
    }
    return false;
  }
  if (!AnyKeyHeld({VK_UP, VK_LEFT, VK_DOWN, VK_RIGHT})) return false;
  for (int32_t i = 0; i < ButtonCount; ++i)
    if (Buttons[i].Rect && Buttons[i].State != bsDisabled) {
      SetButtonActive(i);
      break;
    }
  return true;
}

void TButtonMaster::MouseEvent() {
  if (!Mouse) return;
  if (Mouse->ClickedThisStep()) MouseDown();
  if (Mouse->MovedThisStep()) MouseMoved();
}

void TButtonMaster::MouseDown() {
  if (Busy || !Mouse->LeftDown) return;
  const int32_t i = ButtonAtMouse();
  if (i >= 0 && Buttons[i].State != bsDisabled) SetButtonPressed(i);
}

void TButtonMaster::MouseMoved() {
  if (Busy) return;
  const int32_t i = ButtonAtMouse();
  if (i >= 0 && Buttons[i].State != bsDisabled) SetButtonActive(i);
}

// [SECTION] The press

void TButtonMaster::BeforeStep() {
  if (Countdown > 0) --Countdown;
  if (Busy) PressStep();
}

void TButtonMaster::PressStep() {
  if (Countdown == ReleaseAt) ShowButtonState(Selected, bsActive);
  if (Countdown == 0) {
    SetButtonState(Selected, bsActive);
    Busy = 0;
    Countdown = 0;
    // The group may be freed by the command; nothing follows it.
    OnClick(Selected);
  }
}
