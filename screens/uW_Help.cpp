// uW_Help: the help screen.
#include "screens/uW_Help.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "config/uOptions.h"
#include "core/uFrame.h"
#include "core/uInput.h"
#include "core/uSamples.h"
#include "core/uScreenCodes.h"
#include "core/uScreenHost.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "platform/KeyMap.h"
#include "render/uDebug.h"
#include "render/uFonts.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uTexLabels.h"
#include "render/uV.h"
#include "render/uVec.h"
#include "store/uSound.h"

TW_Help* HelpScreen = nullptr;

namespace {

constexpr uint32_t PageColor = 0xFFEEF1FF;
constexpr uint32_t FrameInk = 0xFF65798A;
constexpr int32_t Square = 64, SquarePitch = 68, SquareInset = 6;
constexpr int32_t PicLeft = 22, PicTop = 20;
// The menus' rate, whatever the level's speed: a scroll takes 16 steps.
constexpr int32_t HelpStepsPerSecond = 60;

struct THelpText {
  const char* Title;
  int32_t H, W, PH;  // entry height, picture area
  const char* Text;
};

// The seventeen entries of the level's things, top to bottom, then the
// three aids: Rewind, Demo and the rating.
constexpr THelpText HelpTexts[] = {
    {"NIBBIT", 174, 76, 76,
     "This is Nibbit, a curious green worm.\nSteer him with the arrow keys through\n"
     "the level. Leave him alone for a while\nand he will curl up for a nap."},
    {"DROPLET", 253, 76, 140,
     "Droplets rest on the Clouds of the sky.\nEat the Cloud under one and it falls,\n"
     "rolling off anything round. Push a Droplet\nsideways into an empty cell, or drop it\n"
     "on an enemy to crush it. Keep Nibbit's\nhead out from under a falling one!"},
    {"DIAMOND", 238, 76, 76,
     "Eat Diamonds to open the Exit: the panel\nshows how many you still need. They fall\n"
     "and roll like Droplets and hurt just as\nmuch, and a blast destroys them, so keep\n"
     "a few more safe than you need."},
    {"CLOUD", 174, 76, 76,
     "The soft fill of every level. Crawl into\na Cloud to eat it, and whatever rested\non it may "
     "start to fall."},
    {"THUNDERCLOUD", 174, 76, 76,
     "A Cloud with a storm inside. Nibbit can\neat it like any Cloud, but its lightning\n"
     "hurts him, so pick a quiet moment."},
    {"JAWZ", 190, 76, 76,
     "Jawz chase Nibbit to take a bite. Keep\nout of their way, or get rid of them:\n"
     "drop a Droplet on one, bury it, or\ncatch it in a blast."},
    {"LOOKIE", 190, 76, 76,
     "The one-eyed Lookie hunts Nibbit too.\nCrush one and it bursts into as many\n"
     "as nine Diamonds, fewer where walls\nstand in the way of the blast."},
    {"BOMB", 158, 76, 76,
     "A Bomb goes off when it falls onto\nsomething or something falls onto it.\nPush it to where "
     "a blast helps you."},
    {"MINE", 158, 76, 76,
     "Crawl over a Mine to pick it up. Press\nLeft Ctrl to plant it, then crawl away\nquickly "
     "before it goes off."},
    {"REMOTE BOMB", 158, 76, 76,
     "It never falls and can be pushed any\nway. It goes off when something falls\non it or when "
     "the Terminal is used."},
    {"TERMINAL", 158, 76, 76,
     "Crawl into the Terminal to set off\nevery Remote Bomb of the level at\nonce. Stand well "
     "clear first!"},
    {"ICE WALLS", 277, 213, 212,
     "Solid walls that no\nblast can break.\nNothing rolls off\nthem and nothing\ngets through."},
    {"SNOWFLAKES", 147, 213, 76, "Weak, slippery walls:\na blast breaks them."},
    {"QUESTION MARK", 147, 76, 76,
     "Eat a Question Mark and Nibbit\nreads you a hint about the level."},
    {"PIPES", 277, 76, 212,
     "Nibbit crawls through a Pipe only\nthe way it points: in at one end,\n"
     "out at the other, never back.\nLook where it leads before\nyou go in."},
    {"GRAVITATION PIPES", 325, 76, 212,
     "These work like Pipes, and crawling\nthrough one also turns gravity on or\n"
     "off. With gravity on, Nibbit falls\nwhenever nothing holds him up."},
    {"EXIT", 174, 76, 76, "Eat enough Diamonds and the Exit\nopens. Crawl in to finish the level."},
    {"REWIND", 253, 76, 140,
     "Hold Backspace (a controller's left\nshoulder) and the level runs backwards,\n"
     "all the way to its start if you like.\nLet go to play on from that moment.\n"
     "Crushed too early? After a loss, choose\nRewind in the menu; any key plays on."},
    {"DEMO", 190, 76, 76,
     "Stuck? Demo in the level selection shows\nNibbit solving any level you have reached.\n"
     "P pauses it, Home and End change its pace,\nEscape returns. A demo records nothing."},
    {"RATING", 238, 76, 76,
     "Every win is rated against the level's\nproof, the solution shipped with it:\n"
     "great in no more steps than the proof,\ngood within half as many again, norm\n"
     "when slower, bad after a Rewind or after\nwatching the level's Demo. The best stays."},
};
static_assert(std::size(HelpTexts) == 20, "seventeen things and three aids");
// Entries past the things of a level.
constexpr int32_t EntryRewind = 17, EntryDemo = 18, EntryRating = 19;

// The controls entry: a row a key (or a heading, with keys and pad empty),
// the keyboard's key, the gamepad's button and what it does.
struct TControlRow {
  const char* Keys;
  const char* Pad;
  const char* Action;
};
constexpr TControlRow ControlRows[] = {
    {"IN A LEVEL", "", ""},
    {"Arrow keys", "D-pad, stick", "crawl, eat, push"},
    {"Space + arrow", "A + D-pad", "lick: eat beside him"},
    {"Left Ctrl", "X", "plant a Mine"},
    {"P, Pause", "Back", "pause"},
    {"Escape", "Start", "the level's menu"},
    {"Backspace", "LB", "rewind, while held"},
    {"F1", "", "this help"},
    {"Insert, Delete", "", "zoom in, out"},
    {"Home, End", "", "faster, slower"},
    {"Page Up, Down", "", "sound louder, softer"},
    {"Keypad 2 4 6 8", "", "move a hint aside"},
    {"IN THE MENUS", "", ""},
    {"Arrows, Enter", "D-pad, A", "choose, press"},
    {"Escape", "B", "back"},
    {"Page Up, Down", "", "scroll a list"},
    {"Mouse", "", "click: choose, twice: play"},
    {"Mouse wheel", "", "scroll a list or this page"},
    {"ANYWHERE", "", ""},
    {"Ctrl + Enter", "", "full screen"},
    {"Key left of 1", "", "statistics line"},
    {"Q", "", "quit (a letter in a name)"},
};
// Columns from the column's left edge; rows from the entry's top.
constexpr int32_t ControlsKeysX = 22, ControlsPadX = 160, ControlsActionX = 270;
// Rows a little closer than the other entries' lines, so that the whole
// entry fits a 480-row screen, with room for a row or two more.
constexpr int32_t ControlsFirstRow = 48, ControlsRowHeight = 18, ControlsBottom = 24;
constexpr int32_t ControlsLineSpacing = -12;

int32_t Round(double v) { return static_cast<int32_t>(std::lround(v)); }

// Frame first + round(fraction x count), kept within the count frames the
// table holds (the last fraction of a cycle would name the slot after).
int32_t Frame(int32_t first, int32_t count, double fraction) {
  return first + std::clamp(Round(fraction * count), 0, count - 1);
}

TTexLabelEx* HelpLabel(const std::string& text, uint8_t hAlign, uint8_t vAlign,
                       int32_t lineSpacing = -10) {
  TTexLabelExParams p;
  p.Font = FontBWComic16;
  p.LetterSpacing = -2;
  p.LineSpacing = lineSpacing;
  p.HAlign = hAlign;
  p.VAlign = vAlign;
  p.Text = text;
  return new TTexLabelEx(p);
}

int32_t SlotWidth(int32_t slot) { return TexArr ? TexArr->Tex[slot].Width : 0; }

}  // namespace

