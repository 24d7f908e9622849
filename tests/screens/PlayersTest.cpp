// The player screens, the level selection and their widgets on the null
// device with the shipped pictures, fonts and collections: the text field's
// keys, the list's scrolling and clipping, the level selection's buttons,
// the delete dialog, creating a player.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/uScreenCodes.h"
#include "frame/FrameFixture.h"
#include "platform/Events.h"
#include "platform/KeyMap.h"
#include "render/uFonts.h"
#include "render/uITF.h"
#include "render/uTexLabels.h"
#include "render/uV.h"
#include "screens/uCollectionChooser.h"
#include "screens/uW_Game.h"
#include "screens/uW_Menu0.h"
#include "screens/uW_Menu1.h"
#include "screens/uW_Menu2.h"
#include "screens/uW_Menu3.h"
#include "store/uGameDat.h"
#include "store/uRating.h"
#include "toolkit/uMyList.h"
#include "toolkit/uTextInput.h"
#include "toolkit/uW_Dialog.h"

namespace {

namespace fs = std::filesystem;

class PlayersTest : public FrameFixture {
 protected:
  void SetUp() override {
    StartGame();
    // The shipped collections, each linked.
    const fs::path folder = Temp->Path() / "Collections";
    fs::create_directory(folder);
    for (const auto& e : fs::directory_iterator(fs::path(WD_GAME_DIR) / "Collections"))
      fs::create_symlink(e.path(), folder / e.path().filename());
  }
  template <typename T>
  T* OpenScreen(uint8_t code) {
    Open(code);
    // Lists that scroll to their selection settle first.
    Step(9);
    return dynamic_cast<T*>(Screen());
  }
  void AddPlayers(std::initializer_list<const char*> names) {
    for (const char* n : names) ASSERT_TRUE(AddPlayer(n, "Tutorial"));
  }
  // Keys as typed: Shift held around a capital.
  void Type(const std::string& text) {
    for (char c : text) {
      const bool capital = c >= 'A' && c <= 'Z';
      if (capital) App->WindowProc(TMsg{WM_KEYDOWN, VK_SHIFT, 0});
      Press(static_cast<uint16_t>(c >= 'a' && c <= 'z' ? VK_A + (c - 'a') : c));
      if (capital) App->WindowProc(TMsg{WM_KEYUP, VK_SHIFT, 0});
    }
  }
  static uint8_t State(const TButtonMaster& b, int32_t i) { return b.Buttons[i].State; }
};

// [SECTION] The text field

TEST_F(PlayersTest, TheTextFieldsKeys) {
  auto* screen = OpenScreen<TW_Menu3>(ScreenNewPlayer);
  ASSERT_NE(screen, nullptr);
  TTextInput& input = *screen->NameInput;
  EXPECT_EQ(input.MaxLength, 12);
  struct TCase {
    const char* Before;
    int32_t Cursor;
    bool Shift;
    uint16_t Key;
    const char* After;
    int32_t CursorAfter;
    bool Handled;
  };
  const TCase cases[] = {
      {"", 0, false, VK_A, "a", 1, true},
      {"", 0, true, VK_A, "A", 1, true},
      {"", 0, true, VK_1, "1", 1, true},         // Shift does not change a digit
      {"", 0, false, VK_NUMPAD5, "5", 1, true},  // numeric pad 5
      {"ab", 2, false, VK_SPACE, "ab ", 3, true},
      {"abc", 1, false, VK_X, "axbc", 2, true},  // inserted at the cursor
      {"abc", 3, false, VK_BACK, "ab", 2, true},
      {"abc", 0, false, VK_BACK, "abc", 0, true},  // at the start
      {"abc", 0, false, VK_DELETE, "bc", 0, true},
      {"abc", 3, false, VK_DELETE, "abc", 3, true},  // at the end
      {"abc", 0, false, VK_LEFT, "abc", 0, true},
      {"abc", 3, false, VK_RIGHT, "abc", 3, true},  // at the end
      {"abc", 1, false, VK_RIGHT, "abc", 2, true},
      {"abcdefghijkl", 12, false, VK_M, "abcdefghijkl", 12, true},  // full: refused, handled
      {"abcdefghijkl", 5, true, VK_M, "abcdefghijkl", 5, true},
      {"abc", 3, false, VK_RETURN, "abc", 3, false},
      {"abc", 3, false, VK_ESCAPE, "abc", 3, false},
      {"abc", 3, false, VK_OEM_PERIOD, "abc", 3, false},  // no other character is typed
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Before) + " key " + std::to_string(c.Key));
    input.SetText(c.Before);
    input.CursorPos = c.Cursor;
    KeysDown.reset();
    if (c.Shift) KeysDown.set(VK_SHIFT);
    KeysDown.set(c.Key);
    EXPECT_EQ(input.KeyEvent(c.Key), c.Handled);
    EXPECT_EQ(input.GetText(), c.After);
    EXPECT_EQ(input.CursorPos, c.CursorAfter);
    EXPECT_EQ(screen->NameLabel->Text, *c.After ? c.After : "?");
  }
  KeysDown.reset();
  // A longer text is cut; a field made with a text has its cursor after it.
  input.SetText("abcdefghijklmnop");
  EXPECT_EQ(input.GetText(), "abcdefghijkl");
  TTextInputParams p;
  p.InitialText = "Nib";
  p.MaxLength = 12;
  TTextInput made(p);
  EXPECT_EQ(made.CursorPos, 3);
}

