// uMyList: the scrolling list and its scroll buttons.
#include "toolkit/uMyList.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/uInput.h"
#include "core/uSamples.h"
#include "platform/KeyMap.h"
#include "render/uITF.h"
#include "render/uTex.h"
#include "render/uTexLabels.h"
#include "render/uV.h"
#include "render/uVisual.h"
#include "store/uSound.h"

namespace {

constexpr int32_t ScrollButtonWidth = 21, ScrollButtonHeight = 44;
constexpr int32_t ScrollUpTexture = SlotScroll, ScrollDownTexture = SlotScroll + 3;

}  // namespace

std::string FitText(const TIndexedTextureFont* font, const std::string& text, float letterSpacing,
                    float width) {
  if (!font || width <= 0) return text;
  float w = 0;
  for (size_t n = 0; n < text.size(); ++n) {
    w += font->AdvanceOf(text[n]) + (n > 0 ? letterSpacing : 0);
    if (w > width) return text.substr(0, n);
  }
  return text;
}

// [SECTION] TMyList

TMyList::TMyList(std::vector<TListLine> lines, std::vector<TListColumn> columns, int32_t slotCount)
    : Columns(std::move(columns)), Lines(std::move(lines)) {
  SlotCount = slotCount < 0 ? 0 : slotCount > MaxSlots ? MaxSlots : slotCount;
  // Presses made before the list was there are not its own.
  if (Mouse) PressesTaken = Mouse->LeftPresses;
  CreateSlots();
  for (TListLine& line : Lines) FitLine(line);
  SetSelected(0);
  Scrolling = 0;
}

void TMyList::CreateSlots() {
  for (int32_t k = 0; k < SlotCount; ++k)
    for (const TListColumn& column : Columns) {
      TTexLabel* label = Add(new TTexLabel(column.Font, "", column.Spacing));
      label->StateBlock = column.StateBlock;
      label->Visible = 0;
      Slots[static_cast<size_t>(k)].push_back(label);
    }
}

void TMyList::FitLine(TListLine& line) const {
  line.Texts.resize(Columns.size());
  for (size_t c = 0; c < Columns.size(); ++c) {
    const TListColumn& column = Columns[c];
    line.Texts[c] =
        FitText(column.Font, line.Texts[c], PixelsToWorld(static_cast<float>(column.Spacing)),
                PixelsToWorld(static_cast<float>(column.Width)));
  }
}

void TMyList::SetFrame(TVisual* frame, const TGeometry& g) {
  if (frame) {
    AddFirst(frame);
    Frame = frame;
  }
  Left = PixelLeftX(g.FrameX);
  Top = PixelTopY(g.FrameY);
  TextOffsetX = PixelsToWorld(static_cast<float>(g.TextOffsetX));
  LineHeight = PixelsToWorld(static_cast<float>(g.LineHeight));
  SelectedOffsetY = -PixelsToWorld(static_cast<float>(g.SelectedOffsetY));
  ClipTop = -PixelsToWorld(static_cast<float>(g.ClipTop));
  ClipBottom = -PixelsToWorld(static_cast<float>(g.ClipBottom));
  ScrollSteps = g.ScrollSteps > 0 ? g.ScrollSteps : 1;
  StepsLeft = ScrollSteps;
}

void TMyList::PlaceFrame(const std::string& picture, int32_t panelX, int32_t panelY, TGeometry g) {
  g.FrameX += panelX;
  g.FrameY += panelY;
  auto* frame = new TTexRect256(g.FrameX, g.FrameY, picture, false);
  frame->StateBlock = BlockAlphaTexture;
  SetFrame(frame, g);
}

void TMyList::SetSelected(int32_t index) {
  if (index < 0 || index >= Count()) return;
  Scrolling = 1;
  StepsLeft = ScrollSteps;
  Selected = index;
  ScrollTarget = static_cast<float>(index) * LineHeight;
}

void TMyList::JumpTo(int32_t index) {
  if (index < 0 || index >= Count()) return;
  SetSelected(index);
  ScrollPos = ScrollTarget;
  Scrolling = 0;
}

void TMyList::SetLine(int32_t index, TListLine line) {
  if (index < 0 || index >= Count()) return;
  FitLine(line);
  Lines[static_cast<size_t>(index)] = std::move(line);
}

float TMyList::FirstLineTop() const {
  const float f = static_cast<float>(ScrollSteps - StepsLeft) / static_cast<float>(ScrollSteps);
  const float shown = ScrollPos + (ScrollTarget - ScrollPos) * f;
  return Top + SelectedOffsetY + shown;
}