// [SECTION] TBigRect

void TBigRect::Build() {
  SetPrimitiveType(D3DPT_TRIANGLELIST);
  SetVertexType(1);
  SetPrimitiveCount(static_cast<uint32_t>(Rects.size() * 2));
  BuildVertices();
  CreateVertexBuffer();
  FillVertexBuffer();
  UseTransform = 1;
}

void TBigRect::BuildVertices() {
  TVertex1* v = V1();
  int32_t n = 0;
  for (const TRectRec& r : Rects) {
    const float l = PixelLeftX(r.X1), t = PixelTopY(r.Y1), rt = PixelLeftX(r.X2),
                b = PixelTopY(r.Y2);
    const TVertex1 tl{l, t, 0, r.TopLeft}, tr{rt, t, 0, r.TopRight}, bl{l, b, 0, r.BottomLeft},
        br{rt, b, 0, r.BottomRight};
    const TVertex1 six[6] = {tl, tr, bl, tr, bl, br};
    for (const TVertex1& c : six)
      if (n < VertexCount) v[n++] = c;
  }
}

void TBigRect::PrepareRender() {
  SetStream();
  ASB(Block(BlockVertexColor));
  SetWorld(true);
}

void TBigRect::DrawPrimitives() {
  const int32_t count = std::min(RectCount, static_cast<int32_t>(Rects.size()) - FirstRect);
  if (!D3DDevice || !VertexBuffer || count <= 0 || FirstRect < 0) return;
  CheckD3D(D3DDevice->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<uint32_t>(FirstRect * 6),
                                    static_cast<uint32_t>(count * 2)));
}