TEST_F(PlayersTest, TheCursorBlinksAndSitsOnTheCaret) {
  auto* screen = OpenScreen<TW_Menu3>(ScreenNewPlayer);
  ASSERT_NE(screen, nullptr);
  TTextInput& input = *screen->NameInput;
  // Hidden during steps 0-19 of the field's life, shown during 20-39.
  // (Age counts the steps the field has had; the last one had Age - 1.)
  ASSERT_GT(input.Age, 0);
  while (input.Age < 80) {
    EXPECT_EQ(screen->Cursor->Visible, ((input.Age - 1) / 20) % 2 == 1 ? 1 : 0) << input.Age;
    Step();
  }
  input.SetText("Nib");
  input.CursorPos = 3;
  input.Layout();
  float w = 0, h = 0;
  FontComic16->MeasureText("Nib", w, h, PixelsToWorld(-2));
  EXPECT_NEAR(screen->Cursor->Left(), screen->NameLabel->Left() + w - 3 * UnitsPerPixel, 1e-5);
}

// [SECTION] The list

TEST_F(PlayersTest, TheListScrollsSmoothlyAndShowsOnlyItsWindow) {
  Open(ScreenMainMenu);
  std::vector<TListLine> lines;
  for (int i = 0; i < 10; ++i) lines.push_back(TListLine{{"Line " + std::to_string(i)}});
  TMyList list(lines, {TListColumn{FontComic16, 0, 0}}, 6);
  // Selected line 58 pixels below the top; the window 5 to 150 below it.
  list.SetFrame(nullptr, TMyList::TGeometry{100, 100, 10, 29, 58, 5, 150, 7});
  list.BeforeStep();
  auto visible = [&] {
    std::vector<std::string> shown;
    for (int k = 0; k < list.SlotCount; ++k)
      if (list.Slots[k][0]->Visible) shown.push_back(list.Slots[k][0]->Text);
    return shown;
  };
  // Lines at 58 and 87 below the top and 29 and 0 above them: tops 29 and
  // 58, 87, 116, 145 fit strictly inside 5-150.
  EXPECT_EQ(visible(), (std::vector<std::string>{"Line 0", "Line 1", "Line 2", "Line 3"}));
  EXPECT_NEAR(list.Slots[0][0]->Top(), list.Top - PixelsToWorld(58), 1e-5);
  EXPECT_NEAR(list.Slots[0][0]->Left(), list.Left + PixelsToWorld(10), 1e-5);

  // 0 to 1: up by 29/7 pixels a step, settled in the eighth step.
  list.SetSelected(1);
  for (int step = 1; step <= 8; ++step) {
    list.BeforeStep();
    const float line1Top =
        list.Slots[0][0]->Text == "Line 1" ? list.Slots[0][0]->Top() : list.Slots[1][0]->Top();
    EXPECT_NEAR(line1Top, list.Top - PixelsToWorld(87) + PixelsToWorld(29.0f * (step - 1) / 7),
                1e-5)
        << step;
    EXPECT_EQ(list.Scrolling != 0, step < 8) << step;
  }
  EXPECT_EQ(visible(),
            (std::vector<std::string>{"Line 0", "Line 1", "Line 2", "Line 3", "Line 4"}));
  // Outside the lines: nothing changes.
  for (int32_t bad : {-1, 10}) {
    list.SetSelected(bad);
    EXPECT_EQ(list.Selected, 1);
    EXPECT_EQ(list.Scrolling, 0);
  }
  // Fewer lines than slots: the unused slots stay hidden.
  TMyList few({TListLine{{"Only"}}}, {TListColumn{FontComic16, 0, 0}}, 6);
  few.SetFrame(nullptr, TMyList::TGeometry{100, 100, 10, 29, 58, 5, 150, 7});
  few.BeforeStep();
  for (int k = 1; k < few.SlotCount; ++k) EXPECT_EQ(few.Slots[k][0]->Visible, 0);
  EXPECT_EQ(few.Slots[0][0]->Visible, 1);
}

