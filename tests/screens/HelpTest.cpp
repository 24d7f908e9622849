// The help screen on the null device with the shipped pictures: its page of
// the controls, seventeen entries and the three of the aids, scrolling
// entry by entry with the keys and the buttons and stopping at the last entry,
// input ignored while a scroll runs, and Cancel back to where it came from
// (the main menu, or the hidden game screen with its focus and music).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/uScreenCodes.h"
#include "frame/FrameFixture.h"
#include "platform/KeyMap.h"
#include "render/uTexLabels.h"
#include "render/uV.h"
#include "screens/uW_Help.h"
#include "screens/uW_Menu0.h"
#include "store/uSound.h"

namespace {

class HelpTest : public FrameFixture {
 protected:
  TW_Help* OpenHelp(int32_t width = 1024, int32_t height = 768) {
    StartGame(width, height);
    Open(ScreenHelp);
    return dynamic_cast<TW_Help*>(Screen());
  }
  // One scroll: the key, then the 16 steps of the press and the scroll.
  void Scroll(uint16_t key) {
    Press(key);
    Step(17);
  }
};

TEST_F(HelpTest, TheControlsThenSeventeenEntriesAndTheAidsFromTheMainMenu) {
  TW_Help* help = OpenHelp();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(HelpScreen, help);
  EXPECT_EQ(help->Mode, TW_Help::FromMenu);
  EXPECT_EQ(Root->CurrentGroup, TexGroupGame);
  EXPECT_EQ(KeyFocus, help);
  ASSERT_EQ(help->EntryCount, 21);
  // The controls first, then the things of a level and Rewind, Demo and
  // the rating, stacked without gaps, with the heights of their picture
  // classes.
  const THelpEntry& controls = help->Entries[0];
  EXPECT_EQ(controls.TitleLabel->Text, "CONTROLS");
  EXPECT_EQ(controls.Picture, -1);
  const int32_t heights[20] = {174, 253, 238, 174, 174, 190, 190, 158, 158, 158,
                               158, 277, 147, 147, 277, 325, 174, 253, 190, 238};
  int32_t top = controls.Bottom + 1;
  for (int32_t i = 1; i < 21; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(help->Entries[i].Picture, i - 1);
    EXPECT_EQ(help->Entries[i].Top, top);
    EXPECT_EQ(help->Entries[i].Bottom, top + heights[i - 1] - 1);
    EXPECT_EQ(help->Entries[i].PicX, 262 + 22);
    top += heights[i - 1];
  }
  EXPECT_EQ(help->Entries[12].PicW, 213);
  EXPECT_EQ(help->Entries[12].PicH, 212);
  EXPECT_EQ(help->Frames->Rects.size(), 21u * 11u);
  const char* const aids[] = {"REWIND", "DEMO", "RATING"};
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(help->Entries[18 + i].TitleLabel->Text, aids[i]);
  // The controls, Nibbit and the Droplet reach into 768 rows; only their
  // frames are drawn.
  EXPECT_EQ(help->FirstVisible, 0);
  EXPECT_EQ(help->LastVisible, 2);
  EXPECT_EQ(help->Frames->RectCount, 3 * 11);
  EXPECT_EQ(help->Entries[3].TitleLabel->Visible, 0);
  EXPECT_EQ(help->Entries[2].TextLabel->Visible, 1);
  // Every thing's picture names a slot the table loaded, all along its
  // animation: no box is ever empty, whenever the page is scrolled to it.
  for (int32_t age = 0; age < 1400; ++age) {
    help->Age = age;
    for (int32_t i = 1; i < 21; ++i) {
      const int32_t slot = help->PictureTexture(i);
      ASSERT_GE(slot, 0) << "entry " << i << " empty at age " << age;
      EXPECT_NE(SlotTexture(slot), nullptr) << "entry " << i << " at age " << age;
    }
  }
  EXPECT_EQ(help->PictureTexture(0), -1);
}

TEST_F(HelpTest, TheControlsColumnsDoNotRunIntoEachOther) {
  TW_Help* help = OpenHelp();
  ASSERT_NE(help, nullptr);
  const THelpEntry& e = help->Entries[0];
  ASSERT_EQ(e.Columns.size(), 2u);
  const TTexLabelEx* keys = e.Columns[0].Label;
  const TTexLabelEx* pad = e.Columns[1].Label;
  const TTexLabelEx* actions = e.TextLabel;
  // Rows line up: the three columns have the same number of lines.
  auto lines = [](const TTexLabelEx* l) {
    return std::count(l->Text.begin(), l->Text.end(), '\n');
  };
  EXPECT_EQ(lines(keys), lines(actions));
  EXPECT_EQ(lines(pad), lines(actions));
  EXPECT_NE(keys->Text.find("Space + arrow"), std::string::npos);
  EXPECT_NE(actions->Text.find("plant a Mine"), std::string::npos);
  // Each column ends before the next begins, the last inside the frame.
  const float gap = PixelsToWorld(6);
  EXPECT_LT(keys->X + keys->Width + gap, pad->X);
  EXPECT_LT(pad->X + pad->Width + gap, actions->X);
  EXPECT_LT(actions->X + actions->Width, PixelLeftX(help->ColumnLeft + 500 - 8));
  // The entry holds its rows.
  EXPECT_LE(e.Columns[0].DY + WorldToPixels(keys->Height), e.Bottom - e.Top - 10);
}

TEST_F(HelpTest, ScrollsEntryByEntryAndStopsAtBothEnds) {
  TW_Help* help = OpenHelp();
  ASSERT_NE(help, nullptr);
  // Up at entry 0: the button presses, the page stays.
  Press(VK_UP);
  EXPECT_EQ(help->NavButtons->Busy, 1);
  EXPECT_EQ(help->NavButtons->Buttons[TButtonMaster_Help::RightUp].State, bsPressed);
  EXPECT_EQ(help->Scrolling, 0);
  Step(17);
  EXPECT_EQ(help->CurrentEntry, 0);
  EXPECT_FLOAT_EQ(help->ScrollOffset, 0);
  EXPECT_EQ(help->NavButtons->Selected, -1) << "no scroll button stays highlighted";

  // Down, over 16 steps, to the next entry's top.
  const float first = static_cast<float>(help->Entries[1].Top);
  Press(VK_DOWN);
  EXPECT_EQ(help->CurrentEntry, 1);
  EXPECT_EQ(help->Scrolling, 1);
  Step(8);
  EXPECT_NEAR(help->ScrollOffset, first / 2, 0.01);
  Step(9);
  EXPECT_EQ(help->Scrolling, 0);
  EXPECT_FLOAT_EQ(help->ScrollOffset, first);
  EXPECT_EQ(help->FirstVisible, 1);

  // Down to the end: the last stop shows the last entry at the screen's
  // bottom edge, never a blank page below it.
  const THelpEntry& last = help->Entries[20];
  const float end = static_cast<float>(last.Bottom + 1 - 768);
  int32_t scrolls = 1;
  while (help->CanScroll(1) && scrolls < 40) {
    Scroll(VK_DOWN);
    ++scrolls;
  }
  EXPECT_FLOAT_EQ(help->ScrollOffset, end);
  EXPECT_LT(help->CurrentEntry, 20);
  EXPECT_EQ(help->LastVisible, 20);
  EXPECT_EQ(last.TextLabel->Visible, 1);
  // Down there: the button presses, the page stays.
  const int32_t at = help->CurrentEntry;
  Press(VK_DOWN);
  EXPECT_EQ(help->NavButtons->Busy, 1);
  Step(17);
  EXPECT_EQ(help->CurrentEntry, at);
  EXPECT_FLOAT_EQ(help->ScrollOffset, end);
  // The left-hand buttons scroll too (a click's command): back up by one
  // entry to its top.
  help->NavButtons->SetButtonPressed(TButtonMaster_Help::LeftUp);
  Step(17);
  EXPECT_EQ(help->CurrentEntry, at - 1);
  EXPECT_FLOAT_EQ(help->ScrollOffset, help->Entries[at - 1].Top);
}

TEST_F(HelpTest, InputIsIgnoredWhileAScrollRuns) {
  TW_Help* help = OpenHelp();
  ASSERT_NE(help, nullptr);
  Press(VK_DOWN);
  Step(3);
  Press(VK_DOWN);
  Press(VK_ESCAPE);
  EXPECT_FALSE(help->AcceptsInput());
  Step(14);
  EXPECT_EQ(help->CurrentEntry, 1);
  EXPECT_EQ(help->Dead, 0);
  EXPECT_EQ(Root->RequestedScreen, ScreenNone);
  EXPECT_TRUE(help->AcceptsInput());
}

TEST_F(HelpTest, CancelReturnsToTheMainMenu) {
  TW_Help* help = OpenHelp();
  ASSERT_NE(help, nullptr);
  Press(VK_ESCAPE);
  EXPECT_EQ(help->CancelButtons->Busy, 1);
  Step(8);
  EXPECT_EQ(Root->RequestedScreen, ScreenMainMenu);
  Step();
  EXPECT_NE(dynamic_cast<TW_Menu0*>(Screen()), nullptr);
  EXPECT_EQ(HelpScreen, nullptr);
  EXPECT_EQ(Root->CurrentGroup, TexGroupMenus);
}

TEST_F(HelpTest, OverTheGameItReturnsToTheHiddenGameScreen) {
  StartGame();
  Open(ScreenGame);
  TW_Win* game = Screen();
  ASSERT_NE(game, nullptr);
  Options.SoundEnabled = 1;  // the depot then keeps track of its music
  App->SetStepRate(300);
  int resumed = 0;
  TW_Help* help = OpenHelpOverGame(*game, [&] { ++resumed; });
  EXPECT_EQ(StepsPerSecond, 60) << "Help scrolls at the menus' pace";
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->Mode, TW_Help::OverGame);
  EXPECT_EQ(game->Visible, 0);
  EXPECT_EQ(Screen(), help);
  EXPECT_EQ(KeyFocus, help);
  EXPECT_EQ(SoundDepot->CurrentMusic, MusicMenu);
  Step(5);
  EXPECT_EQ(game->Dead, 0) << "the game screen stays alive under it";
  Press(VK_ESCAPE);
  Step(8);
  EXPECT_EQ(Screen(), game);
  EXPECT_EQ(HelpScreen, nullptr);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(StepsPerSecond, 300) << "the level's pace again";
  EXPECT_EQ(game->Visible, 1);
  EXPECT_EQ(KeyFocus, game);
  EXPECT_EQ(MouseFocus, game);
  EXPECT_EQ(SoundDepot->CurrentMusic, MusicInGame);
  EXPECT_EQ(Root->RequestedScreen, ScreenNone);
  Options.SoundEnabled = 0;
}

TEST_F(HelpTest, SmallScreenDrawsOnlyTheEntriesInView) {
  TW_Help* help = OpenHelp(640, 480);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->ColumnLeft, 70);
  // The controls fit the 480 rows whole; Nibbit's frame begins below them.
  EXPECT_EQ(help->LastVisible - help->FirstVisible + 1, 2);
  EXPECT_LE(help->Entries[0].Bottom, 479);
  EXPECT_EQ(help->Frames->RectCount, 2 * 11);
  Scroll(VK_DOWN);
  Scroll(VK_DOWN);
  // The Droplet (253 rows) at the top, the Diamond below it.
  EXPECT_EQ(help->FirstVisible, 2);
  EXPECT_EQ(help->LastVisible, 3);
  EXPECT_EQ(help->Frames->FirstRect, 2 * 11);
}

}  // namespace