// [SECTION] The button groups

TButtonMaster_Help::TButtonMaster_Help(int32_t columnLeft, int32_t backBufferHeight)
    : TButtonMaster(0, 0) {
  PressSteps = 16;
  ReleaseAt = 4;
  const int32_t t = (backBufferHeight - 44) / 2;
  CreateButton(LeftUp, columnLeft - 20, t, 21, 44, SlotScroll, "");
  CreateButton(LeftDown, columnLeft - 20, t + 44, 21, 44, SlotScroll + 3, "");
  CreateButton(RightUp, columnLeft + 500 - 3, t, 21, 44, SlotScroll, "");
  CreateButton(RightDown, columnLeft + 500 - 3, t + 44, 21, 44, SlotScroll + 3, "");
}

bool TButtonMaster_Help::KeyEvent(uint16_t) {
  if (Busy) return false;
  if (KeysHeldExactly({VK_UP})) {
    SetButtonPressed(RightUp);
    return true;
  }
  if (KeysHeldExactly({VK_DOWN})) {
    SetButtonPressed(RightDown);
    return true;
  }
  return false;
}

void TButtonMaster_Help::PlayPressSound(int32_t) {
  if (SoundDepot) SoundDepot->Play(SampleListClick);
}

void TButtonMaster_Help::PressStep() {
  TButtonMaster::PressStep();
  // A scroll button never stays highlighted.
  if (!Busy && HasSelection()) {
    SetButtonNormal(Selected);
    Selected = -1;
  }
}

void TButtonMaster_Help::OnPress(int32_t index) {
  auto* help = dynamic_cast<TW_Help*>(Owner);
  if (!help) return;
  const int32_t direction = index == LeftUp || index == RightUp ? -1 : 1;
  if (help->CanScroll(direction)) help->ScrollBy(direction);
}

TButtonMaster_Cancel::TButtonMaster_Cancel(int32_t originX, int32_t originY)
    : TButtonMaster(originX, originY) {
  UseMenuLooks();
  CreateButton(0, 0, 0, 153, 47, SlotMenu1Button, "Cancel");
  SetButtonActive(0);
}

void TButtonMaster_Cancel::OnClick(int32_t index) {
  if (index != 0) return;
  if (auto* help = dynamic_cast<TW_Help*>(Owner)) help->Close();
}

// [SECTION] TW_Help