TEST_F(PlayersTest, ListClicksDoubleClicksAndTheWheel) {
  Open(ScreenMainMenu);
  std::vector<TListLine> lines;
  for (int i = 0; i < 10; ++i) lines.push_back(TListLine{{"Line " + std::to_string(i)}});
  TMyList list(lines, {TListColumn{FontComic16, 0, 200}}, 6);
  // Frame corner (100, 100), text from x 110, the selected line's top 58
  // rows below, 29 rows a line, the window 5 to 150 rows below the top.
  list.SetFrame(nullptr, TMyList::TGeometry{100, 100, 10, 29, 58, 5, 150, 7});
  // The middle row of line k while line `selected` is settled.
  auto rowY = [](int32_t k, int32_t selected) { return 100 + 58 + (k - selected) * 29 + 14; };
  struct TCase {
    const char* Name;
    int32_t Selected;    // settled before
    const char* Action;  // press, double, wheel
    int32_t X, Line;     // press: pixel x and the line under it
    int32_t Notches;     // wheel
    TListMouse Result;
    int32_t SelectedAfter;
  };
  const TCase cases[] = {
      {"a press on the line below", 1, "press", 150, 2, 0, TListMouse::Selected, 2},
      {"a press on the line above", 3, "press", 150, 2, 0, TListMouse::Selected, 2},
      {"a press on the selected line", 2, "press", 150, 2, 0, TListMouse::None, 2},
      {"left of the text", 1, "press", 105, 2, 0, TListMouse::None, 1},
      {"right of the column", 1, "press", 320, 2, 0, TListMouse::None, 1},
      {"above the window", 1, "press", 150, -1, 0, TListMouse::None, 1},
      {"below the lines shown", 1, "press", 150, 6, 0, TListMouse::None, 1},
      {"a double click on another line", 1, "double", 150, 3, 0, TListMouse::Activated, 3},
      {"a double click on the selected line", 4, "double", 150, 4, 0, TListMouse::Activated, 4},
      {"the wheel towards the user", 4, "wheel", 0, 0, -1, TListMouse::Selected, 5},
      {"the wheel away, two notches", 4, "wheel", 0, 0, 2, TListMouse::Selected, 2},
      {"the wheel past the end", 8, "wheel", 0, 0, -3, TListMouse::Selected, 9},
      {"the wheel at the end", 9, "wheel", 0, 0, -1, TListMouse::None, 9},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    list.JumpTo(c.Selected);
    StepCounter += 100;  // long after any press before
    Mouse->DoubleClick = 0;
    const int32_t y = rowY(c.Line, c.Selected);
    TListMouse got = TListMouse::None;
    const std::string action = c.Action;
    if (action == "wheel") {
      Mouse->SetPosition(150, rowY(c.Selected, c.Selected));
      Mouse->Turn(c.Notches * WHEEL_DELTA);
      got = list.TakeMouse();
    } else {
      Mouse->SetPosition(c.X, y);
      Mouse->SetButton(WM_LBUTTONDOWN);
      Mouse->SetButton(WM_LBUTTONUP);
      got = list.TakeMouse();
      if (action == "double") {
        // The list scrolls towards the line while the second press comes.
        for (int i = 0; i < 3; ++i) {
          list.BeforeStep();
          ++StepCounter;
        }
        Mouse->SetButton(WM_LBUTTONDOWN);
        Mouse->SetButton(WM_LBUTTONUP);
        EXPECT_EQ(Mouse->DoubleClick, 1);
        got = list.TakeMouse();
      }
    }
    EXPECT_EQ(got, c.Result);
    EXPECT_EQ(list.Selected, c.SelectedAfter);
    // Each press and notch counts once.
    EXPECT_EQ(list.TakeMouse(), TListMouse::None);
    EXPECT_EQ(list.Selected, c.SelectedAfter);
  }
  // Two presses far apart in time or place are two single presses.
  list.JumpTo(1);
  StepCounter += 100;
  Mouse->SetPosition(150, rowY(2, 1));
  Mouse->SetButton(WM_LBUTTONDOWN);
  StepCounter += TMyMouse::DoubleClickSteps + 1;
  Mouse->SetButton(WM_LBUTTONDOWN);
  EXPECT_EQ(Mouse->DoubleClick, 0);
  Mouse->SetPosition(150 + TMyMouse::DoubleClickPixels + 1, rowY(2, 1));
  Mouse->SetButton(WM_LBUTTONDOWN);
  EXPECT_EQ(Mouse->DoubleClick, 0);
  // A third quick press starts a new pair.
  Mouse->SetButton(WM_LBUTTONDOWN);
  EXPECT_EQ(Mouse->DoubleClick, 1);
  Mouse->SetButton(WM_LBUTTONDOWN);
  EXPECT_EQ(Mouse->DoubleClick, 0);
  // Notches nobody took in an earlier step are gone.
  Mouse->Turn(WHEEL_DELTA);
  ++StepCounter;
  EXPECT_EQ(Mouse->TakeWheelNotches(), 0);
}