void TMyList::BeforeStep() {
  const float x = Left + TextOffsetX;
  float y = FirstLineTop();
  for (int32_t k = 0; k < SlotCount; ++k)
    for (TTexLabel* label : Slots[static_cast<size_t>(k)]) label->Visible = 0;
  int32_t used = 0;
  for (const TListLine& line : Lines) {
    if (Top + ClipTop > y && y > Top + ClipBottom && used < SlotCount) {
      const std::vector<TTexLabel*>& row = Slots[static_cast<size_t>(used++)];
      for (size_t c = 0; c < row.size(); ++c) {
        TTexLabel* label = row[c];
        label->SetText(line.Texts[c]);
        if (Columns[c].Tinted) label->SetColor(line.Color);
        label->SetLeft(x + PixelsToWorld(static_cast<float>(Columns[c].Offset)));
        label->SetTop(y);
        label->Visible = 1;
      }
    }
    y -= LineHeight;
  }
  if (Scrolling) {
    if (StepsLeft < 1) {
      StepsLeft = ScrollSteps;
      ScrollPos = ScrollTarget;
      Scrolling = 0;
    } else {
      --StepsLeft;
    }
  }
}

// [SECTION] The mouse

bool TMyList::InWindow(int32_t px, int32_t py) const {
  if (px < 0 || py < 0 || px >= PixelTableWidth || py >= PixelTableHeight) return false;
  const float x = PixelXTable[px], y = PixelYTable[py];
  // Across: from the first column to the frame's right edge (or the last
  // column's end without a frame); down: the window the lines' tops show
  // in, and the whole of the last line shown.
  const float left = Left + TextOffsetX;
  float right = left;
  if (Frame)
    right = Frame->Left() + Frame->Width;
  else
    for (const TListColumn& c : Columns)
      right = std::max(right, left + PixelsToWorld(static_cast<float>(c.Offset + c.Width)));
  return x >= left && x <= right && y <= Top + ClipTop && y >= Top + ClipBottom - LineHeight;
}

int32_t TMyList::LineAt(int32_t px, int32_t py) const {
  if (LineHeight <= 0 || !InWindow(px, py)) return -1;
  const float y = PixelYTable[py];
  const float first = FirstLineTop();
  const int32_t line = static_cast<int32_t>(std::floor((first - y) / LineHeight));
  if (line < 0 || line >= Count()) return -1;
  // Only a line that is shown: its top strictly inside the window.
  const float lineTop = first - static_cast<float>(line) * LineHeight;
  if (!(Top + ClipTop > lineTop && lineTop > Top + ClipBottom)) return -1;
  return line;
}

TListMouse TMyList::TakeMouse() {
  if (!Mouse) return TListMouse::None;
  TListMouse result = TListMouse::None;
  const int32_t notches = Mouse->TakeWheelNotches();
  if (notches != 0 && Count() > 0) {
    const int32_t to = std::clamp(Selected - notches, 0, Count() - 1);
    if (to != Selected) {
      SetSelected(to);
      result = TListMouse::Selected;
    }
  }
  if (Mouse->LeftPresses != PressesTaken && Mouse->ClickedThisStep()) {
    PressesTaken = Mouse->LeftPresses;
    const int32_t line = LineAt(Mouse->X, Mouse->Y);
    if (Mouse->DoubleClick && InWindow(Mouse->X, Mouse->Y) && Count() > 0) {
      // The first press of the pair selected the line and scrolled it to
      // the selection's place: the second acts on it, wherever it lies now.
      result = TListMouse::Activated;
    } else if (line >= 0 && line != Selected) {
      SetSelected(line);
      result = TListMouse::Selected;
    }
  }
  return result;
}

// [SECTION] TButtonMaster_List

TButtonMaster_List::TButtonMaster_List(TMyList* list, int32_t originX, int32_t originY, int32_t upX,
                                       int32_t upY, int32_t downX, int32_t downY)
    : TButtonMaster(originX, originY), List(list) {
  PressSteps = 8;
  ReleaseAt = 4;
  CreateButton(Up, upX, upY, ScrollButtonWidth, ScrollButtonHeight, ScrollUpTexture, "");
  CreateButton(Down, downX, downY, ScrollButtonWidth, ScrollButtonHeight, ScrollDownTexture, "");
}

bool TButtonMaster_List::KeyEvent(uint16_t) {
  if (Busy) return false;
  if (KeysHeldExactly({VK_PRIOR})) {
    SetButtonPressed(Up);
    return true;
  }
  if (KeysHeldExactly({VK_NEXT})) {
    SetButtonPressed(Down);
    return true;
  }
  return false;
}

void TButtonMaster_List::OnPress(int32_t index) {
  if (!List) return;
  if (index == Up && List->Selected > 0) List->SetSelected(List->Selected - 1);
  if (index == Down && List->Selected < List->Count() - 1) List->SetSelected(List->Selected + 1);
}

void TButtonMaster_List::PlayPressSound(int32_t) {
  if (SoundDepot) SoundDepot->Play(SampleListClick);
}

void TButtonMaster_List::PressStep() {
  const int32_t pressed = Selected;
  TButtonMaster::PressStep();
  if (Busy) return;
  SetButtonNormal(pressed);
  Selected = -1;
}

void TButtonMaster_List::MouseMoved() {
  if (Busy) return;
  const int32_t i = ButtonAtMouse();
  if (i == Selected) return;
  if (HasSelection()) SetButtonNormal(Selected);
  Selected = -1;
  if (i >= 0) SetButtonActive(i);
}