TW_Help::TW_Help(uint8_t mode) {
  HelpScreen = this;
  Mode = mode;
  ColumnLeft = Options.HalfWidth - 250;
  ColumnWidth = 500;
  BuildEntries();
  const int32_t s = SlotWidth(SlotHelpScroller);
  ScrollerLeft = Add(new TTexRect());
  ScrollerRight = Add(new TTexRect());
  const int32_t lefts[2] = {ColumnLeft + 12 - s, ColumnLeft + 529 - s};
  TTexRect* bands[2] = {ScrollerLeft, ScrollerRight};
  for (int i = 0; i < 2; ++i) {
    bands[i]->TexIndex = SlotHelpScroller;
    bands[i]->StateBlock = BlockAlphaTexture;
    bands[i]->SetRectPixels(lefts[i], 0, lefts[i] + s + 1, Options.Height);
    bands[i]->SetFullTexCoords();
    bands[i]->FillVertexBuffer();
  }
  for (int32_t i = 0; i < EntryCount; ++i) {
    Add(Entries[static_cast<size_t>(i)].TitleLabel);
    Add(Entries[static_cast<size_t>(i)].TextLabel);
  }
  NavButtons = Add(new TButtonMaster_Help(ColumnLeft, Options.Height));
  CancelButtons = Add(new TButtonMaster_Cancel(Options.Width - 200, Options.Height - 80));
  Sprite = Add(new TTexRect());
  Sprite->StateBlock = BlockAlphaTexture;
  Sprite->Visible = 0;
  UpdateVisibleRange();
}

TW_Help::~TW_Help() {
  if (HelpScreen == this) HelpScreen = nullptr;
}

void TW_Help::BuildEntries() {
  Frames = Add(new TBigRect());
  EntryCount = 1 + static_cast<int32_t>(std::size(HelpTexts));
  const int32_t L = ColumnLeft;
  int32_t top = BuildControlsEntry(0);
  for (int32_t i = 1; i < EntryCount; ++i) {
    const THelpText& t = HelpTexts[i - 1];
    THelpEntry& e = Entries[static_cast<size_t>(i)];
    e.Picture = i - 1;
    const int32_t h = t.H, w = t.W, ph = t.PH;
    e.Top = top;
    e.Bottom = top + h - 1;
    e.PicX = L + PicLeft;
    e.PicY = top + PicTop;
    e.PicW = w;
    e.PicH = ph;
    e.TitleX = L + PicLeft + w + 18;
    e.TitleDY = 20;
    e.TextX = L + 488;
    e.TextDY = h - 12;
    e.TitleLabel = HelpLabel(t.Title, 1, 2);
    e.TextLabel = HelpLabel(t.Text, 2, 1);
    e.TitleLabel->X = PixelLeftX(e.TitleX);
    e.TextLabel->X = PixelLeftX(e.TextX);
    // The eleven rectangles of the frame, relative to (L, top).
    auto rect = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t tl, uint32_t tr,
                    uint32_t bl, uint32_t br) {
      Frames->AddRect({L + x1, top + y1, L + x2, top + y2, tl, tr, bl, br});
    };
    auto solid = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
      rect(x1, y1, x2, y2, FrameInk, FrameInk, FrameInk, FrameInk);
    };
    solid(0, 0, 500, 2);
    solid(0, 2, 1, h - 10);
    solid(499, 2, 500, h - 10);
    solid(0, h - 10, 500, h - 8);
    rect(1, 2, 499, h - 10, 0xFFFFFFFF, 0xFFCBD0E3, 0xFFFFFFFF, 0xFFCBD0E3);
    solid(PicLeft - 2, PicTop - 2, PicLeft + w + 2, PicTop);
    solid(PicLeft - 2, PicTop + ph, PicLeft + w + 2, PicTop + ph + 2);
    solid(PicLeft - 2, PicTop, PicLeft, PicTop + ph);
    solid(PicLeft + w, PicTop, PicLeft + w + 2, PicTop + ph);
    rect(PicLeft, PicTop, PicLeft + w, PicTop + ph, 0xFFBADFFF, 0xFFBADFFF, 0xFF8DA8C1, 0xFF8DA8C1);
    rect(0, h - 8, 500, h, 0xFFC4D2E5, 0xFF8B94A2, 0xFFC4D2E5, 0xFF8B94A2);
    top += h;
  }
  Frames->Build();
}