TEST_F(PlayersTest, TheListsOfTheScreensTakeTheMouse) {
  AddPlayers({"Ann", "Bob", "Cid"});
  auto click = [&](int32_t x, int32_t y) {
    App->WindowProc(TMsg{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)});
    App->WindowProc(TMsg{WM_LBUTTONUP, 0, MAKELPARAM(x, y)});
  };
  // Choose player: a press picks Cid, a double click continues as him.
  auto* players = OpenScreen<TW_Menu1>(ScreenChoosePlayer);
  ASSERT_NE(players, nullptr);
  const int32_t px = players->Panel->PixelX + 16 + 64 + 20,
                rowTop = players->Panel->PixelY + 22 + 86 + 14;
  click(px, rowTop + 2 * 29);
  EXPECT_EQ(players->PlayerList->Selected, 2);
  Step(3);
  click(px, rowTop + 2 * 29);
  Step(8);
  EXPECT_EQ(GameDat.CurrentPlayer, 2);
  EXPECT_EQ(Root->RequestedScreen, ScreenLevels);
  Step(10);
  // The level selection: Cid's first level, double clicked, is played;
  // the wheel moves to the next level, which becomes current.
  auto* levels = dynamic_cast<TW_Menu2*>(Screen());
  ASSERT_NE(levels, nullptr);
  const int32_t lx = levels->Panel->PixelX + 19 + 55 + 40,
                ly = levels->Panel->PixelY + 81 + 118 + 14;
  App->WindowProc(TMsg{WM_MOUSEWHEEL, MAKEWHEELWPARAM(0, -WHEEL_DELTA), MAKELPARAM(lx, ly)});
  EXPECT_EQ(levels->LevelList->Selected, 1);
  EXPECT_EQ(CurrentPlayerRec().CurrentLevel, 1);
  EXPECT_EQ(levels->Buttons->Buttons[TButtonMaster2::Play].State, bsDisabled);
  Step(9);
  // A double click on an unknown level plays nothing.
  click(lx, ly);
  Step(2);
  click(lx, ly);
  Step(9);
  EXPECT_EQ(Root->RequestedScreen, ScreenNone);
  // Back up with a press on the line above; a double click there plays it.
  click(lx, ly - 29);
  EXPECT_EQ(levels->LevelList->Selected, 0);
  EXPECT_EQ(CurrentPlayerRec().CurrentLevel, 0);
  Step(3);
  click(lx, ly - 29);
  Step(8);
  EXPECT_EQ(Root->RequestedScreen, ScreenGame);
}

TEST_F(PlayersTest, TheNewPlayersCollectionListTakesClicks) {
  auto* screen = OpenScreen<TW_Menu3>(ScreenNewPlayer);
  ASSERT_NE(screen, nullptr);
  ASSERT_GE(screen->CollectionList->Count(), 2);
  EXPECT_EQ(screen->CollectionList->SelectedName(), "Tutorial");
  const int32_t x = screen->Panel->PixelX + 14 + 64 + 30,
                y = screen->Panel->PixelY + 198 + 84 + 14 + 29;
  App->WindowProc(TMsg{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)});
  App->WindowProc(TMsg{WM_LBUTTONUP, 0, MAKELPARAM(x, y)});
  EXPECT_EQ(screen->CollectionList->Selected, 1);
  EXPECT_EQ(screen->CollectionList->SelectedName(), screen->CollectionList->Names[1]);
  // The wheel away from the user: back to the first.
  App->WindowProc(TMsg{WM_MOUSEWHEEL, MAKEWHEELWPARAM(0, WHEEL_DELTA), MAKELPARAM(x, y)});
  EXPECT_EQ(screen->CollectionList->Selected, 0);
}

TEST_F(PlayersTest, ATextWiderThanItsColumnIsCut) {
  Open(ScreenMainMenu);
  const float spacing = PixelsToWorld(-2), width = PixelsToWorld(60);
  const std::string fitted = FitText(FontComic16, "A very long level name indeed", spacing, width);
  float w = 0, h = 0;
  FontComic16->MeasureText(fitted, w, h, spacing);
  EXPECT_LE(w, width);
  EXPECT_GT(fitted.size(), 3u);
  EXPECT_EQ(fitted, std::string("A very long level name indeed").substr(0, fitted.size()));
  EXPECT_EQ(FitText(FontComic16, "Short", spacing, width), "Short");
  // A list cuts each column to its own width.
  TMyList list({TListLine{{"A very long level name indeed", "next"}}},
               {TListColumn{FontComic16, 0, 60}, TListColumn{FontComic16, 64, 0}}, 2);
  EXPECT_EQ(list.Lines[0].Texts[0], fitted);
  EXPECT_EQ(list.Lines[0].Texts[1], "next");
}

// [SECTION] The level selection

