// The help screen on the null device with the shipped pictures: its page of
// seventeen entries and the three of the aids, scrolling entry by entry with the keys and the
// buttons, input ignored while a scroll runs, and Cancel back to where it came from (the main menu,
// or the hidden game screen with its focus and music).
#include <gtest/gtest.h>

#include "core/uScreenCodes.h"
#include "frame/FrameFixture.h"
#include "platform/KeyMap.h"
#include "render/uTexLabels.h"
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

TEST_F(HelpTest, PageOfSeventeenEntriesAndTheAidsFromTheMainMenu) {
  TW_Help* help = OpenHelp();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(HelpScreen, help);
  EXPECT_EQ(help->Mode, TW_Help::FromMenu);
  EXPECT_EQ(Root->CurrentGroup, TexGroupGame);
  EXPECT_EQ(KeyFocus, help);
  // The seventeen things of a level, then Rewind, Demo and the rating.
  ASSERT_EQ(help->EntryCount, 20);
  // Stacked without gaps, with the heights of their picture classes.
  const int32_t heights[20] = {174, 253, 238, 174, 174, 190, 190, 158, 158, 158,
                               158, 277, 147, 147, 277, 325, 174, 253, 190, 238};
  int32_t top = 0;
  for (int32_t i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(help->Entries[i].Top, top);
    EXPECT_EQ(help->Entries[i].Bottom, top + heights[i] - 1);
    EXPECT_EQ(help->Entries[i].PicX, 262 + 22);
    top += heights[i];
  }
  EXPECT_EQ(help->Entries[11].PicW, 213);
  EXPECT_EQ(help->Entries[11].PicH, 212);
  EXPECT_EQ(help->Frames->Rects.size(), 20u * 11u);
  const char* const aids[] = {"REWIND", "DEMO", "RATING"};
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(help->Entries[17 + i].TitleLabel->Text, aids[i]);
  // Entries 0 to 3 reach into 768 rows; only their frames are drawn.
  EXPECT_EQ(help->FirstVisible, 0);
  EXPECT_EQ(help->LastVisible, 3);
  EXPECT_EQ(help->Frames->RectCount, 4 * 11);
  EXPECT_EQ(help->Entries[4].TitleLabel->Visible, 0);
  EXPECT_EQ(help->Entries[3].TextLabel->Visible, 1);
  // Every picture names a slot the table loaded, all along its animation.
  for (int32_t age = 0; age < 1400; age += 7) {
    help->Age = age;
    for (int32_t i = 0; i < 20; ++i) {
      const int32_t slot = help->PictureTexture(i);
      if (slot >= 0) {
        EXPECT_NE(SlotTexture(slot), nullptr) << "entry " << i << " at age " << age;
      }
    }
  }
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
  Press(VK_DOWN);
  EXPECT_EQ(help->CurrentEntry, 1);
  EXPECT_EQ(help->Scrolling, 1);
  Step(8);
  EXPECT_NEAR(help->ScrollOffset, 174.0f / 2, 0.01);
  Step(9);
  EXPECT_EQ(help->Scrolling, 0);
  EXPECT_FLOAT_EQ(help->ScrollOffset, 174);
  EXPECT_EQ(help->FirstVisible, 1);

  const int32_t last = help->EntryCount - 1;
  for (int32_t i = 1; i < last; ++i) Scroll(VK_DOWN);
  EXPECT_EQ(help->CurrentEntry, last);
  EXPECT_FLOAT_EQ(help->ScrollOffset, help->Entries[last].Top);
  EXPECT_EQ(help->FirstVisible, last);
  EXPECT_EQ(help->LastVisible, last);
  // Down at the last entry: the button presses, the page stays.
  Press(VK_DOWN);
  EXPECT_EQ(help->NavButtons->Busy, 1);
  Step(17);
  EXPECT_EQ(help->CurrentEntry, last);
  EXPECT_FLOAT_EQ(help->ScrollOffset, help->Entries[last].Top);
  // The left-hand buttons scroll too (a click's command).
  help->NavButtons->SetButtonPressed(TButtonMaster_Help::LeftUp);
  Step(17);
  EXPECT_EQ(help->CurrentEntry, last - 1);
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
  // Entries 0 to 2 reach into 480 rows.
  EXPECT_EQ(help->LastVisible - help->FirstVisible + 1, 3);
  EXPECT_EQ(help->Frames->RectCount, 3 * 11);
  Scroll(VK_DOWN);
  Scroll(VK_DOWN);
  EXPECT_EQ(help->FirstVisible, 2);
  EXPECT_EQ(help->LastVisible, 4);
  EXPECT_EQ(help->Frames->FirstRect, 2 * 11);
}

}  // namespace