int32_t TW_Help::BuildControlsEntry(int32_t top) {
  const int32_t L = ColumnLeft;
  const int32_t rows = static_cast<int32_t>(std::size(ControlRows));
  const int32_t h = ControlsFirstRow + rows * ControlsRowHeight + ControlsBottom;
  THelpEntry& e = Entries[0];
  e.Top = top;
  e.Bottom = top + h - 1;
  e.PicX = L + PicLeft;
  e.PicY = top + PicTop;
  e.TitleX = L + PicLeft;
  e.TitleDY = 20;
  // A label drops empty lines: an empty cell is a space, so that the rows
  // of the three columns stay in line.
  auto cell = [](const char* text) { return *text ? std::string(text) : std::string(" "); };
  std::string keys, pad, actions;
  for (const TControlRow& r : ControlRows) {
    const char* feed = &r == ControlRows ? "" : "\n";
    keys += feed + cell(r.Keys);
    pad += feed + cell(r.Pad);
    actions += feed + cell(r.Action);
  }
  e.TitleLabel = HelpLabel("CONTROLS", 1, 2);
  e.TitleLabel->X = PixelLeftX(e.TitleX);
  e.TextX = L + ControlsActionX;
  e.TextDY = ControlsFirstRow;
  e.TextLabel = HelpLabel(actions, 1, 2, ControlsLineSpacing);
  e.TextLabel->X = PixelLeftX(e.TextX);
  for (const auto& [text, x] : {std::pair{keys, ControlsKeysX}, std::pair{pad, ControlsPadX}}) {
    TTexLabelEx* label = Add(HelpLabel(text, 1, 2, ControlsLineSpacing));
    label->X = PixelLeftX(L + x);
    e.Columns.push_back({label, ControlsFirstRow});
  }
  // The frame of an entry, with no picture area: eleven rectangles all the
  // same, the picture's five of no size.
  auto rect = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t tl, uint32_t tr,
                  uint32_t bl, uint32_t br) {
    Frames->AddRect({L + x1, top + y1, L + x2, top + y2, tl, tr, bl, br});
  };
  auto solid = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    rect(x1, y1, x2, y2, FrameInk, FrameInk, FrameInk, FrameInk);
  };
  solid(0, 0, 500, 2);
  solid(0, 2, 1, h - 10);
  solid(499, 2, 500, h - 10);
  solid(0, h - 10, 500, h - 8);
  rect(1, 2, 499, h - 10, 0xFFFFFFFF, 0xFFCBD0E3, 0xFFFFFFFF, 0xFFCBD0E3);
  // A rule under the title in place of the picture's frame.
  solid(PicLeft, ControlsFirstRow - 8, 500 - PicLeft, ControlsFirstRow - 7);
  for (int32_t k = 0; k < 4; ++k) solid(0, 0, 0, 0);
  rect(0, h - 8, 500, h, 0xFFC4D2E5, 0xFF8B94A2, 0xFFC4D2E5, 0xFF8B94A2);
  return top + h;
}

float TW_Help::StopOf(int32_t entry) const {
  if (EntryCount <= 0) return 0;
  const int32_t pageEnd = Entries[static_cast<size_t>(EntryCount - 1)].Bottom + 1;
  const int32_t last = std::max(0, pageEnd - Options.Height);
  const int32_t i = std::clamp(entry, 0, EntryCount - 1);
  return static_cast<float>(std::min(Entries[static_cast<size_t>(i)].Top, last));
}

bool TW_Help::CanScroll(int32_t direction) const {
  const int32_t next = CurrentEntry + direction;
  // Past the last stop there is nothing more to see.
  return next >= 0 && next <= EntryCount - 1 && StopOf(next) != StopOf(CurrentEntry);
}

void TW_Help::ScrollBy(int32_t direction) {
  if (!CanScroll(direction)) return;
  ScrollStepsLeft = NavButtons ? NavButtons->PressSteps : 16;
  Scrolling = 1;
  ScrollDelta = (StopOf(CurrentEntry + direction) - StopOf(CurrentEntry)) /
                static_cast<float>(ScrollStepsLeft);
  CurrentEntry += direction;
}

bool TW_Help::AcceptsInput() {
  return !(CancelButtons && CancelButtons->Busy) && !(NavButtons && NavButtons->Busy) && !Scrolling;
}

