// uW_Menu2: the level selection.
#include "screens/uW_Menu2.h"

#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

#include "core/uInput.h"
#include "core/uScreenCodes.h"
#include "core/uScreenHost.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "game/uLevels.h"
#include "game/uProofs.h"
#include "platform/KeyMap.h"
#include "render/uFonts.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uTexLabels.h"
#include "render/uV.h"
#include "render/uVisual.h"
#include "screens/uCollectionChooser.h"
#include "screens/uW_Game.h"
#include "store/uGameDat.h"
#include "store/uSound.h"

namespace {

// [SECTION] Tables

// Column 2's text and colour by status.
struct TStatusLook {
  const char* Text;
  uint32_t Color;  // RGB
};
constexpr TStatusLook StatusLooks[] = {
    {"unknown", 0xBCC1D4},  // LevelUnknown
    {"passed", 0xB1EA86},   // LevelPassed
    {"current", 0xEAEA6F},  // LevelCurrent
    {"skipped", 0xFFFFFF},  // LevelSkipped
};
static_assert(std::size(StatusLooks) == LevelSkipped + 1, "one look per status");

constexpr const char* RatingTexts[] = {"------", "bad", "norm", "good", "great"};
constexpr const char* SkillTexts[] = {"Easy (x0,5)", "Normal (x1,0)", "Hard (x2,0)"};

// The list: pixels from the panel, offsets below the top of its picture.
constexpr TMyList::TGeometry LevelListGeometry{19, 81, 55, 29, 118, 10, 225, 7};
constexpr int32_t LevelSlots = 11;
// Columns from the line's left edge, each as wide as the gap to the next
// (the last to the picture's edge).
constexpr int32_t NameColumn = 0, StatusColumn = 277, RatingColumn = 367, ScoreColumn = 434;
constexpr int32_t NameWidth = 270, StatusWidth = 86, RatingWidth = 63, ScoreWidth = 67;

constexpr int32_t ScrollX = 588, ScrollUpY = 172, ScrollDownY = 216;

struct TMenu2Button {
  int32_t X, Width, Texture;
  const char* Caption;
};
constexpr int32_t ButtonY = 371, ButtonHeight = 49;
// By index; "Change" sits between "Demo" and "Cancel", which gives up half
// of its width for it.
constexpr TMenu2Button Menu2Buttons[] = {
    {18, 105, SlotMenu2Button, "Play"},    {140, 105, SlotMenu2Button, "Skip"},
    {261, 105, SlotMenu2Button, "Demo"},   {502, 105, SlotMenu2Button, "Cancel"},
    {382, 105, SlotMenu2Button, "Change"},
};
static_assert(std::size(Menu2Buttons) == TButtonMaster2::Change + 1, "one row per button");

// The labels' top-left pixels; the two left ones are cut to their well.
constexpr int32_t LeftLabelX = 32, TopLabelY = 15, BottomLabelY = 39, LeftLabelWidth = 322;
constexpr int32_t CaptionX = 384, ValueX = 513;

constexpr int32_t SkipLimit = 3;  // fewer skipped levels than this: "Skip" works

std::string Format(const char* format, int32_t value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The current player's record of level i, or none past the record's end.
const TGameDat_LevelRec* LevelRecord(int32_t i) {
  if (GameDat.Players.Count <= 0 || i < 0) return nullptr;
  const TGameDat_CollectionRec& c = CurrentCollection();
  if (i >= c.LevelCount || static_cast<size_t>(i) >= c.Levels.size()) return nullptr;
  return &c.Levels[static_cast<size_t>(i)];
}

TTexLabel* LabelAt(TW_Menu2& screen, const std::string& text, int32_t x, int32_t y,
                   int32_t spacing = -2) {
  auto* label = screen.Add(new TTexLabel(FontComic16, text, spacing));
  label->SetPixelPos(static_cast<float>(screen.Panel->PixelX + x),
                     static_cast<float>(screen.Panel->PixelY + y));
  return label;
}

}  // namespace

std::string SkillText(uint8_t skill) {
  return skill < std::size(SkillTexts) ? SkillTexts[skill] : "";
}

// [SECTION] The list

TMyList2::TMyList2(int32_t panelX, int32_t panelY, std::vector<TListLine> lines)
    : TMyList(std::move(lines),
              {TListColumn{FontComic16, NameColumn, NameWidth},
               // The status in its colour: the light face tinted.
               TListColumn{FontComic16, StatusColumn, StatusWidth, -2, BlockTintedAlphaTexture, 1},
               TListColumn{FontComic16, RatingColumn, RatingWidth},
               TListColumn{FontComic16, ScoreColumn, ScoreWidth}},
              LevelSlots) {
  PlaceFrame("\\Textures\\Menu2\\List.tga", panelX, panelY, LevelListGeometry);
}

// [SECTION] Buttons

TButtonMaster2::TButtonMaster2(int32_t originX, int32_t originY) : TButtonMaster(originX, originY) {
  UseMenuLooks();
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(Menu2Buttons)); ++i) {
    const TMenu2Button& b = Menu2Buttons[i];
    CreateButton(i, b.X, ButtonY, b.Width, ButtonHeight, b.Texture, b.Caption);
  }
}