TEST_F(PlayersTest, TheLevelSelectionsButtonsFollowTheSelectedLevel) {
  AddPlayers({"Ann"});
  auto* screen = OpenScreen<TW_Menu2>(ScreenLevels);
  ASSERT_NE(screen, nullptr);
  TButtonMaster2& b = *screen->Buttons;
  TGameDat_PlayerRec& ann = CurrentPlayerRec();
  ASSERT_GE(screen->LevelList->Count(), 5);
  EXPECT_EQ(screen->LevelList->Lines[0].Texts[1], "current");
  EXPECT_EQ(screen->LevelList->Lines[1].Texts[1], "unknown");
  EXPECT_EQ(screen->LevelList->Lines[0].Texts[3], "000000");
  EXPECT_EQ(screen->LevelList->Lines[0].Texts[0].substr(0, 6), "001.  ");

  // A new player: "Play" active, "Skip" enabled, "Demo" enabled (the
  // shipped level has its proof).
  EXPECT_EQ(b.Selected, TButtonMaster2::Play);
  EXPECT_EQ(State(b, TButtonMaster2::Play), bsActive);
  EXPECT_EQ(State(b, TButtonMaster2::Skip), bsNormal);
  EXPECT_EQ(State(b, TButtonMaster2::Demo), bsNormal);

  // Down to an unknown level: "Play", "Skip" and "Demo" disabled, "Cancel"
  // active.
  Press(VK_DOWN);
  Step(9);
  EXPECT_EQ(screen->LevelList->Selected, 1);
  EXPECT_EQ(ann.CurrentLevel, 1);
  EXPECT_EQ(State(b, TButtonMaster2::Play), bsDisabled);
  EXPECT_EQ(State(b, TButtonMaster2::Skip), bsDisabled);
  EXPECT_EQ(State(b, TButtonMaster2::Demo), bsDisabled);
  EXPECT_EQ(b.Selected, TButtonMaster2::Cancel);
  // No scroll button stays highlighted.
  EXPECT_EQ(screen->ScrollButtons->Selected, -1);
  // Back up: "Play" active again.
  Press(VK_UP);
  Step(9);
  EXPECT_EQ(b.Selected, TButtonMaster2::Play);
  EXPECT_EQ(State(b, TButtonMaster2::Skip), bsNormal);

  // Three skips: each makes the next level current and selects it; then
  // "Skip" stays disabled.
  for (int32_t skip = 1; skip <= 3; ++skip) {
    SCOPED_TRACE(skip);
    ASSERT_NE(State(b, TButtonMaster2::Skip), bsDisabled);
    b.SetButtonPressed(TButtonMaster2::Skip);
    // The press, then the scroll to the next level.
    Step(9);
    EXPECT_EQ(screen->LevelList->Scrolling, 1);
    Step(9);
    EXPECT_EQ(ann.Collection.Levels[skip - 1].Status, LevelSkipped);
    EXPECT_EQ(ann.Collection.Levels[skip].Status, LevelCurrent);
    EXPECT_EQ(ann.CurrentLevel, skip);
    EXPECT_EQ(screen->LevelList->Selected, skip);
    EXPECT_EQ(screen->LevelList->Lines[skip - 1].Texts[1], "skipped");
    EXPECT_EQ(screen->LevelList->Lines[skip].Texts[1], "current");
  }
  EXPECT_EQ(State(b, TButtonMaster2::Skip), bsDisabled);
  EXPECT_EQ(b.Selected, TButtonMaster2::Play);

  // Ctrl+A: every level skipped, all playable, "Skip" disabled.
  KeysDown.reset();
  KeysDown.set(VK_CONTROL);
  KeysDown.set(VK_A);
  EXPECT_TRUE(screen->KeyEvent(VK_A));
  KeysDown.reset();
  for (const TGameDat_LevelRec& level : ann.Collection.Levels)
    EXPECT_EQ(level.Status, LevelSkipped);
  EXPECT_EQ(screen->LevelList->Lines.back().Texts[1], "skipped");
  EXPECT_EQ(State(b, TButtonMaster2::Skip), bsDisabled);
  EXPECT_NE(State(b, TButtonMaster2::Play), bsDisabled);

  // Escape presses "Cancel": the main menu.
  Press(VK_ESCAPE);
  Step(10);
  EXPECT_NE(dynamic_cast<TW_Menu0*>(Screen()), nullptr);
}

TEST_F(PlayersTest, TheLevelSelectionChangesCollectionKeepingBothRecords) {
  AddPlayers({"Ann"});
  CurrentCollection().Levels[0].Status = LevelPassed;
  CurrentCollection().Levels[1].Status = LevelCurrent;
  CurrentPlayerRec().CurrentLevel = 1;
  auto* screen = OpenScreen<TW_Menu2>(ScreenLevels);
  ASSERT_NE(screen, nullptr);
  TButtonMaster2& b = *screen->Buttons;
  EXPECT_EQ(State(b, TButtonMaster2::Change), bsNormal);
  EXPECT_EQ(b.Buttons[TButtonMaster2::Change].Caption->Text, "Change");
  // The panel: every collection with Ann's progress, hers selected.
  auto openPanel = [&]() -> TCollectionChooser* {
    screen->Buttons->SetButtonPressed(TButtonMaster2::Change);
    Step(9);
    auto* chooser = dynamic_cast<TCollectionChooser*>(Screen()->Last);
    EXPECT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser && KeyFocus == chooser);
    return chooser;
  };
  TCollectionChooser* chooser = openPanel();
  ASSERT_NE(chooser, nullptr);
  ASSERT_GE(chooser->Names.size(), 2u);
  EXPECT_EQ(chooser->Names[0], "Tutorial");
  EXPECT_EQ(chooser->SelectedName(), "Tutorial");
  const int32_t tutorialLevels = CurrentCollection().LevelCount;
  EXPECT_EQ(chooser->List->Lines[0].Texts[1], "1 of " + std::to_string(tutorialLevels));
  EXPECT_EQ(chooser->List->Lines[1].Texts[1], "new");
  EXPECT_EQ(chooser->Buttons->Selected, TChooserButtons::Ok);
  // Escape: closed, nothing changed, the level selection has the keys.
  Press(VK_ESCAPE);
  Step(9);
  EXPECT_EQ(KeyFocus, screen);
  EXPECT_EQ(CurrentCollection().FileName.Get(), "Tutorial.cln");
  // Down, Enter: Main; the level selection is built again for it.
  chooser = openPanel();
  ASSERT_NE(chooser, nullptr);
  Press(VK_DOWN);
  Step(9);
  EXPECT_EQ(chooser->SelectedName(), chooser->Names[1]);
  const std::string other = chooser->Names[1];
  Press(VK_RETURN);
  Step(8);
  EXPECT_EQ(Root->RequestedScreen, ScreenLevels);
  Step(10);
  screen = dynamic_cast<TW_Menu2*>(Screen());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(CurrentCollection().FileName.Get(), other + ".cln");
  EXPECT_EQ(CurrentPlayerRec().CurrentLevel, 0);
  EXPECT_EQ(screen->LevelList->Lines[0].Texts[1], "current");
  EXPECT_EQ(screen->CollectionLabel->Text, other);
  EXPECT_EQ(GameDat.Players.Count, 1) << "the same player";
  // The panel again: the tutorial kept its record; a double click there
  // takes it back as it was.
  chooser = openPanel();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->List->Lines[0].Texts[1], "1 of " + std::to_string(tutorialLevels));
  EXPECT_EQ(chooser->List->Lines[1].Texts[1],
            "0 of " + std::to_string(CurrentCollection().LevelCount));
  EXPECT_EQ(chooser->SelectedName(), other);
  chooser->List->JumpTo(0);
  Step();
  const int32_t x = chooser->Left + 14 + 64 + 20, y = chooser->Top + 20 + 84 + 14;
  for (int i = 0; i < 2; ++i) {
    App->WindowProc(TMsg{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)});
    App->WindowProc(TMsg{WM_LBUTTONUP, 0, MAKELPARAM(x, y)});
    Step(2);
  }
  Step(8);
  Step(10);
  EXPECT_EQ(CurrentCollection().FileName.Get(), "Tutorial.cln");
  EXPECT_EQ(CurrentPlayerRec().CurrentLevel, 1);
  EXPECT_EQ(CurrentCollection().Levels[0].Status, LevelPassed);
}