bool TW_Help::KeyEvent(uint16_t key) {
  if (!AcceptsInput()) return false;
  if (NavButtons->KeyEvent(key)) return true;
  if (CancelButtons->KeyEvent(key)) return true;
  if (KeysHeldExactly({VK_ESCAPE})) {
    CancelButtons->SetButtonPressed(0);
    return true;
  }
  return false;
}

void TW_Help::MouseEvent() {
  if (!AcceptsInput()) return;
  // The wheel scrolls the page an entry a notch, as the scroll buttons do.
  if (Mouse)
    if (const int32_t notches = Mouse->TakeWheelNotches(); notches != 0) {
      const int32_t button =
          notches > 0 ? TButtonMaster_Help::RightUp : TButtonMaster_Help::RightDown;
      if (!NavButtons->Busy) NavButtons->SetButtonPressed(button);
      return;
    }
  CancelButtons->MouseEvent();
  NavButtons->MouseEvent();
}

void TW_Help::BeforeStep() {
  if (!Scrolling) return;
  ScrollStepsLeft -= 1;
  ScrollOffset += ScrollDelta;
  if (ScrollStepsLeft <= 0) {
    Scrolling = 0;
    // Exactly on the stop, whatever the sum of the steps came to.
    ScrollOffset = StopOf(CurrentEntry);
  }
  UpdateVisibleRange();
}

void TW_Help::UpdateVisibleRange() {
  const int32_t offset = Round(ScrollOffset);
  const float H = static_cast<float>(Options.Height);
  Frames->X = 0;
  Frames->Y = PixelsToWorld(static_cast<float>(offset));
  FirstVisible = EntryCount;
  LastVisible = -1;
  for (int32_t i = 0; i < EntryCount; ++i) {
    THelpEntry& e = Entries[static_cast<size_t>(i)];
    auto within = [&](int32_t row) {
      return static_cast<float>(row) >= ScrollOffset && static_cast<float>(row) <= ScrollOffset + H;
    };
    e.Visible = within(e.Top) || within(e.Bottom) ? 1 : 0;
    e.TitleLabel->Visible = e.TextLabel->Visible = e.Visible;
    for (THelpEntry::TColumn& c : e.Columns) {
      c.Label->Visible = e.Visible;
      c.Label->Y = PixelTopY(e.Top + c.DY - offset);
    }
    if (!e.Visible) continue;
    e.TitleLabel->Y = PixelTopY(e.Top + e.TitleDY - offset);
    e.TextLabel->Y = PixelTopY(e.Top + e.TextDY - offset);
    FirstVisible = std::min(FirstVisible, i);
    LastVisible = std::max(LastVisible, i);
  }
  if (LastVisible < 0) FirstVisible = 0;
  Frames->FirstRect = FirstVisible * RectsPerEntry;
  Frames->RectCount = (LastVisible - FirstVisible + 1) * RectsPerEntry;
}

void TW_Help::Close() {
  if (Mode == FromMenu) {
    CloseScreen(*this, ScreenMainMenu);
    return;
  }
  if (Dead) return;
  Dead = 1;
  if (GameStepRate > 0) SetStepRate(GameStepRate);
  if (ResumeGame) ResumeGame();
  if (Game) {
    Game->Visible = 1;
    KeyFocus = Game;
    MouseFocus = Game;
  }
  if (SoundDepot) SoundDepot->PlayMusic(MusicInGame, 0, MusicPlayFlags);
}

void TW_Help::Render() {
  // The whole page first: the column's edges and the space below the last
  // entry are never left with an earlier frame's pixels.
  if (D3DDevice) CheckD3D(D3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, PageColor, 1.0f, 0));
  TMaster::Render();
  if (!Visible) return;
  for (int32_t i = FirstVisible; i <= LastVisible; ++i)
    if (Entries[static_cast<size_t>(i)].Visible) DrawPicture(i);
}

// [SECTION] Pictures