void TButtonMaster2::OnClick(int32_t index) {
  auto* screen = dynamic_cast<TW_Menu2*>(Owner);
  if (!screen) return;
  switch (index) {
    case Play:
      screen->SelectionToCurrentLevel();
      CloseScreen(*screen, ScreenGame);
      break;
    case Skip: screen->SkipSelected(); break;
    case Demo:
      screen->SelectionToCurrentLevel();
      RequestDemo();
      CloseScreen(*screen, ScreenGame);
      break;
    case Cancel: CloseScreen(*screen, ScreenMainMenu); break;
    case Change: screen->ChooseCollection(); break;
    default: break;
  }
}

void TButtonMaster2_List::OnClick(int32_t) {
  auto* screen = dynamic_cast<TW_Menu2*>(Owner);
  if (!screen) return;
  screen->UpdateButtons();
  screen->SelectionToCurrentLevel();
}

// [SECTION] The screen

TW_Menu2::TW_Menu2() : Header(std::make_unique<TCollectionHeader>()) {
  Panel = Add(new TTexRect256(0, 0, "\\Textures\\Menu2\\Panel.tga", true));
  Panel->StateBlock = BlockAlphaTexture;
  const bool hasPlayer = GameDat.Players.Count > 0;
  if (hasPlayer) {
    const std::string path = CurrentCollectionPath();
    if (!path.empty()) {
      // A missing file is reported; a readable one fits the record to it (a
      // player made while it could not be read can play it once it can).
      if (ReadCollectionHeader(path, *Header) &&
          FitCollectionRecord(CurrentPlayerRec(), Header->LevelCount))
        SaveStore();
      // A collection without proofs offers no Demo; a damaged file says so.
      TProofs proofs;
      const std::string fault = ReadCollectionProofs(path, proofs);
      if (!fault.empty()) ReportError("TW_Menu2.Create: " + fault + "; no Demo of its levels");
      for (int32_t i = 0; i < Header->LevelCount; ++i) Proven.push_back(proofs.Of(i) != nullptr);
    }
  }
  std::vector<TListLine> lines;
  for (int32_t i = 0; i < Header->LevelCount; ++i) lines.push_back(RowLine(i));
  LevelList = Add(new TMyList2(Panel->PixelX, Panel->PixelY, std::move(lines)));
  if (hasPlayer) LevelList->JumpTo(CurrentPlayerRec().CurrentLevel);

  const TGameDat_PlayerRec& player = CurrentPlayerRec();
  std::string who = player.Name.Get() + ", ";
  if (player.Skill < std::size(SkillTexts))
    who += SkillTexts[player.Skill];
  else if (hasPlayer)
    ReportError("TW_Menu2.Create.CreateLabels: strange skill value");
  std::string collection = player.Collection.FileName.Get();
  collection = collection.size() >= 4 ? collection.substr(0, collection.size() - 4) : "";
  const float cut = PixelsToWorld(static_cast<float>(LeftLabelWidth)), spacing = PixelsToWorld(-2);
  PlayerLabel = LabelAt(*this, FitText(FontComic16, who, spacing, cut), LeftLabelX, TopLabelY);
  CollectionLabel =
      LabelAt(*this, FitText(FontComic16, collection, spacing, cut), LeftLabelX, BottomLabelY);
  ScoreCaption = LabelAt(*this, "Total score:", CaptionX, TopLabelY);
  TimeCaption = LabelAt(*this, "Total time:", CaptionX, BottomLabelY);
  ScoreValue = LabelAt(*this, FixedDigits(player.TotalScore, 8), ValueX, TopLabelY);
  TimeValue = LabelAt(*this, FormatDuration(player.TotalTime), ValueX, BottomLabelY, -1);
  // Right-aligned under the score: a longer time grows to the left.
  const int32_t right = Panel->PixelX + ValueX + WorldToPixels(ScoreValue->Width);
  TimeValue->SetPixelPos(static_cast<float>(right - WorldToPixels(TimeValue->Width)),
                         static_cast<float>(Panel->PixelY + BottomLabelY));

  Buttons = Add(new TButtonMaster2(Panel->PixelX, Panel->PixelY));
  Buttons->SetButtonActive(TButtonMaster2::Play);
  ScrollButtons = Add(new TButtonMaster2_List(LevelList, Panel->PixelX, Panel->PixelY, ScrollX,
                                              ScrollUpY, ScrollX, ScrollDownY));
  UpdateButtons();
  if (SoundDepot) SoundDepot->PlayMusic(MusicMenu, 2, MusicPlayFlags);
}