TEST_F(PlayersTest, SkippingTheLastLevelLeavesTheSelectionOnIt) {
  AddPlayers({"Ann"});
  TGameDat_CollectionRec& c = CurrentCollection();
  const int32_t last = c.LevelCount - 1;
  ASSERT_GT(last, 0);
  for (TGameDat_LevelRec& level : c.Levels) level.Status = LevelPassed;
  c.Levels[last].Status = LevelCurrent;
  CurrentPlayerRec().CurrentLevel = last;
  auto* screen = OpenScreen<TW_Menu2>(ScreenLevels);
  ASSERT_NE(screen, nullptr);
  // Already scrolled to the current level.
  EXPECT_EQ(screen->LevelList->Selected, last);
  TButtonMaster2& b = *screen->Buttons;
  b.SetButtonPressed(TButtonMaster2::Skip);
  Step(9);
  EXPECT_EQ(c.Levels[last].Status, LevelSkipped);
  EXPECT_EQ(screen->LevelList->Selected, last);
  EXPECT_EQ(State(b, TButtonMaster2::Skip), bsDisabled);
  EXPECT_EQ(b.Selected, TButtonMaster2::Play);
  // Enter: "Play" asks for the game screen, which plays the selected level.
  Press(VK_RETURN);
  Step(8);
  EXPECT_EQ(Root->RequestedScreen, ScreenGame);
  EXPECT_EQ(CurrentPlayerRec().CurrentLevel, last);
}

TEST_F(PlayersTest, LevelsBeyondThePlayersRecordShowAsUnknown) {
  AddPlayers({"Ann"});
  // The collection grew since the record was made: the record holds two.
  TGameDat_CollectionRec& c = CurrentCollection();
  c.LevelCount = 2;
  c.Levels.resize(2);
  auto* screen = OpenScreen<TW_Menu2>(ScreenLevels);
  ASSERT_NE(screen, nullptr);
  ASSERT_GT(screen->LevelList->Count(), 2);
  EXPECT_EQ(screen->LevelList->Lines[2].Texts[1], "unknown");
  EXPECT_EQ(screen->LevelList->Lines[2].Texts[3], "000000");
  screen->LevelList->JumpTo(2);
  screen->UpdateButtons();
  EXPECT_EQ(State(*screen->Buttons, TButtonMaster2::Play), bsDisabled);
  EXPECT_EQ(State(*screen->Buttons, TButtonMaster2::Skip), bsDisabled);
}

TEST_F(PlayersTest, ACollectionThatCannotBeReadGivesAnEmptyListAndChangesNothing) {
  AddPlayers({"Ann"});
  // The file went away after the player was made.
  fs::remove(Temp->Path() / "Collections" / "Tutorial.cln");
  CurrentPlayerRec().CurrentLevel = 3;
  auto* screen = OpenScreen<TW_Menu2>(ScreenLevels);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LevelList->Count(), 0);
  EXPECT_EQ(State(*screen->Buttons, TButtonMaster2::Play), bsDisabled);
  EXPECT_EQ(screen->Buttons->Selected, TButtonMaster2::Cancel);
  Press(VK_UP);
  Step(9);
  Press(VK_DOWN);
  Step(9);
  EXPECT_EQ(CurrentPlayerRec().CurrentLevel, 3);
}

