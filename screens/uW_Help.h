
// uW_Help: TW_Help, the illustrated guide to the game: a page of framed
// entries, first the controls (every key and gamepad button), then the
// seventeen things of a level and three for the aids (Rewind, Demo and the
// rating of a win), each with an animated picture drawn from the game's
// own sprites, a title and a description, scrolled entry by entry with Up
// and Down, the four scroll buttons or the mouse wheel, never past the last
// entry. Opened from the main menu it
// replaces it and returns there; opened with F1 from a level it lies over
// the hidden, frozen game screen and hands that screen back its focus and
// its music. Also TBigRect, the one mesh of all the entries' frames, and
// the help screen's two button groups.
// Depends on: uW_Menu, uButtons, uInput (KeysDown, the mouse), uGroup (the
// screen root), render (visuals, labels, textures, state blocks),
// store/uSound (music, clicks), core/uUtil (PresentationRandom).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/uVisual.h"
#include "toolkit/uButtons.h"
#include "toolkit/uW_Menu.h"

class TTexLabelEx;

// Untextured rectangles with a colour per corner, as one triangle list
// placed in display pixels; a range of them is drawn (RectsPerEntry each).
class TBigRect : public TVisual {
 public:
  struct TRectRec {
    int32_t X1, Y1, X2, Y2;  // pixels, right and bottom exclusive
    uint32_t TopLeft, TopRight, BottomLeft, BottomRight;
  };
  std::vector<TRectRec> Rects;
  int32_t FirstRect = 0, RectCount = 0;  // the range drawn

  void AddRect(const TRectRec& r) { Rects.push_back(r); }
  // Vertices and buffer for every rectangle added.
  void Build();
  void BuildVertices() override;
  void PrepareRender() override;
  void DrawPrimitives() override;
  std::string ClassName() const override { return "TBigRect"; }
};

struct THelpEntry {
  int32_t Top = 0, Bottom = 0;  // page rows
  uint8_t Visible = 0;
  int32_t PicX = 0, PicY = 0;  // screen x, page y
  int32_t PicW = 0, PicH = 0;
  TTexLabelEx* TitleLabel = nullptr;
  TTexLabelEx* TextLabel = nullptr;
  int32_t TitleX = 0, TitleDY = 0;
  int32_t TextX = 0, TextDY = 0;
  // Which picture the entry shows (the things of a level by number), or -1.
  int32_t Picture = -1;
  // More labels of the entry (the columns of the controls), each at its own
  // page offset from Top.
  struct TColumn {
    TTexLabelEx* Label = nullptr;
    int32_t DY = 0;
  };
  std::vector<TColumn> Columns;
};

// The four scroll buttons: Up and Down press the right-hand pair.
class TButtonMaster_Help : public TButtonMaster {
 public:
  static constexpr int32_t LeftUp = 0, LeftDown = 1, RightUp = 2, RightDown = 3;
  TButtonMaster_Help(int32_t columnLeft, int32_t backBufferHeight);
  bool KeyEvent(uint16_t key) override;
  void PlayPressSound(int32_t index) override;
  void PressStep() override;
  void OnPress(int32_t index) override;
  std::string ClassName() const override { return "TButtonMaster_Help"; }
};

class TButtonMaster_Cancel : public TButtonMaster {
 public:
  TButtonMaster_Cancel(int32_t originX, int32_t originY);
  void OnClick(int32_t index) override;
  std::string ClassName() const override { return "TButtonMaster_Cancel"; }
};

class TW_Help : public TW_Menu {
 public:
  static constexpr int32_t MaxEntries = 64;
  static constexpr int32_t RectsPerEntry = 11;
  // Where the screen was opened from.
  static constexpr uint8_t OverGame = 0, FromMenu = 1;

  uint8_t Scrolling = 0;
  int32_t ScrollStepsLeft = 0;
  float ScrollOffset = 0;
  float ScrollDelta = 0;
  std::array<THelpEntry, MaxEntries> Entries{};
  int32_t EntryCount = 0;
  int32_t CurrentEntry = 0;
  int32_t ColumnLeft = 0, ColumnWidth = 500;
  TBigRect* Frames = nullptr;
  TTexRect* ScrollerLeft = nullptr;
  TTexRect* ScrollerRight = nullptr;
  TButtonMaster_Cancel* CancelButtons = nullptr;
  TButtonMaster_Help* NavButtons = nullptr;
  TTexRect* Sprite = nullptr;  // hidden: draws every picture
  uint8_t Mode = FromMenu;
  int32_t FirstVisible = 0, LastVisible = -1;
  // Over a level: the game screen to return to and what resumes it (the
  // map unfrozen); the help screen itself shows it and gives it the focus
  // and the in-game music.
  TMaster* Game = nullptr;
  std::function<void()> ResumeGame;
  // Help runs at the menus' 60 steps a second; the level's own rate comes
  // back with it.
  int32_t GameStepRate = 0;

  explicit TW_Help(uint8_t mode = FromMenu);
  ~TW_Help() override;

  // The page row a scroll to entry i stops at: its top, but never so far
  // that the page would show blank rows below the last entry.
  float StopOf(int32_t entry) const;
  bool CanScroll(int32_t direction) const;
  void ScrollBy(int32_t direction);
  bool AcceptsInput() override;
  bool KeyEvent(uint16_t key) override;
  void MouseEvent() override;
  // The scroll, in place of the menu's cursor hiding.
  void BeforeStep() override;
  void Render() override;
  // Closes towards the main menu, or back to the level.
  void Close();
  void UpdateVisibleRange();
  // The texture an entry's picture shows at this age (the first square of
  // the moving pictures); -1 for an entry without a picture.
  int32_t PictureTexture(int32_t entry) const;
  std::string ClassName() const override { return "TW_Help"; }

 private:
  void BuildEntries();
  // The first entry: every key and gamepad button, in three columns.
  int32_t BuildControlsEntry(int32_t top);
  void DrawPicture(int32_t entry);
  // One square of a picture at page position (x, y) of the picture area.
  void DrawSquare(int32_t texture, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  uint32_t block = BlockAlphaTexture, bool smooth = false);
};

extern TW_Help* HelpScreen;

// F1 in a level: hides the game screen, plays the help click, lays a help
// screen over it on the screen root at 60 steps a second and starts the
// menu music. resume runs when the help screen closes, after the level's
// step rate is back and before the game gets its focus.
TW_Help* OpenHelpOverGame(TMaster& game, std::function<void()> resume);