TW_Menu2::~TW_Menu2() = default;

void TW_Menu2::SelectionToCurrentLevel() {
  // An empty list (a collection that cannot be read) selects nothing.
  if (GameDat.Players.Count > 0 && LevelList->Selected < LevelList->Count())
    CurrentPlayerRec().CurrentLevel = LevelList->Selected;
}

void TW_Menu2::ChooseCollection() {
  if (GameDat.Players.Count > 0) Add(new TCollectionChooser());
}

TLevelDescr TW_Menu2::GetLevelDescr(int32_t i) {
  TLevelDescr d;
  d.Name = Format("%.3d", i + 1) + ".  " + (i >= 0 && i < MaxLevels ? LevelName(*Header, i) : "");
  const TGameDat_LevelRec* level = LevelRecord(i);
  const uint8_t status = level ? level->Status : LevelUnknown;
  const uint8_t rating = level ? level->Rating : 0;
  if (status < std::size(StatusLooks)) {
    d.Status = StatusLooks[status].Text;
  } else if (!ReportedStatus) {
    ReportedStatus = 1;
    ShowMessageBox("TW_Menu2.GetLevelDescr: unknown Level status!");
  }
  if (rating < std::size(RatingTexts)) {
    d.Rating = RatingTexts[rating];
  } else if (!ReportedRating) {
    ReportedRating = 1;
    ShowMessageBox("TW_Menu2.GetLevelDescr: unknown Level rating!");
  }
  d.Score = FixedDigits(level ? level->BestScore : 0, 6);
  return d;
}

TListLine TW_Menu2::RowLine(int32_t i) {
  const TLevelDescr d = GetLevelDescr(i);
  const TGameDat_LevelRec* level = LevelRecord(i);
  const uint8_t status = level ? level->Status : LevelUnknown;
  TListLine line{{d.Name, d.Status, d.Rating, d.Score}};
  line.Object = status;
  line.Color =
      0xFF000000 | (status < std::size(StatusLooks) ? StatusLooks[status].Color : 0xFFFFFF);
  return line;
}

void TW_Menu2::RefreshRow(int32_t i) { LevelList->SetLine(i, RowLine(i)); }

void TW_Menu2::RefreshAllRows() {
  for (int32_t i = 0; i < LevelList->Count(); ++i) RefreshRow(i);
}

uint8_t TW_Menu2::SelectedStatus() const {
  const TGameDat_LevelRec* level = LevelRecord(LevelList->Selected);
  return level && LevelList->Selected < LevelList->Count() ? level->Status : LevelUnknown;
}