TEST_F(PlayersTest, DemoPlaysTheSelectedLevelsProofAndNeedsOne) {
  AddPlayers({"Ann"});
  auto* screen = OpenScreen<TW_Menu2>(ScreenLevels);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->HasProof(0));
  EXPECT_FALSE(screen->HasProof(screen->LevelList->Count())) << "past the collection";
  screen->Buttons->SetButtonPressed(TButtonMaster2::Demo);
  Step(8);
  EXPECT_EQ(Root->RequestedScreen, ScreenGame);
  Step(2);
  auto* game = dynamic_cast<TW_Game*>(Screen());
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->Demo);
  EXPECT_EQ(game->LevelIndex, 0);

  // A collection without proofs offers no Demo; a damaged proofs file is
  // reported and offers none either.
  const fs::path proofs = Temp->Path() / "Collections" / "Tutorial.proofs";
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "none");
    fs::remove(proofs);
    if (damaged) std::ofstream(proofs, std::ios::binary) << "WDPROOFS but no more";
    testing::internal::CaptureStderr();
    screen = OpenScreen<TW_Menu2>(ScreenLevels);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->HasProof(0));
    EXPECT_EQ(State(*screen->Buttons, TButtonMaster2::Demo), bsDisabled);
    EXPECT_EQ(State(*screen->Buttons, TButtonMaster2::Play), bsActive);
    EXPECT_EQ(said.find("Tutorial.proofs") != std::string::npos, damaged) << said;
  }
}

TEST_F(PlayersTest, APlayerMadeBeforeHisCollectionCouldBeReadPlaysItOnceItCan) {
  // The collection cannot be read when the player is made.
  const fs::path later = Temp->Path() / "Collections" / "Later.cln";
  ASSERT_TRUE(AddPlayer("Ann", "Later"));
  ASSERT_TRUE(CurrentCollection().Levels.empty());
  fs::copy_file(fs::path(WD_GAME_DIR) / "Collections" / "Tutorial.cln", later);
  auto* screen = OpenScreen<TW_Menu2>(ScreenLevels);
  ASSERT_NE(screen, nullptr);
  ASSERT_GT(screen->LevelList->Count(), 1);
  EXPECT_EQ(screen->LevelList->Lines[0].Texts[1], "current");
  EXPECT_EQ(screen->LevelList->Lines[1].Texts[1], "unknown");
  EXPECT_NE(State(*screen->Buttons, TButtonMaster2::Play), bsDisabled);
  // The fitted record is saved at once.
  ResetStore();
  LoadStore();
  EXPECT_EQ(CurrentCollection().Levels.size(), size_t(screen->LevelList->Count()));
  EXPECT_EQ(CurrentCollection().Levels[0].Status, LevelCurrent);
}

// [SECTION] Choosing and deleting players

TEST_F(PlayersTest, TheDeleteDialogAsksFirstAndDeletingMovesOn) {
  AddPlayers({"Ann", "Bob", "Cid"});
  ASSERT_TRUE(MarkDemoWatched("Ann", "Tutorial.cln", 0));
  ASSERT_TRUE(MarkDemoWatched("Bob", "Tutorial.cln", 0));
  GameDat.CurrentPlayer = 1;
  auto* screen = OpenScreen<TW_Menu1>(ScreenChoosePlayer);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->PlayerList->Selected, 1);
  EXPECT_EQ(screen->PlayerList->Lines[1].Texts[0], "Bob");
  EXPECT_EQ(screen->PlayerList->Lines[1].Texts[1], "000 / 00:00:00");
  auto openDialog = [&] {
    screen->Buttons->SetButtonPressed(TButtonMaster1::Delete);
    Step(9);
    auto* dialog = dynamic_cast<TW_Dialog_DeletePlayer*>(screen->Last);
    EXPECT_NE(dialog, nullptr);
    EXPECT_EQ(KeyFocus, dialog);
    EXPECT_EQ(MouseFocus, dialog);
    return dialog;
  };
  // Enter at once presses "Cancel"; Escape does nothing.
  TW_Dialog_DeletePlayer* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Message->Text, "Really delete the player?");
  Press(VK_ESCAPE);
  Step(2);
  EXPECT_EQ(KeyFocus, dialog);
  Press(VK_RETURN);
  Step(9);
  EXPECT_EQ(GameDat.Players.Count, 3);
  EXPECT_EQ(KeyFocus, screen);
  EXPECT_EQ(MouseFocus, screen);
  EXPECT_EQ(dynamic_cast<TW_Dialog*>(screen->Last), nullptr);

  // Left, Enter: "Ok" deletes the selected player; the list comes back on
  // the same row.
  openDialog();
  Press(VK_LEFT);
  Press(VK_RETURN);
  Step(8);
  EXPECT_EQ(GameDat.Players.Count, 2);
  EXPECT_EQ(Root->RequestedScreen, ScreenChoosePlayer);
  Step(9);
  screen = dynamic_cast<TW_Menu1*>(Screen());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->PlayerList->Count(), 2);
  EXPECT_EQ(screen->PlayerList->Selected, 1);
  EXPECT_EQ(screen->PlayerList->Lines[1].Texts[0], "Cid");
  // The store on disk already knows; the demos Bob watched went with him.
  LoadStore();
  EXPECT_EQ(GameDat.Players.Count, 2);
  EXPECT_FALSE(DemoWatched("Bob", "Tutorial.cln", 0));
  EXPECT_TRUE(DemoWatched("Ann", "Tutorial.cln", 0));

  // The last player gone: the main menu.
  for (int left = 2; left > 0; --left) {
    openDialog();
    Press(VK_LEFT);
    Press(VK_RETURN);
    Step(20);
    screen = dynamic_cast<TW_Menu1*>(Screen());
    if (left > 1) {
      ASSERT_NE(screen, nullptr);
    }
  }
  EXPECT_EQ(GameDat.Players.Count, 0);
  EXPECT_NE(dynamic_cast<TW_Menu0*>(Screen()), nullptr);
}