int32_t TW_Help::PictureTexture(int32_t entry) const {
  if (entry < 0 || entry >= EntryCount) return -1;
  const int32_t a = Age;
  // After a blast the thing is back in its box at once: a picture box is
  // never empty, whenever the page is scrolled to it.
  switch (Entries[static_cast<size_t>(entry)].Picture) {
    case 0: {
      if (a < 800) {
        const int32_t b = (a + 150) % 200;
        static constexpr int32_t blink[5] = {0, 1, 2, 1, 0};
        return b >= 175 ? SlotBlinking + blink[(b - 175) / 5] : SlotNibbitStill;
      }
      // Nibbit yawns, stretches and falls asleep for good.
      if (a < 810) return SlotNibbitStill;
      if (a < 840) return SlotYawning + (a - 810) / 10;
      if (a < 900) return SlotYawning + 3 + (a - 840) / 20;
      if (a < 980) return SlotYawning + 6;
      if (a < 1040) return SlotYawning + 7 + (a - 980) / 10;
      if (a < 1080) return SlotYawning + 13 + (a - 1040) / 20;
      if (a < 1200) return SlotYawning + 15;
      if (a < 1205) return SlotYawning + 16;
      return SlotYawning + 17;
    }
    case 2: return Frame(SlotDiamond, 15, ((a + 23) % 60) / 60.0);
    case 3:
    case 4: return Frame(SlotCloud, 17, (a % 200) / 200.0);
    case 5: {
      const int32_t h = (a + 23) % 30;
      return Frame(SlotJawz, 5, (h < 15 ? h : 29 - h) / 15.0);
    }
    case 6: {
      const int32_t r = (a + 23) % 32;
      return Frame(SlotLookie, 5, (r < 16 ? r : 31 - r) / 16.0);
    }
    case 7: {
      const int32_t m = (a + 23) % 300;
      if (m < 200 || m >= 250) return SlotBomb;
      return Frame(SlotExplo, 14, (m - 200) / 50.0);
    }
    case 8: {
      const int32_t t = (a + 134) % 350;
      if (t < 100 || t >= 250) return SlotTimeBomb;
      if (t < 200) return Frame(SlotTimeBomb, 16, (t - 100) / 100.0);
      return Frame(SlotExplo, 14, (t - 200) / 50.0);
    }
    case 9: {
      const int32_t v = (a + 85) % 400;
      if (v < 300 || v >= 350) return SlotRemoteBomb;
      return Frame(SlotExplo, 14, (v - 300) / 50.0);
    }
    case 10: return Frame(SlotTerminal, 13, (a % 40) / 40.0);
    case 13: return Frame(SlotQuestion, 15, ((a + 23) % 60) / 60.0);
    case 16: {
      const int32_t e = (a + 55) % 280;
      if (e < 100) return SlotExit;
      if (e < 140) return Frame(SlotExit, 7, (e - 100) / 40.0);
      if (e < 240) return SlotExit + 6;
      return Frame(SlotExit, 7, (279 - e) / 40.0);
    }
    case 1:
    case EntryRewind: return SlotDrop;
    // Nibbit blinks through his demo; the rating's Diamond turns.
    case EntryDemo: {
      const int32_t b = (a + 60) % 200;
      static constexpr int32_t blink[5] = {0, 1, 2, 1, 0};
      return b >= 175 ? SlotBlinking + blink[(b - 175) / 5] : SlotNibbitStill;
    }
    case EntryRating: return Frame(SlotDiamond, 15, ((a + 41) % 60) / 60.0);
    case 11: return SlotHardBlock;
    case 12: return SlotSoftBlock;
    case 14: return SlotPipe1;
    case 15: return SlotGravPipe1;
    default: return -1;
  }
}

void TW_Help::DrawSquare(int32_t texture, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         uint32_t block, bool smooth) {
  if (texture < 0 || !Sprite) return;
  Sprite->TexIndex = texture;
  Sprite->StateBlock = block;
  Sprite->SetRectPixels(left, top, right, bottom);
  Sprite->FillVertexBuffer();
  Sprite->PrepareRender();
  if (smooth) ASB(Block(BlockSmoothing));
  Sprite->DrawPrimitives();
}

