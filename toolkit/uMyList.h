// uMyList: TMyList, the smoothly scrolling list of the player, collection
// and level screens, and TButtonMaster_List, the pair of scroll buttons
// that goes with each list. The list draws nothing itself: each step it
// places its label slots on the lines whose tops fall inside its window,
// the selected line settled at SelectedOffsetY, and every selection starts
// a scroll of ScrollSteps steps from where the last scroll ended.
//
// A line has a text per column; each column has its font, offset and width,
// and a text wider than its column is cut to fit rather than drawn over the
// next one. A tinted column takes each line's own colour.
// Depends on: uMaster, uButtons, render (labels, fonts, pixel sizes),
// store/uSound (the click of the scroll buttons).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/uButtons.h"

class TIndexedTextureFont;
class TTexLabel;
class TVisual;

// Cuts text to the characters that fit in width (world units) in font at
// letterSpacing; the whole text when it fits or when width is 0.
std::string FitText(const TIndexedTextureFont* font, const std::string& text, float letterSpacing,
                    float width);

struct TListColumn {
  TIndexedTextureFont* Font = nullptr;
  int32_t Offset = 0;    // pixels from the line's left edge
  int32_t Width = 0;     // pixels the text may take; 0: no limit
  int32_t Spacing = -2;  // letter spacing, pixels
  uint32_t StateBlock = 16;
  uint8_t Tinted = 0;  // drawn in the line's Color
};

struct TListLine {
  std::vector<std::string> Texts;  // one per column (missing ones are empty)
  uint32_t Color = 0xFFFFFFFF;     // of the tinted columns
  uint8_t Object = 0;              // the screen's own datum (a level's status)
};

// What the mouse did to a list (TMyList::TakeMouse).
enum class TListMouse {
  None,
  Selected,   // a click on a line or the wheel moved the selection
  Activated,  // a double click on the list: the selected line is to act
};

class TMyList : public TMaster {
 public:
  static constexpr int32_t MaxSlots = 32;

  int32_t Selected = 0;
  float ScrollPos = 0;     // reached by the last completed scroll, world units
  float ScrollTarget = 0;  // Selected * LineHeight
  int32_t StepsLeft = 0;
  float Left = 0, Top = 0;  // the frame picture's left and top edges
  float TextOffsetX = 0;
  float LineHeight = 0;
  float SelectedOffsetY = 0;          // negative: below Top
  float ClipTop = 0, ClipBottom = 0;  // the window, as offsets from Top
  int32_t ScrollSteps = 1;
  TVisual* Frame = nullptr;
  // Row k of the slots: one label per column.
  std::array<std::vector<TTexLabel*>, MaxSlots> Slots{};
  uint8_t Scrolling = 0;
  int32_t SlotCount = 0;
  std::vector<TListColumn> Columns;
  std::vector<TListLine> Lines;

  // Geometry in pixels, converted to world units by the list.
  struct TGeometry {
    int32_t FrameX = 0, FrameY = 0;  // the frame picture's top-left pixel
    int32_t TextOffsetX = 0, LineHeight = 0, SelectedOffsetY = 0, ClipTop = 0, ClipBottom = 0;
    int32_t ScrollSteps = 1;
  };

  // Takes the lines; selects line 0 without starting a scroll.
  TMyList(std::vector<TListLine> lines, std::vector<TListColumn> columns, int32_t slotCount);

  // The frame picture (drawn behind the lines) and the geometry.
  void SetFrame(TVisual* frame, const TGeometry& geometry);
  // The list's picture (a TGA of its own) with the geometry's frame pixel
  // taken from the panel's top-left corner.
  void PlaceFrame(const std::string& picture, int32_t panelX, int32_t panelY, TGeometry geometry);
  // Ignored outside 0 .. Count - 1; otherwise a scroll to index starts.
  void SetSelected(int32_t index);
  // As SetSelected, already settled: no scroll runs.
  void JumpTo(int32_t index);
  int32_t Count() const { return static_cast<int32_t>(Lines.size()); }
  // Replaces line index (texts cut to their columns from the next step).
  void SetLine(int32_t index, TListLine line);

  void BeforeStep() override;
  std::string ClassName() const override { return "TMyList"; }

  // The line whose row holds back-buffer pixel (x, y) as the list is shown
  // now (inside its window, from the first column to the frame's right
  // edge), or -1.
  int32_t LineAt(int32_t x, int32_t y) const;
  // The mouse's news for the list, each press and notch taken once: a left
  // press on a line selects it (a scroll starts), the second press of a
  // double click on the list activates the selected line, the wheel moves
  // the selection a line a notch (away from the user: up the list). The
  // screen calls it from its MouseEvent and does what a selection or an
  // activation means there.
  TListMouse TakeMouse();

 private:
  void CreateSlots();
  void FitLine(TListLine& line) const;
  // The top of line 0 as shown now, world units.
  float FirstLineTop() const;
  // Back-buffer pixel (x, y) lies over the lines' window.
  bool InWindow(int32_t x, int32_t y) const;
  uint32_t PressesTaken = 0;
};

// The two scroll buttons of a list (no captions, 21 x 44, the scroll
// textures): "up" selects the previous line and "down" the next as the press
// starts, Page Up and Page Down press them, the list click sounds, and when a
// press has run its course no scroll button stays selected.
class TButtonMaster_List : public TButtonMaster {
 public:
  static constexpr int32_t Up = 0, Down = 1;
  TMyList* List = nullptr;

  // (upX, upY), (downX, downY): the buttons' pixels from the origin.
  TButtonMaster_List(TMyList* list, int32_t originX, int32_t originY, int32_t upX, int32_t upY,
                     int32_t downX, int32_t downY);

  bool KeyEvent(uint16_t key) override;
  void OnPress(int32_t index) override;
  void PlayPressSound(int32_t index) override;
  void PressStep() override;
  // Highlighted only while the mouse is over one.
  void MouseMoved() override;
  std::string ClassName() const override { return "TButtonMaster_List"; }
};