// [SECTION] A new player

TEST_F(PlayersTest, ANewPlayerStartsWithTheTutorialAndANameInUseIsRefused) {
  // An earlier Ann's demo, left behind: the new Ann has watched none.
  ASSERT_TRUE(MarkDemoWatched("Ann", "Tutorial.cln", 0));
  auto* screen = OpenScreen<TW_Menu3>(ScreenNewPlayer);
  ASSERT_NE(screen, nullptr);
  ASSERT_GE(screen->CollectionList->Count(), 1);
  EXPECT_EQ(screen->CollectionList->SelectedName(), "Tutorial");
  Type("Ann");
  EXPECT_EQ(screen->NameInput->GetText(), "Ann");
  screen->SetSkill(2);
  Press(VK_RETURN);
  Step(10);
  ASSERT_EQ(GameDat.Players.Count, 1);
  EXPECT_EQ(GameDat.CurrentPlayer, 0);
  EXPECT_EQ(CurrentPlayerRec().Name.Get(), "Ann");
  EXPECT_EQ(CurrentPlayerRec().Skill, 2);
  EXPECT_EQ(CurrentCollection().FileName.Get(), "Tutorial.cln");
  EXPECT_NE(dynamic_cast<TW_Menu2*>(Screen()), nullptr);
  EXPECT_FALSE(DemoWatched("Ann", "Tutorial.cln", 0));

  // The same name again: the message, nothing created, the text kept.
  screen = OpenScreen<TW_Menu3>(ScreenNewPlayer);
  ASSERT_NE(screen, nullptr);
  Type("Ann");
  Press(VK_RETURN);
  Step(9);
  auto* dialog = dynamic_cast<TW_Dialog_Ok*>(screen->Last);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Message->Text, "Player already exists");
  EXPECT_EQ(KeyFocus, dialog);
  Press(VK_RETURN);
  Step(9);
  EXPECT_EQ(KeyFocus, screen);
  EXPECT_EQ(screen->NameInput->GetText(), "Ann");
  EXPECT_EQ(GameDat.Players.Count, 1);
  // Typing goes on in the field.
  Type("a");
  EXPECT_EQ(screen->NameInput->GetText(), "Anna");
  // Q is a letter here, not the end of the program.
  Type("q");
  EXPECT_EQ(screen->NameInput->GetText(), "Annaq");
  EXPECT_EQ(QuitRequested, 0);
}

TEST_F(PlayersTest, AnEmptyNameIsRefusedAndTheTypedTextKept) {
  auto* screen = OpenScreen<TW_Menu3>(ScreenNewPlayer);
  ASSERT_NE(screen, nullptr);
  for (const char* typed : {"", "   "}) {
    SCOPED_TRACE(std::string("\"") + typed + "\"");
    screen->NameInput->SetText(typed);
    screen->NameInput->CursorPos = static_cast<int32_t>(std::string(typed).size());
    Press(VK_RETURN);
    Step(9);
    auto* dialog = dynamic_cast<TW_Dialog_Ok*>(screen->Last);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Message->Text, "Please type a name first");
    EXPECT_EQ(GameDat.Players.Count, 0);
    Press(VK_RETURN);
    Step(9);
    EXPECT_EQ(KeyFocus, screen);
    EXPECT_EQ(screen->NameInput->GetText(), typed);
  }
  // The text typed after it goes on from there, and is accepted.
  Type("Ann");
  EXPECT_EQ(screen->NameInput->GetText(), "   Ann");
  Press(VK_RETURN);
  Step(10);
  ASSERT_EQ(GameDat.Players.Count, 1);
  EXPECT_EQ(CurrentPlayerRec().Name.Get(), "   Ann");
}

TEST_F(PlayersTest, CollectionsTutorialFirstThenByNameAndNoneRefusesOk) {
  const fs::path folder = Temp->Path() / "Collections";
  fs::remove_all(folder);
  fs::create_directory(folder);
  // Names no player could be made for (AddPlayer refuses them) are not
  // offered: "..", control bytes.
  for (const char* n : {"main.cln", "Zoo.cln", "tutorial.cln", "Alpha.cln", "notes.txt", "a..b.cln",
                        "Bell\x07.cln"})
    std::ofstream(folder / n) << "x";
  EXPECT_EQ(CollectionNames(), (std::vector<std::string>{"tutorial", "Alpha", "main", "Zoo"}));

  fs::remove_all(folder);
  auto* screen = OpenScreen<TW_Menu3>(ScreenNewPlayer);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->CollectionList->Count(), 0);
  Press(VK_RETURN);
  Step(9);
  auto* dialog = dynamic_cast<TW_Dialog_Ok*>(screen->Last);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Message->Text, "No level collection found");
  EXPECT_EQ(GameDat.Players.Count, 0);
}

}  // namespace