void TW_Menu2::UpdateButtons() {
  TButtonMaster2& b = *Buttons;
  const int32_t a = b.Selected;
  const uint8_t s = SelectedStatus();
  if (s != LevelUnknown) {
    if (a != TButtonMaster2::Play) b.SetButtonNormal(TButtonMaster2::Play);
    if (a == TButtonMaster2::Cancel) b.SetButtonActive(TButtonMaster2::Play);
  } else {
    if (a == TButtonMaster2::Play) b.SetButtonActive(TButtonMaster2::Cancel);
    b.SetButtonDisabled(TButtonMaster2::Play);
  }
  const int32_t c = b.Selected;
  if (s == LevelCurrent && CountLevelsWithStatus(LevelSkipped) < SkipLimit) {
    // Enabled; a selected "Skip" keeps its look.
    if (b.Buttons[TButtonMaster2::Skip].State == bsDisabled)
      b.SetButtonNormal(TButtonMaster2::Skip);
  } else {
    if (c == TButtonMaster2::Skip)
      b.SetButtonActive(s == LevelUnknown ? TButtonMaster2::Cancel : TButtonMaster2::Play);
    b.SetButtonDisabled(TButtonMaster2::Skip);
  }
  const int32_t d = b.Selected;
  if (s != LevelUnknown && HasProof(LevelList->Selected)) {
    if (b.Buttons[TButtonMaster2::Demo].State == bsDisabled)
      b.SetButtonNormal(TButtonMaster2::Demo);
  } else {
    if (d == TButtonMaster2::Demo)
      b.SetButtonActive(s == LevelUnknown ? TButtonMaster2::Cancel : TButtonMaster2::Play);
    b.SetButtonDisabled(TButtonMaster2::Demo);
  }
  // Another collection needs a player to take it.
  if (GameDat.Players.Count <= 0 && b.Buttons[TButtonMaster2::Change].State != bsDisabled) {
    if (b.Selected == TButtonMaster2::Change) b.SetButtonActive(TButtonMaster2::Cancel);
    b.SetButtonDisabled(TButtonMaster2::Change);
  }
}

bool TW_Menu2::HasProof(int32_t i) const {
  return i >= 0 && size_t(i) < Proven.size() && Proven[size_t(i)];
}

void TW_Menu2::SkipSelected() {
  if (GameDat.Players.Count <= 0) return;
  TGameDat_PlayerRec& player = CurrentPlayerRec();
  TGameDat_CollectionRec& c = player.Collection;
  const int32_t selected = LevelList->Selected;
  if (selected < 0 || selected >= c.LevelCount || static_cast<size_t>(selected) >= c.Levels.size())
    return;
  c.Levels[static_cast<size_t>(selected)].Status = LevelSkipped;
  RefreshRow(player.CurrentLevel);
  const int32_t next = selected + 1;
  if (next < c.LevelCount && static_cast<size_t>(next) < c.Levels.size() &&
      next < LevelList->Count()) {
    c.Levels[static_cast<size_t>(next)].Status = LevelCurrent;
    player.CurrentLevel = next;
    LevelList->SetSelected(next);
    RefreshRow(player.CurrentLevel);
  }
  UpdateButtons();
}

void TW_Menu2::SkipAll() {
  if (GameDat.Players.Count > 0)
    for (TGameDat_LevelRec& level : CurrentCollection().Levels) level.Status = LevelSkipped;
  RefreshAllRows();
  UpdateButtons();
}

bool TW_Menu2::AcceptsInput() {
  return !Buttons->Busy && !ScrollButtons->Busy && !LevelList->Scrolling;
}

bool TW_Menu2::KeyEvent(uint16_t key) {
  if (!AcceptsInput()) return false;
  if (KeysHeldExactly({VK_UP})) {
    ScrollButtons->SetButtonPressed(TButtonMaster_List::Up);
    return true;
  }
  if (KeysHeldExactly({VK_DOWN})) {
    ScrollButtons->SetButtonPressed(TButtonMaster_List::Down);
    return true;
  }
  if (Buttons->KeyEvent(key) || ScrollButtons->KeyEvent(key)) return true;
  if (KeysHeldExactly({VK_CONTROL, VK_A})) {
    SkipAll();
    return true;
  }
  if (KeysHeldExactly({VK_ESCAPE})) {
    Buttons->SetButtonPressed(TButtonMaster2::Cancel);
    return true;
  }
  return false;
}

void TW_Menu2::MouseEvent() {
  // The list first, also while it scrolls: the second press of a double
  // click comes while the first one's scroll runs. A line chosen with the
  // mouse is the current level at once, as one chosen with the keys; a
  // double click plays it when it may be played.
  if (!Buttons->Busy && !ScrollButtons->Busy) {
    switch (LevelList->TakeMouse()) {
      case TListMouse::Selected:
        UpdateButtons();
        SelectionToCurrentLevel();
        break;
      case TListMouse::Activated:
        if (Buttons->Buttons[TButtonMaster2::Play].State != bsDisabled)
          Buttons->SetButtonPressed(TButtonMaster2::Play);
        break;
      case TListMouse::None: break;
    }
  }
  if (!AcceptsInput()) return;
  Buttons->MouseEvent();
  ScrollButtons->MouseEvent();
}