void TW_Help::DrawPicture(int32_t entry) {
  const THelpEntry& e = Entries[static_cast<size_t>(entry)];
  if (e.Picture < 0) return;
  const int32_t x0 = e.PicX + SquareInset, y0 = e.PicY - Round(ScrollOffset) + SquareInset;
  // Texture coordinates: the whole texture, unless a picture says otherwise.
  auto square = [&](int32_t texture, int32_t col, int32_t row) {
    Sprite->SetFullTexCoords();
    const int32_t l = x0 + col * SquarePitch, t = y0 + row * SquarePitch;
    DrawSquare(texture, l, t, l + Square, t + Square);
  };
  Sprite->SetColor(0xFFFFFFFF);
  switch (e.Picture) {
    case 1:
    case EntryRewind: {
      // Rewind shows the Droplet's fall running backwards.
      const int32_t c = e.Picture == 1 ? (Age + 37) % 333 : 332 - (Age + 37) % 333;
      const int32_t lower = y0 + SquarePitch;
      Sprite->SetFullTexCoords();
      // Once the Droplet has rested below, the next one hangs above.
      if (c < 50 || c >= 300) {
        DrawSquare(SlotDrop, x0, y0, x0 + Square, y0 + Square);
      } else if (c < 80) {
        // The fall: a two-square frame of the trail, half a trail texture,
        // cut at the top of the picture area.
        const int32_t phase = std::min(5, (c - 50) / 5);
        const int32_t top = y0 - (Square - Round(Square * (c - 50) / 30.0));
        const int32_t areaTop = e.PicY - Round(ScrollOffset);
        const float cut = static_cast<float>(std::max(0, areaTop - top)) / (2 * Square);
        const float u0 = phase % 2 == 0 ? 0.0f : 0.5f;
        Sprite->SetTexCoords(u0, cut, u0 + 0.5f, 1.0f);
        DrawSquare(SlotDrop + 1 + phase / 2, x0, std::max(top, areaTop), x0 + Square,
                   top + 2 * Square);
      } else if (c < 200) {
        const double s = std::sin((c - 80) * 0.12) * 0.1 * (1 - (c - 80) / 120.0);
        const int32_t dx = Round(Square * s), dy = Round(Square / 2 * s);
        DrawSquare(SlotDrop, x0 - dx, lower + dy, x0 + Square + dx, lower + Square - dy,
                   BlockAlphaTexture, true);
      } else {
        DrawSquare(SlotDrop, x0, lower, x0 + Square, lower + Square);
      }
      return;
    }
    case 4: {
      const int32_t step = Age % 186;
      if (step >= 50) break;
      const float p = static_cast<float>(step) / 50;
      const float q = p <= 0.5f ? 2 * p : 2 * (1 - p);
      const D3DCOLORVALUE c =
          LerpColor(D3DCOLORVALUE{1, 1, 1, 0}, D3DCOLORVALUE{0.51f, 0.56f, 0.63f, 0}, q);
      Sprite->SetColor(FloatsToColor(c.r, c.g, c.b, c.a));
      Sprite->SetFullTexCoords();
      DrawSquare(PictureTexture(4), x0, y0, x0 + Square, y0 + Square, BlockTintedAlphaTexture);
      Sprite->SetColor(0xFFFFFFFF);
      square(SlotLightning + static_cast<int32_t>(PresentationRandom(4)), 0, 0);
      return;
    }
    case 11:
      for (int32_t k = 0; k < 9; ++k) square(SlotHardBlock + k, k % 3, k / 3);
      return;
    case 12:
      for (int32_t k = 0; k < 3; ++k) square(SlotSoftBlock + k, k, 0);
      return;
    case 14:
    case 15: {
      const int32_t first = e.Picture == 14 ? SlotPipe1 : SlotGravPipe1;
      const int32_t slots[3] = {first, first + 1, first + 2};
      for (int32_t k = 0; k < 3; ++k) square(slots[k], 0, k);
      return;
    }
    default: break;
  }
  square(PictureTexture(entry), 0, 0);
}

// [SECTION] Over a level

TW_Help* OpenHelpOverGame(TMaster& game, std::function<void()> resume) {
  if (!ScreenHost) return nullptr;
  game.Visible = 0;
  if (SoundDepot) SoundDepot->Play(SampleListClick);
  auto* help = new TW_Help(TW_Help::OverGame);
  help->Game = &game;
  help->ResumeGame = std::move(resume);
  help->GameStepRate = StepsPerSecond;
  SetStepRate(HelpStepsPerSecond);
  ScreenHost->AddScreenOver(help);
  if (SoundDepot) SoundDepot->PlayMusic(MusicMenu, 0, MusicPlayFlags);
  return help;
}
