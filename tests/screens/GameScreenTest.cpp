// The game screen on the null device: the score by skill, recording a
// result, its keys, the menu after a loss, the title, the level controls,
// a level that cannot be started and the in-game tune its level chooses.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "core/uScreenCodes.h"
#include "frame/FrameFixture.h"
#include "game/uGameObjects.h"
#include "game/uLevels.h"
#include "game/uMap.h"
#include "game/uMapWin.h"
#include "game/uProofs.h"
#include "platform/AudioFixtures.h"
#include "platform/KeyMap.h"
#include "render/uFonts.h"
#include "render/uITF.h"
#include "screens/uGameCards.h"
#include "screens/uW_Game.h"
#include "screens/uW_Help.h"
#include "screens/uW_Menu2.h"
#include "store/uCollections.h"
#include "store/uGameDat.h"
#include "store/uRating.h"
#include "store/uSound.h"

namespace {

class GameScreenTest : public FrameFixture {
 protected:
  // The game folder with the shipped collections and one player on the
  // tutorial, then the game screen on the player's current level.
  TW_Game* OpenLevel(uint8_t skill = 1, int32_t width = 1024, int32_t height = 768,
                     const std::string& collection = "Tutorial") {
    StartGame(width, height);
    // The per-step keyboard from the start: the test's keys or a playback.
    Keyboard->StateSource = [this](uint8_t state[256]) {
      if (Playback)
        Playback->Fill(Keyboard->StepNo, state);
      else
        std::memcpy(state, Held, 256);
    };
    std::filesystem::create_directory_symlink(std::filesystem::path(WD_GAME_DIR) / "Collections",
                                              Temp->Path() / "Collections");
    if (Keyboard) Keyboard->LogFileName = (Temp->Path() / "KeyArray.dat").string();
    AddPlayer("Tester", collection);
    GameDat.CurrentPlayer = 0;
    CurrentPlayerRec().Skill = skill;
    Open(ScreenGame);
    return Game();
  }
  TW_Game* Game() const { return dynamic_cast<TW_Game*>(Screen()); }
  // The per-step keyboard reads these (scan codes, 0x80 down), or the
  // playback when there is one.
  uint8_t Held[256] = {};
  TKeyPlayback* Playback = nullptr;
  void HoldScan(std::initializer_list<uint8_t> keys) {
    std::memset(Held, 0, sizeof Held);
    for (uint8_t k : keys) Held[k] = 0x80;
  }
  void KeyDown(uint16_t vk) { App->WindowProc(TMsg{WM_KEYDOWN, vk, 0}); }
  void KeyUp(uint16_t vk) { App->WindowProc(TMsg{WM_KEYUP, vk, 0}); }
  // Steps until the map has taken steps steps.
  void PlayTo(int64_t steps) {
    for (int guard = 0; Game() && Game()->MapSteps < steps && guard < 100000; ++guard) Step();
  }
  // The proof of the tutorial's first level, from the game folder.
  TLevelProof FirstProof() const {
    TProofs proofs;
    EXPECT_EQ(ReadCollectionProofs(std::string(WD_GAME_DIR) + "/Collections/Tutorial.cln", proofs),
              "");
    return proofs.Of(0) ? *proofs.Of(0) : TLevelProof{};
  }
  int32_t Labels(const std::string& text) const {
    int32_t n = 0;
    for (TBasic* c = Game()->First; c; c = c->Next)
      if (auto* l = dynamic_cast<TMapFadeLabel*>(c); l && l->Text == text) ++n;
    return n;
  }
};

TEST_F(GameScreenTest, EasySkillHalvesPointsAndCollectsLargeAwards) {
  TW_Game* game = OpenLevel(0);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->Map->Loaded);
  EXPECT_EQ(ScoreFactor, 0.5f);
  EXPECT_EQ(DamageFactor, 0.5f);
  // 1 point rounds to 0 (0.5 to even): nothing at all.
  game->AddScore(1);
  EXPECT_EQ(game->Score, 0);
  EXPECT_EQ(game->PendingPoints, 0);
  // 5 points (a Diamond) show at once.
  StepCounter = 16 * 100 + 3;
  game->AddScore(10);
  Step();
  EXPECT_EQ(game->Score, 5);
  EXPECT_EQ(Labels("+5"), 1);
  // Three enemies within 16 steps: one label with the sum, at the next
  // multiple of 16.
  for (int i = 0; i < 3; ++i) {
    game->AddScore(100);
    Step();
  }
  EXPECT_EQ(Labels("+50"), 0);
  EXPECT_EQ(Labels("+150"), 0);
  while (StepCounter % 16 != 1) Step();
  EXPECT_EQ(Labels("+150"), 1);
  EXPECT_EQ(Labels("+50"), 0);
  EXPECT_EQ(game->Score, 155);
}

TEST(GameResult, RecordsEachOutcomeAsTheTableSays) {
  struct TCase {
    const char* Name;
    int32_t Outcome, Score;
    uint8_t Status;  // of the current level before
    int32_t Best, Total, Current;
    // after; WantNextStatus is that of the level current afterwards
    uint8_t WantStatus;
    int32_t WantBest, WantTotal, WantCurrent;
    uint8_t WantNextStatus;
  };
  const TCase cases[] = {
      {"first win", OutcomeWon, 130, LevelCurrent, 0, 0, 0, LevelPassed, 130, 130, 1, LevelCurrent},
      {"better score", OutcomeWon, 150, LevelPassed, 100, 400, 0, LevelPassed, 150, 450, 1,
       LevelCurrent},
      {"lower score", OutcomeWon, 90, LevelPassed, 100, 400, 0, LevelPassed, 100, 400, 1,
       LevelCurrent},
      {"last level", OutcomeWon, 50, LevelCurrent, 0, 10, 2, LevelPassed, 50, 60, 2, LevelPassed},
      {"loss", OutcomeLost, 70, LevelCurrent, 0, 10, 0, LevelCurrent, 0, 10, 0, LevelCurrent},
      {"abandoned", OutcomeAbandoned, 70, LevelCurrent, 0, 10, 0, LevelCurrent, 0, 10, 0,
       LevelCurrent},
  };
  for (const TCase& c : cases) {
    TGameDat_PlayerRec p;
    p.Collection.LevelCount = 3;
    p.Collection.Levels.resize(3);
    p.CurrentLevel = c.Current;
    p.TotalScore = c.Total;
    p.GamesPlayed = 4;
    p.TotalTime = 1.0;
    auto& level = p.Collection.Levels[size_t(c.Current)];
    level.Status = c.Status;
    level.BestScore = c.Best;
    level.Attempts = 2;
    RecordResult(p, c.Outcome, c.Score, 0.25);
    EXPECT_EQ(level.Status, c.WantStatus) << c.Name;
    EXPECT_EQ(level.BestScore, c.WantBest) << c.Name;
    EXPECT_EQ(level.Attempts, 3) << c.Name;
    EXPECT_DOUBLE_EQ(level.Time, 0.25) << c.Name;
    EXPECT_EQ(p.TotalScore, c.WantTotal) << c.Name;
    EXPECT_EQ(p.GamesPlayed, 5) << c.Name;
    EXPECT_DOUBLE_EQ(p.TotalTime, 1.25) << c.Name;
    EXPECT_EQ(p.CurrentLevel, c.WantCurrent) << c.Name;
    EXPECT_EQ(p.Collection.Levels[size_t(c.WantCurrent)].Status, c.WantNextStatus) << c.Name;
  }
}

TEST(GameResult, AWinKeepsItsBestRatingAndAnAttemptGoingOnCountsOnce) {
  TGameDat_PlayerRec p;
  p.Collection.LevelCount = 3;
  p.Collection.Levels.resize(3);
  auto& level = p.Collection.Levels[0];
  // The first record of an attempt: a loss.
  RecordResult(p, OutcomeLost, 0, 0.5);
  // Rewound, it goes on to a win: its later time counts, no second
  // attempt, and the win's rating.
  RecordResult(p, OutcomeWon, 80, 0.25, {RatingGood, false});
  EXPECT_EQ(level.Attempts, 1);
  EXPECT_EQ(p.GamesPlayed, 1);
  EXPECT_DOUBLE_EQ(level.Time, 0.75);
  EXPECT_EQ(level.Status, LevelPassed);
  EXPECT_EQ(level.Rating, RatingGood);
  // Rewound to well before its loss, the attempt's time shrinks again,
  // never below nothing.
  p.CurrentLevel = 0;
  RecordResult(p, OutcomeAbandoned, 0, -2.0, {RatingNone, false});
  EXPECT_DOUBLE_EQ(level.Time, 0);
  EXPECT_DOUBLE_EQ(p.TotalTime, 0);
  // A worse win later leaves the best rating; losses never rate.
  p.CurrentLevel = 0;
  RecordResult(p, OutcomeWon, 10, 0.1, {RatingBad});
  EXPECT_EQ(level.Rating, RatingGood);
  p.CurrentLevel = 0;
  RecordResult(p, OutcomeLost, 10, 0.1, {RatingGreat});
  EXPECT_EQ(level.Rating, RatingGood);
  p.CurrentLevel = 0;
  RecordResult(p, OutcomeWon, 10, 0.1, {RatingGreat});
  EXPECT_EQ(level.Rating, RatingGreat);
}

// Counts and sums a store holds at their largest stop there instead of
// overflowing (the store's numbers are outside data).
TEST(GameResult, CountsAndScoresAtTheirLargestStayThere) {
  TGameDat_PlayerRec p;
  p.Collection.LevelCount = 2;
  p.Collection.Levels.resize(2);
  p.GamesPlayed = INT32_MAX;
  p.TotalScore = INT32_MAX - 5;
  auto& level = p.Collection.Levels[0];
  level.Status = LevelCurrent;
  level.Attempts = INT32_MAX;
  level.BestScore = -100;  // a hostile store's, beyond what a load would leave
  RecordResult(p, OutcomeWon, INT32_MAX, 0.5);
  EXPECT_EQ(p.GamesPlayed, INT32_MAX);
  EXPECT_EQ(level.Attempts, INT32_MAX);
  EXPECT_EQ(p.TotalScore, INT32_MAX);
  EXPECT_EQ(level.BestScore, INT32_MAX);
  EXPECT_EQ(level.Status, LevelPassed);
}

TEST(GameResult, ACollectionThatGainedLevelsIsPlayedOn) {
  TGameDat_PlayerRec p;
  p.Collection.LevelCount = 2;
  p.Collection.Levels.resize(2);
  p.Collection.Levels[0].Status = LevelPassed;
  p.Collection.Levels[1].Status = LevelCurrent;
  p.CurrentLevel = 1;
  EXPECT_TRUE(FitCollectionRecord(p, 5));
  EXPECT_EQ(p.Collection.LevelCount, 5);
  ASSERT_EQ(p.Collection.Levels.size(), 5u);
  EXPECT_EQ(p.Collection.Levels[4].Status, LevelUnknown);
  RecordResult(p, OutcomeWon, 10, 0);
  EXPECT_EQ(p.CurrentLevel, 2);
  EXPECT_EQ(p.Collection.Levels[2].Status, LevelCurrent);
  // A current level past the collection's end is brought back inside.
  p.CurrentLevel = 9;
  EXPECT_TRUE(FitCollectionRecord(p, 5));
  EXPECT_EQ(p.CurrentLevel, 4);
  EXPECT_FALSE(FitCollectionRecord(p, 5));
}

// A level's hint of two megabytes: the panel shows the lines that fit the
// display, ending in "...", and lays out no more glyphs than those.
TEST_F(GameScreenTest, AHintLongerThanTheDisplayShowsWhatFits) {
  TW_Game* game = OpenLevel();
  ASSERT_NE(game, nullptr);
  std::string hint;
  while (hint.size() < 2000000) hint += "Eat every diamond before the Exit opens. ";
  game->ShowTextPanel(hint, 100);
  ASSERT_NE(game->TextPanel, nullptr);
  auto* panel = dynamic_cast<TFadeTextPanel*>(game->TextPanel);
  ASSERT_NE(panel, nullptr);
  const std::string& shown = panel->Label->Text;
  EXPECT_LT(shown.size(), 5000u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  EXPECT_LE(WorldToPixels(panel->Outer->Height), Options.Height);
  EXPECT_GT(std::count(shown.begin(), shown.end(), '\n'), 3);
  // A short one is shown whole.
  game->ShowTextPanel("Eat the diamonds.", 100);
  EXPECT_EQ(dynamic_cast<TFadeTextPanel*>(game->TextPanel)->Label->Text, "Eat the diamonds.");
}

TEST_F(GameScreenTest, ExitToMenuRecordsAnAbandonedAttemptOnDisk) {
  TW_Game* game = OpenLevel();
  ASSERT_NE(game, nullptr);
  Step(5);
  game->MenuAction(TGameButtonMaster::ExitToMenu);
  EXPECT_EQ(Root->RequestedScreen, ScreenLevels);
  // Read back from the file.
  FreeStore();
  LoadStore();
  ASSERT_EQ(GameDat.Players.Count, 1);
  const TGameDat_PlayerRec& p = CurrentPlayerRec();
  EXPECT_EQ(p.GamesPlayed, 1);
  EXPECT_EQ(p.Collection.Levels[0].Attempts, 1);
  EXPECT_EQ(p.Collection.Levels[0].Status, LevelCurrent);
  EXPECT_EQ(p.CurrentLevel, 0);
}

TEST_F(GameScreenTest, KeysTable) {
  struct TCase {
    uint16_t Key;
    bool Pause, Menu;
    int32_t Sound, Speed, Zoom;  // level changes
  };
  const TCase cases[] = {
      {VK_PAUSE, true, false, 0, 0, 0},    {VK_P, true, false, 0, 0, 0},
      {VK_ESCAPE, true, true, 0, 0, 0},    {VK_PRIOR, false, false, 1, 0, 0},
      {VK_NEXT, false, false, -1, 0, 0},   {VK_HOME, false, false, 0, 1, 0},
      {VK_END, false, false, 0, -1, 0},    {VK_INSERT, false, false, 0, 0, 0},
      {VK_DELETE, false, false, 0, 0, -1}, {VK_F2, false, false, 0, 0, 0},
      {VK_N, false, false, 0, 0, 0},
  };
  TW_Game* game = OpenLevel();
  ASSERT_NE(game, nullptr);
  for (const TCase& c : cases) {
    game = Game();
    ASSERT_NE(game, nullptr);
    const int32_t sound = game->SoundControl->Level, speed = game->SpeedControl->Level,
                  zoom = game->ZoomControl->Level;
    EXPECT_TRUE(game->KeyEvent(c.Key)) << c.Key;
    EXPECT_EQ(game->PauseOverlay != nullptr, c.Pause) << c.Key;
    EXPECT_EQ(game->MapFrozen, c.Pause ? 1 : 0) << c.Key;
    EXPECT_EQ(game->Menu != nullptr, c.Menu) << c.Key;
    EXPECT_EQ(game->SoundControl->Level, sound + c.Sound) << c.Key;
    EXPECT_EQ(game->SpeedControl->Level, speed + c.Speed) << c.Key;
    // Zoom starts at its top (8): Insert is ignored there, still handled.
    EXPECT_EQ(game->ZoomControl->Level, zoom + c.Zoom) << c.Key;
    if (c.Pause) {
      EXPECT_NE(KeyFocus, game);
      Open(ScreenGame);  // a fresh screen for the next key
    }
  }
  game = Game();
  ASSERT_NE(game, nullptr);
  // F1: the map stands still under Help, the hidden screen stays; Help's
  // Cancel gives it back running, with its focus.
  EXPECT_TRUE(game->KeyEvent(VK_F1));
  EXPECT_EQ(game->MapFrozen, 1);
  EXPECT_EQ(game->Visible, 0);
  ASSERT_NE(HelpScreen, nullptr);
  EXPECT_EQ(Screen(), HelpScreen);
  HelpScreen->Close();
  Step();
  EXPECT_EQ(HelpScreen, nullptr);
  EXPECT_EQ(Game(), game);
  EXPECT_EQ(game->MapFrozen, 0);
  EXPECT_EQ(game->Visible, 1);
  EXPECT_EQ(KeyFocus, game);
  EXPECT_EQ(StepsPerSecond, StepsPerSecondOfLevel(game->SpeedControl->Level));
  // Keys nobody names are not handled (they fall to the frame).
  EXPECT_FALSE(game->KeyEvent(VK_X));
  // During the end countdown pause and menu are ignored.
  game->EndGame(OutcomeWon);
  EXPECT_TRUE(game->KeyEvent(VK_P));
  EXPECT_TRUE(game->KeyEvent(VK_ESCAPE));
  EXPECT_EQ(game->PauseOverlay, nullptr);
  EXPECT_EQ(game->Menu, nullptr);
  // And so is Help: the screen may be freed under it.
  EXPECT_TRUE(game->KeyEvent(VK_F1));
  EXPECT_EQ(HelpScreen, nullptr);
  EXPECT_EQ(game->Visible, 1);
}

TEST_F(GameScreenTest, AfterALossTheReducedMenuIgnoresEscapeOnRestart) {
  TW_Game* game = OpenLevel();
  ASSERT_NE(game, nullptr);
  Step(3);
  game->EndGame(OutcomeLost);
  Step(EndCountdownSteps);
  ASSERT_NE(game->Menu, nullptr);
  EXPECT_EQ(game->GameOver, 0);
  EXPECT_EQ(game->MapFrozen, 1);
  TGameButtonMaster* b = game->Menu->Buttons;
  EXPECT_EQ(KeyFocus, b);
  EXPECT_EQ(b->Selected, TGameButtonMaster::Restart);
  // "Continue"'s place holds "Rewind" after a loss; Escape never presses it.
  EXPECT_EQ(b->Buttons[TGameButtonMaster::Rewind].State, bsNormal);
  ASSERT_NE(b->Buttons[TGameButtonMaster::Rewind].Caption, nullptr);
  EXPECT_EQ(b->Buttons[TGameButtonMaster::Rewind].Caption->Text, "Rewind");
  EXPECT_EQ(b->Buttons[TGameButtonMaster::Objectives].State, bsDisabled);
  EXPECT_EQ(CurrentPlayerRec().Collection.Levels[0].Attempts, 1);
  Press(VK_ESCAPE);
  EXPECT_EQ(b->Busy, 0);
  Step(10);
  EXPECT_EQ(Game(), game);
  // With "Exit to menu" selected Escape presses it; the loss stays the one
  // attempt recorded.
  b->SetButtonActive(TGameButtonMaster::ExitToMenu);
  Press(VK_ESCAPE);
  EXPECT_EQ(b->Busy, 1);
  Step(8);
  EXPECT_EQ(Root->RequestedScreen, ScreenLevels);
  EXPECT_EQ(CurrentPlayerRec().Collection.Levels[0].Attempts, 1);
  EXPECT_EQ(CurrentPlayerRec().GamesPlayed, 1);
}

TEST_F(GameScreenTest, TheFullMenuContinuesAndRestartBuildsAFreshScreen) {
  TW_Game* game = OpenLevel();
  ASSERT_NE(game, nullptr);
  Press(VK_ESCAPE);
  ASSERT_NE(game->Menu, nullptr);
  TGameButtonMaster* b = game->Menu->Buttons;
  // "Continue" is preselected: Escape then Enter goes back to the level,
  // and so does Escape twice. The overlay fades out and takes the menu with
  // it; the attempt goes on, nothing recorded.
  EXPECT_EQ(b->Selected, TGameButtonMaster::Continue);
  EXPECT_EQ(b->Buttons[TGameButtonMaster::Continue].State, bsActive);
  EXPECT_EQ(b->Buttons[TGameButtonMaster::Restart].State, bsNormal);
  for (const uint16_t second : {VK_RETURN, VK_ESCAPE}) {
    SCOPED_TRACE(second);
    if (!game->Menu) Press(VK_ESCAPE);
    ASSERT_NE(game->Menu, nullptr);
    Press(second);
    Step(8 + 13);
    EXPECT_EQ(game->Menu, nullptr);
    EXPECT_EQ(game->PauseOverlay, nullptr);
    EXPECT_EQ(game->MapFrozen, 0);
    EXPECT_EQ(KeyFocus, game);
    EXPECT_EQ(Game(), game);
    EXPECT_EQ(CurrentPlayerRec().Collection.Levels[0].Attempts, 0);
  }
  Press(VK_ESCAPE);
  game->Menu->Buttons->SetButtonPressed(TGameButtonMaster::Restart);
  Step(8);
  EXPECT_EQ(Root->RequestedScreen, ScreenGame);
  Step(2);
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->LevelIndex, 0);
  EXPECT_EQ(CurrentPlayerRec().Collection.Levels[0].Attempts, 1);
}

// [SECTION] Rewind, Demo and the rating

TEST_F(GameScreenTest, HeldBackspaceRunsTheAttemptBackAndPlayGoesOnFromThere) {
  TW_Game* game = OpenLevel();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(StepsPerSecond, 56) << "speed level 4";
  auto Nibbit = [] { return std::make_pair(MapPlayer->x0, MapPlayer->y0); };
  const auto start = Nibbit();
  // The grid after every step of a walk to the right (its first step was
  // taken as the screen opened).
  HoldScan({DIK_RIGHT});
  std::vector<std::string> grids(size_t(game->MapSteps), "");
  grids.push_back(MapToText());
  while (game->MapSteps < 60) {
    Step();
    grids.push_back(MapToText());
  }
  ASSERT_EQ(grids.size(), 61u);
  ASSERT_EQ(game->MapSteps, 60);
  ASSERT_NE(grids[60], grids[0]);

  KeyDown(VK_BACK);
  EXPECT_TRUE(game->Rewinding);
  EXPECT_FALSE(game->RewindLatched);
  EXPECT_EQ(game->MapFrozen, 1);
  ASSERT_NE(game->RewindLabel, nullptr);
  EXPECT_NE(game->RewindLabel->Label->Text.find("REWIND"), std::string::npos);
  // Pause, the menu and Help wait for the rewind's end.
  for (uint16_t key : {VK_P, VK_ESCAPE, VK_F1}) EXPECT_TRUE(game->KeyEvent(key));
  EXPECT_EQ(game->PauseOverlay, nullptr);
  EXPECT_EQ(game->Menu, nullptr);
  EXPECT_EQ(HelpScreen, nullptr);
  // Three steps back a step of the level's pace, replayed once a drawing.
  Step(10);
  EXPECT_EQ(game->RewindTarget, 30);
  EXPECT_EQ(game->MapSteps, 60);
  game->Render();
  EXPECT_EQ(game->MapSteps, 30);
  EXPECT_EQ(MapToText(), grids[30]);
  EXPECT_TRUE(game->RewindUsed);
  // The key log holds the kept timeline only.
  EXPECT_EQ(Keyboard->StepNo, 31);
  for (int32_t i = 0; i < Keyboard->LogCount; ++i) EXPECT_LE(KeyLog[i].Step, 30);
  // The clock shows the moment reached.
  EXPECT_EQ(game->TimeLabel->Text, "00:00:00");
  Step(5);
  game->Render();
  EXPECT_EQ(MapToText(), grids[15]);

  // Let go: play goes on from there, and the same keys give the same walk.
  KeyUp(VK_BACK);
  Step();
  EXPECT_FALSE(game->Rewinding);
  EXPECT_EQ(game->MapFrozen, 0);
  EXPECT_EQ(game->RewindLabel, nullptr);
  EXPECT_EQ(game->MapSteps, 15);
  EXPECT_EQ(game->StepClock.size(), 16u);
  PlayTo(60);
  EXPECT_EQ(MapToText(), grids[60]);
  // Down to the first step if held long enough, no further.
  KeyDown(VK_BACK);
  Step(40);
  game->Render();
  EXPECT_EQ(game->MapSteps, 0);
  EXPECT_EQ(Keyboard->LogCount, 0);
  EXPECT_EQ(Nibbit(), start) << "where he started";
  KeyUp(VK_BACK);
  Step();
  EXPECT_FALSE(game->Rewinding);
}

TEST_F(GameScreenTest, RewindRunsThreeTimesThePaceAndAtLeastASecondOfPlayASecond) {
  const struct {
    int32_t Speed;
    int32_t Steps;  // of a step back, over 14 steps of the level's pace
  } cases[] = {{1, 56}, {2, 42}, {4, 42}, {8, 42}};
  for (const auto& c : cases) {
    SCOPED_TRACE("speed level " + std::to_string(c.Speed));
    TW_Game* game = OpenLevel();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->SpeedControl->SetLevel(c.Speed));
    PlayTo(100);
    KeyDown(VK_BACK);
    Step(14);
    // 14 steps are a second at speed level 1: 56 steps back, the steps of a
    // second at the default pace; elsewhere three times the steps.
    EXPECT_EQ(game->RewindTarget, 100 - c.Steps);
    KeyUp(VK_BACK);
    TearDown();
  }
}

TEST(LevelCard, ItsChoicesAndWhatIsPreselected) {
  using A = TCardAction;
  const struct {
    const char* Name;
    bool HasNext;
    const char* NextCollection;
    const char* First;
    A FirstAction;
    bool FirstEnabled;
    int32_t Preselected;
  } cases[] = {
      {"a level follows", true, "", "Next level", A::NextLevel, true, 0},
      {"a level follows, another collection too", true, "Main", "Next level", A::NextLevel, true,
       0},
      {"the last level, another collection", false, "Main", "Play Main", A::NextCollection, true,
       0},
      {"the last level, no other collection", false, "", "Next level", A::NextLevel, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TCardChoices choices = LevelCardChoices(c.HasNext, c.NextCollection);
    ASSERT_EQ(choices.Rows.size(), 3u);
    EXPECT_EQ(choices.Rows[0].Caption, c.First);
    EXPECT_EQ(choices.Rows[0].Action, c.FirstAction);
    EXPECT_EQ(choices.Rows[0].Enabled, c.FirstEnabled);
    EXPECT_EQ(choices.Rows[1].Action, A::PlayAgain);
    EXPECT_EQ(choices.Rows[1].Caption, "Play again");
    EXPECT_EQ(choices.Rows[2].Action, A::LevelSelection);
    EXPECT_EQ(choices.Preselected, c.Preselected);
  }
}

TEST(LevelCard, ItsLinesShowWhatIsKnown) {
  TLevelCardFacts f;
  f.Level = "002 : Rain Check";
  f.Score = 130;
  f.Skill = "Normal (x1,0)";
  f.Elapsed = 65.0 / 86400;
  f.BestScore = 130;
  f.NewBest = true;
  std::string captions, values;
  TLevelCard::Lines(f, captions, values);
  EXPECT_EQ(captions, "Score\nTime\nBest");
  EXPECT_EQ(values, "0000130   Normal (x1,0)\n00:01:05\n0000130   a new best!");
  EXPECT_EQ(TLevelCard::TitleOf(f), "LEVEL COMPLETE");
  // A rating once the level has one; the finished collection celebrated.
  f.Rating = 3;
  f.NewBest = false;
  f.Finished = true;
  f.Collection = "Tutorial";
  f.Passed = 12;
  f.LevelCount = 13;
  f.TotalScore = 4321;
  TLevelCard::Lines(f, captions, values);
  EXPECT_EQ(captions, "Score\nTime\nBest\nRating\nTutorial");
  EXPECT_EQ(values, "0000130   Normal (x1,0)\n00:01:05\n0000130\ngood\n12 of 13 passed, 00004321");
  EXPECT_EQ(TLevelCard::TitleOf(f), "TUTORIAL FINISHED!");
  // A level played on its own: no best score to show.
  TLevelCardFacts alone;
  alone.Records = false;
  TLevelCard::Lines(alone, captions, values);
  EXPECT_EQ(captions, "Score\nTime");
}

TEST_F(GameScreenTest, TheCardsCaptionsFitTheirButtonsAtEverySize) {
  for (const auto& [w, h] : {std::pair{800, 600}, {1024, 768}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    StartGame(w, h);
    Open(ScreenMainMenu);
    TLevelCardButtons b(0, 0, LevelCardChoices(false, "A collection of a long name"));
    EXPECT_EQ(b.Buttons[1].Caption->Text, "Play again");
    EXPECT_EQ(b.Buttons[2].Caption->Text, "Exit to menu") << "whole";
    const std::string first = b.Buttons[0].Caption->Text;
    EXPECT_EQ(first, std::string("Play A collection of a long name").substr(0, first.size()));
    EXPECT_LT(first.size(), 32u) << "cut to the button";
    for (int32_t i = 0; i < 3; ++i)
      EXPECT_LE(WorldToPixels(b.Buttons[i].Caption->Width), 227 - 44) << i;
    TearDown();
  }
}

TEST_F(GameScreenTest, AfterALossTheMenusRewindRunsUntilAKeyAndTheAttemptGoesOn) {
  TW_Game* game = OpenLevel();
  ASSERT_NE(game, nullptr);
  HoldScan({DIK_RIGHT});
  PlayTo(40);
  HoldScan({});
  game->EndGame(OutcomeLost);
  Step(EndCountdownSteps);
  ASSERT_NE(game->Menu, nullptr);
  EXPECT_EQ(CurrentPlayerRec().Collection.Levels[0].Attempts, 1) << "the loss is recorded";
  const int64_t lost = game->MapSteps;
  TGameButtonMaster* b = game->Menu->Buttons;
  b->SetButtonPressed(TGameButtonMaster::Rewind);
  Step(8);
  EXPECT_TRUE(game->Rewinding);
  EXPECT_TRUE(game->RewindLatched);
  EXPECT_EQ(game->Menu, nullptr);
  EXPECT_EQ(game->PauseOverlay, nullptr);
  EXPECT_EQ(KeyFocus, game);
  Step(2);  // the menu and the pause are gone
  Step(30);
  game->Render();
  EXPECT_LT(game->MapSteps, lost);
  // The rules know no loss: the attempt lives again.
  EXPECT_EQ(game->GameOver, 0);
  const int64_t reached = game->MapSteps;
  // Any key plays on from the moment reached.
  Press(VK_RIGHT);
  EXPECT_FALSE(game->Rewinding);
  EXPECT_EQ(game->MapFrozen, 0);
  EXPECT_EQ(game->MapSteps, reached);
  Step(5);
  EXPECT_EQ(game->MapSteps, reached + 5);
  // Its end adds to the recorded attempt: no second one, rated as aided.
  game->EndStep = 0;
  game->EndGame(OutcomeWon);
  Step(EndCountdownSteps + 2);
  const TGameDat_PlayerRec& p = CurrentPlayerRec();
  EXPECT_EQ(p.Collection.Levels[0].Attempts, 1);
  EXPECT_EQ(p.GamesPlayed, 1);
  EXPECT_EQ(p.Collection.Levels[0].Status, LevelPassed);
  EXPECT_EQ(p.Collection.Levels[0].Rating, RatingBad);
}

TEST_F(GameScreenTest, AfterARealLossEvenARewindOfNoStepKeepsTheLossAndItsMenu) {
  // A stand-alone level: two Jawz in a small room, Nibbit walks into them.
  StartGame();
  TLevelEntry jaws;
  ASSERT_EQ(ParseLevelSource("size 10 x 5\ndiamonds 1\nmap\n0000000000\n0@     J 0\n"
                             "0      $X0\n0  J     0\n0000000000\nend\n",
                             jaws),
            "");
  std::filesystem::create_directories(Temp->Path() / "Levels");
  const auto bytes = EncodeLevelRecord(jaws.Level, jaws.Cells);
  std::ofstream(Temp->Path() / "Levels" / "Jaws.lev", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::ofstream(Temp->Path() / "Levels" / "Last.txt")
      << (Temp->Path() / "Levels" / "Jaws.lev").string() << "\r\n";
  Options.SeparateLevel = 1;
  Keyboard->StateSource = [this](uint8_t state[256]) { std::memcpy(state, Held, 256); };
  Open(ScreenGame);
  TW_Game* game = Game();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->Map->Loaded);
  HoldScan({DIK_RIGHT});
  for (int i = 0; i < 600 && !game->Menu; ++i) Step();
  HoldScan({});
  ASSERT_NE(game->Menu, nullptr) << "lost";
  const int64_t lost = game->MapSteps;
  // Backspace pressed and let go at once in the menu: the attempt is as
  // lost as before, and its menu comes back.
  KeyDown(VK_BACK);
  EXPECT_TRUE(game->Rewinding);
  EXPECT_EQ(game->Menu, nullptr);
  KeyUp(VK_BACK);
  Step();
  EXPECT_FALSE(game->Rewinding);
  EXPECT_EQ(game->GameOver, 1);
  Step(3);
  ASSERT_NE(game->Menu, nullptr);
  EXPECT_EQ(game->MapSteps, lost);
  // Held a while, it goes back to before the loss: Nibbit lives again.
  KeyDown(VK_BACK);
  Step(60);
  game->Render();
  KeyUp(VK_BACK);
  Step();
  EXPECT_EQ(game->GameOver, 0);
  EXPECT_GT(game->Map->Player()->Health, 0);
  EXPECT_EQ(game->Menu, nullptr);
  EXPECT_EQ(game->Heart->Visible, 1);
}

TEST_F(GameScreenTest, RewindIsRefusedAfterAWinInADemoAndPastAFullLog) {
  TW_Game* game = OpenLevel();
  ASSERT_NE(game, nullptr);
  PlayTo(20);
  Keyboard->FirstUnloggedStep = 10;
  EXPECT_FALSE(game->CanRewind()) << "the log lost changes";
  EXPECT_TRUE(game->KeyEvent(VK_BACK));
  EXPECT_FALSE(game->Rewinding);
  Keyboard->FirstUnloggedStep = 0;
  EXPECT_TRUE(game->CanRewind());
  game->EndGame(OutcomeWon);
  EXPECT_FALSE(game->CanRewind()) << "a win stands";
  EXPECT_TRUE(game->KeyEvent(VK_BACK));
  EXPECT_FALSE(game->Rewinding);
}

TEST_F(GameScreenTest, AWinIsRatedAgainstTheProof) {
  const TLevelProof proof = FirstProof();
  ASSERT_TRUE(proof.Proven());
  // The proof played as it is, or after a wait at the start; a Demo
  // watched before makes the win aided.
  const struct {
    const char* Name;
    int32_t Wait;
    bool Watched;
    uint8_t Rating;
  } cases[] = {
      {"as fast as the proof", 0, false, RatingGreat},
      {"within half as long again", proof.WinStep / 3, false, RatingGood},
      {"slower", proof.WinStep * 2 / 3, false, RatingNorm},
      {"after its Demo", 0, true, RatingBad},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TKeyChange> keys = proof.Changes;
    for (TKeyChange& k : keys) k.Step += c.Wait;
    TKeyPlayback playback(keys);
    Playback = &playback;
    TW_Game* game = OpenLevel();
    ASSERT_NE(game, nullptr);
    if (c.Watched) {
      ASSERT_TRUE(MarkDemoWatched("Tester", "Tutorial.cln", 0));
    }
    EXPECT_EQ(game->ProofSteps, proof.WinStep);
    PlayTo(proof.WinStep + c.Wait);
    ASSERT_EQ(Game(), game);
    EXPECT_EQ(game->EndStep, proof.WinStep + c.Wait);
    // The win's end records it; the card shows the rating.
    Step(EndCountdownSteps + 2);
    ASSERT_EQ(Game(), game);
    ASSERT_NE(game->Card, nullptr);
    const TGameDat_LevelRec& level = CurrentPlayerRec().Collection.Levels[0];
    EXPECT_EQ(level.Status, LevelPassed);
    EXPECT_EQ(level.Rating, c.Rating);
    EXPECT_EQ(game->LevelCardFacts().Rating, c.Rating);
    TearDown();
    Playback = nullptr;
  }
}

TEST_F(GameScreenTest, ADemoPlaysTheProofAndRecordsNothing) {
  TW_Game* game = OpenLevel();
  ASSERT_NE(game, nullptr);
  const TLevelProof proof = FirstProof();
  // An attempt first: its key log must outlast the demo.
  HoldScan({DIK_RIGHT});
  PlayTo(25);
  HoldScan({});
  game->MenuAction(TGameButtonMaster::ExitToMenu);
  Step(2);
  const std::vector<TKeyChange> log(KeyLog, KeyLog + Keyboard->LogCount);
  ASSERT_FALSE(log.empty());
  const std::string storePath = ResolvePath(GameDatPath());
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string store = read(storePath);
  const TGameDat_PlayerRec before = CurrentPlayerRec();
  const float speed = GameDat.Speed;

  RequestDemo();
  Open(ScreenGame);
  game = Game();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->Demo);
  EXPECT_FALSE(game->Records);
  ASSERT_NE(game->DemoLabel, nullptr);
  EXPECT_EQ(game->DemoLabel->Label->Text.rfind("DEMO", 0), 0u);
  EXPECT_TRUE(DemoWatched("Tester", "Tutorial.cln", 0));
  // The real keys do not steer it; Backspace does not rewind it; the pace
  // may change.
  HoldScan({DIK_LEFT});
  EXPECT_TRUE(game->KeyEvent(VK_BACK));
  EXPECT_FALSE(game->Rewinding);
  EXPECT_TRUE(game->KeyEvent(VK_HOME));
  EXPECT_NE(GameDat.Speed, speed);
  PlayTo(proof.WinStep);
  EXPECT_EQ(game->GameOver, 1);
  EXPECT_EQ(game->Outcome, OutcomeWon);
  EXPECT_EQ(game->EndStep, proof.WinStep);
  // The end of the solution returns to the level selection.
  Step(EndCountdownSteps + 2);
  EXPECT_EQ(Game(), nullptr);
  EXPECT_NE(dynamic_cast<TW_Menu2*>(Screen()), nullptr);
  // Nothing recorded: no attempt, time or score, the key log as it was,
  // the player's speed back.
  EXPECT_EQ(read(storePath), store);
  EXPECT_EQ(CurrentPlayerRec().GamesPlayed, before.GamesPlayed);
  EXPECT_EQ(CurrentPlayerRec().Collection.Levels[0].Attempts, before.Collection.Levels[0].Attempts);
  EXPECT_EQ(CurrentPlayerRec().Collection.Levels[0].Status, LevelCurrent);
  EXPECT_DOUBLE_EQ(CurrentPlayerRec().TotalTime, before.TotalTime);
  EXPECT_FLOAT_EQ(GameDat.Speed, speed);
  EXPECT_FALSE(Keyboard->LogPaused);
  ASSERT_EQ(Keyboard->LogCount, int32_t(log.size()));
  EXPECT_EQ(std::memcmp(KeyLog, log.data(), log.size() * sizeof(TKeyChange)), 0);
  // Escape ends a demo at once.
  RequestDemo();
  Open(ScreenGame);
  ASSERT_NE(Game(), nullptr);
  Step(20);
  Press(VK_ESCAPE);
  EXPECT_EQ(Root->RequestedScreen, ScreenLevels);
}

TEST_F(GameScreenTest, AWinShowsTheCardWhoseChoicesLeadOn) {
  TW_Game* game = OpenLevel();
  ASSERT_NE(game, nullptr);
  auto win = [&] {
    TW_Game* g = Game();
    Step(3);
    g->EndGame(OutcomeWon);
    Step(EndCountdownSteps);
    return g;
  };
  // Won: the card over the frozen level, "Next level" preselected.
  game = win();
  ASSERT_NE(game->Card, nullptr);
  EXPECT_EQ(game->MapFrozen, 1);
  TLevelCardButtons* b = game->Card->Buttons;
  EXPECT_EQ(KeyFocus, b);
  EXPECT_EQ(MouseFocus, b);
  EXPECT_EQ(b->Selected, 0);
  EXPECT_EQ(game->Card->Title->Text, "LEVEL COMPLETE");
  EXPECT_EQ(game->Card->LevelLabel->Text.substr(0, 6), "001 : ");
  EXPECT_EQ(CurrentPlayerRec().Collection.Levels[0].Status, LevelPassed);
  // Enter: the next level.
  Press(VK_RETURN);
  Step(8);
  EXPECT_EQ(Root->RequestedScreen, ScreenGame);
  Step(2);
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->LevelIndex, 1);
  // Won again: Down, Enter plays it again.
  game = win();
  ASSERT_NE(game->Card, nullptr);
  Press(VK_DOWN);
  Press(VK_RETURN);
  Step(10);
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->LevelIndex, 1);
  EXPECT_EQ(CurrentPlayerRec().Collection.Levels[2].Status, LevelCurrent) << "still opened";
  // Escape: the level selection, the next level offered there.
  game = win();
  ASSERT_NE(game->Card, nullptr);
  Press(VK_ESCAPE);
  Step(8);
  EXPECT_EQ(Root->RequestedScreen, ScreenLevels);
  EXPECT_EQ(CurrentPlayerRec().CurrentLevel, 2);
  EXPECT_EQ(CurrentPlayerRec().Collection.Levels[1].Attempts, 2);
}

TEST_F(GameScreenTest, AFinishedCollectionIsCelebratedOnceAndLeadsToAnother) {
  StartGame();
  // The shipped collections and one of a single level.
  const std::filesystem::path folder = Temp->Path() / "Collections";
  std::filesystem::create_directory(folder);
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(WD_GAME_DIR) / "Collections"))
    std::filesystem::create_symlink(e.path(), folder / e.path().filename());
  TLevelEntry level;
  ASSERT_EQ(ParseLevelSource("name \"Only\"\nsize 4 x 1\nmap\n@$ X\nend\n", level), "");
  const std::vector<uint8_t> bytes = EncodeCollection({level});
  std::ofstream(folder / "Solo.cln", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  ASSERT_TRUE(AddPlayer("Tester", "Solo"));
  GameDat.CurrentPlayer = 0;
  CurrentPlayerRec().Skill = 1;
  Open(ScreenGame);
  ASSERT_NE(Game(), nullptr);
  Step(3);
  Game()->EndGame(OutcomeWon);
  Step(EndCountdownSteps);
  TLevelCard* card = Game()->Card;
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Title->Text, "SOLO FINISHED!");
  EXPECT_EQ(card->Diamonds.size(), 7u);
  // The tutorial, first in the list and not finished, is offered.
  ASSERT_EQ(card->Choices.Rows[0].Action, TCardAction::NextCollection);
  EXPECT_EQ(card->Choices.Rows[0].Caption, "Play Tutorial");
  EXPECT_EQ(card->Buttons->Selected, 0);
  // Played again and won again: no second celebration.
  Press(VK_DOWN);
  Press(VK_RETURN);
  Step(10);
  ASSERT_NE(Game(), nullptr);
  Step(3);
  Game()->EndGame(OutcomeWon);
  Step(EndCountdownSteps);
  card = Game()->Card;
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Title->Text, "LEVEL COMPLETE");
  EXPECT_TRUE(card->Diamonds.empty());
  EXPECT_EQ(card->Choices.Rows[0].Caption, "Play Tutorial");
  // Enter: on with the tutorial, the same player; the collection he
  // leaves keeps his record.
  Press(VK_RETURN);
  Step(8);
  EXPECT_EQ(Root->RequestedScreen, ScreenLevels);
  EXPECT_EQ(GameDat.Players.Count, 1);
  EXPECT_EQ(CurrentCollection().FileName.Get(), "Tutorial.cln");
  EXPECT_EQ(CurrentPlayerRec().CurrentLevel, 0);
  EXPECT_EQ(CurrentCollection().Levels[0].Status, LevelCurrent);
  EXPECT_TRUE(CollectionProgress("Solo").Finished);
  EXPECT_EQ(CollectionProgress("Solo").Passed, 1);
  // After a restart both are there.
  FreeStore();
  ResetStore();
  ResetCollectionRecords();
  LoadStore();
  EXPECT_EQ(CurrentCollection().FileName.Get(), "Tutorial.cln");
  EXPECT_TRUE(CollectionProgress("Solo").Finished);
}

TEST_F(GameScreenTest, ALossShowsItsTextOnAPanelAboveTheMenu) {
  TW_Game* game = OpenLevel();
  ASSERT_NE(game, nullptr);
  Step(3);
  game->EndGame(OutcomeLost);
  Step(EndCountdownSteps);
  ASSERT_NE(game->Menu, nullptr);
  TFailedPanel* panel = nullptr;
  for (TBasic* c = game->First; c; c = c->Next)
    if (auto* p = dynamic_cast<TFailedPanel*>(c)) panel = p;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Label->Text, "You failed this level");
  // Above the menu picture (world y grows upwards), inside the display.
  EXPECT_GE(panel->Inner->Top() - panel->Inner->Height, PixelTopY(game->Menu->Image->PixelY));
  EXPECT_LE(panel->Inner->Top(), PixelTopY(0));
}

TEST_F(GameScreenTest, TheFirstLessonShowsTheControlsUntilNibbitCrawlsOn) {
  TW_Game* game = OpenLevel();
  ASSERT_NE(game, nullptr);
  auto controls = [&]() -> TControlsCard* {
    for (TBasic* c = Game()->First; c; c = c->Next)
      if (auto* card = dynamic_cast<TControlsCard*>(c)) return card;
    return nullptr;
  };
  TControlsCard* card = controls();
  ASSERT_NE(card, nullptr);
  EXPECT_NE(card->Keys->Text.find("Space + arrow"), std::string::npos);
  EXPECT_NE(card->Actions->Text.find("lick"), std::string::npos);
  EXPECT_NE(card->Keys->Text.find("Escape"), std::string::npos);
  // Above the panel band, inside the display.
  EXPECT_GE(card->Inner->Top() - card->Inner->Height, PixelTopY(768 - GamePanelBand));
  EXPECT_LE(card->Inner->Top(), PixelTopY(0));
  // It stays while Nibbit stands, and goes after a few cells of crawling.
  Step(200);
  EXPECT_EQ(controls(), card);
  for (int32_t moves = 0; moves < TControlsCard::CellsToGo && controls(); ++moves) {
    MapPlayer->x0 += 1;
    Step();
  }
  Step(TControlsCard::FadeSteps + 2);
  EXPECT_EQ(controls(), nullptr);
  // Only on the first lesson.
  EXPECT_TRUE(IsFirstLesson("Tutorial.cln", 0));
  EXPECT_TRUE(IsFirstLesson("tutorial.cln", 0));
  EXPECT_FALSE(IsFirstLesson("Tutorial.cln", 1));
  EXPECT_FALSE(IsFirstLesson("Main.cln", 0));
}

TEST_F(GameScreenTest, NoTitleBelow800Pixels) {
  for (int32_t w : {640, 799, 800, 1024}) {
    TW_Game* game = OpenLevel(1, w, w * 3 / 4);
    ASSERT_NE(game, nullptr) << w;
    EXPECT_EQ(game->TitleLabel != nullptr, w >= 800) << w;
    if (game->TitleLabel) {
      EXPECT_EQ(game->TitleLabel->Text.substr(0, 6), "001 : ");
      // Between the two panels.
      const int32_t strip = w - game->PanelLeft->PicWidth - game->PanelRight->PicWidth;
      EXPECT_LE(WorldToPixels(game->TitleLabel->Width * game->TitleLabel->ScaleX), strip);
    }
    TearDown();
  }
}

TEST_F(GameScreenTest, LevelControlsClicksAndLimits) {
  TW_Game* game = OpenLevel();
  ASSERT_NE(game, nullptr);
  TVolumeControl* music = game->MusicControl;
  const float left = music->Sprite->Left(), top = music->Sprite->Top();
  const float w = music->Sprite->Width, h = music->Sprite->Height;
  const float y = top - h / 2;
  music->Click(y, left + w * 1.5f / 8);  // the second eighth
  EXPECT_EQ(music->Level, 2);
  EXPECT_FLOAT_EQ(GameDat.MusicVolume, 0.25f);
  music->Click(y, left + w * 1.001f);  // past the right edge: ignored
  EXPECT_EQ(music->Level, 2);
  music->Click(y, left + w * 0.999f);  // the last eighth: the top level
  EXPECT_EQ(music->Level, 8);
  music->Click(y, left + w / 16);  // the first eighth silences
  EXPECT_EQ(music->Level, 0);
  music->Click(top + h, left + w / 2);  // above the sprite
  EXPECT_EQ(music->Level, 0);
  EXPECT_FALSE(music->SetLevel(9));
  EXPECT_FALSE(music->SetLevel(-1));
  // Zoom and speed start at 1; the mouse never gives 0.
  TVolumeControl* zoom = game->ZoomControl;
  EXPECT_FALSE(zoom->SetLevel(0));
  zoom->Click(zoom->Sprite->Top() - h / 2, zoom->Sprite->Left() + w / 16);
  EXPECT_EQ(zoom->Level, 1);
  // Zoom level 1 is raised to the cell size at which the map fills the view.
  const int32_t least = MinimumCellPixels(MapWidth, MapHeight, 1024, 768);
  EXPECT_GT(least, 8);
  EXPECT_FLOAT_EQ(TargetCellSize, CellSizeOfPixels(least));
  EXPECT_EQ(MinimumCellPixels(32, 18, 1024, 768), 40);
  TVolumeControl* speed = game->SpeedControl;
  ASSERT_TRUE(speed->SetLevel(8));
  EXPECT_EQ(StepsPerSecond, 300);
  ASSERT_TRUE(speed->SetLevel(7));
  EXPECT_EQ(StepsPerSecond, 98);
  EXPECT_FLOAT_EQ(GameDat.Speed, 7.0f / 8);
  // While a finished level counts down, clicks are ignored.
  game->EndGame(OutcomeWon);
  Mouse->SetPosition(Mouse->X, Mouse->Y);
  Mouse->LeftDown = 1;
  game->MouseEvent();
  EXPECT_EQ(speed->Level, 7);
  Mouse->LeftDown = 0;
}

TEST_F(GameScreenTest, ALevelThatCannotStartSaysSoAndLeadsBack) {
  TW_Game* game = OpenLevel(1, 1024, 768, "Missing");
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->Map->Loaded);
  ASSERT_NE(game->LoadMessage, nullptr);
  EXPECT_NE(game->LoadMessage->Text.find("could not be started"), std::string::npos);
  Step(30);
  EXPECT_EQ(Game(), game);
  Press(VK_SPACE);
  EXPECT_EQ(Root->RequestedScreen, ScreenLevels);
  EXPECT_EQ(CurrentPlayerRec().GamesPlayed, 0);
}

TEST_F(GameScreenTest, TheLevelsPlaceInItsCollectionChoosesTheInGameTune) {
  namespace fs = std::filesystem;
  StartGame();
  fs::create_directory_symlink(fs::path(WD_GAME_DIR) / "Collections", Temp->Path() / "Collections");
  if (Keyboard) Keyboard->LogFileName = (Temp->Path() / "KeyArray.dat").string();
  // Three small in-game tunes, and a depot on the null mixer with sound on
  // in place of the root's silent one.
  fs::create_directories(Temp->Path() / "Sound" / "Mus");
  fs::create_directory_symlink(fs::path(WD_GAME_DIR) / "Sound" / "Wav",
                               Temp->Path() / "Sound" / "Wav");
  const char* names[] = {"a.mod", "b.mod", "c.mod"};
  for (size_t i = 0; i < 3; ++i)
    std::ofstream(Temp->Path() / "Sound" / "Mus" / names[i], std::ios::binary)
        << audiotest::ModWithOneNote(2000 * (i + 1));
  std::ofstream(Temp->Path() / "music.ini", std::ios::binary)
      << "ingame a.mod\r\ningame2 b.mod\r\ningame3 c.mod\r\n";
  Options.SoundEnabled = 1;
  delete SoundDepot;
  SoundDepot = new TSoundDepot(nullptr, CreateNullAudioMixer());
  SampleRequests = SoundDepot;
  ASSERT_EQ(SoundDepot->InGameTunes.size(), 3u);
  const std::vector<TAudioHandle> tunes = SoundDepot->InGameTunes;
  AddPlayer("Tester", "Tutorial");
  GameDat.CurrentPlayer = 0;
  // The tunes take turns level by level, from the level list as a player
  // goes; a level played again has its tune.
  for (int32_t level : {0, 1, 2, 3, 1}) {
    CurrentPlayerRec().CurrentLevel = level;
    Open(ScreenGame);
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->LevelIndex, level);
    EXPECT_EQ(SoundDepot->CurrentMusic, MusicInGame);
    EXPECT_EQ(SoundDepot->Music[MusicInGame], tunes[size_t(level % 3)]) << level;
    for (size_t k = 0; k < 3; ++k)
      EXPECT_EQ(SoundDepot->Mixer().MusicIsPlaying(tunes[k]), k == size_t(level % 3))
          << "level " << level << ", tune " << k;
    Open(ScreenLevels);
    for (TAudioHandle tune : tunes) EXPECT_FALSE(SoundDepot->Mixer().MusicIsPlaying(tune));
  }
}

TEST_F(GameScreenTest, TheHeartShowsHealthAndItsLabelGoesInTime) {
  TW_Game* game = OpenLevel();
  ASSERT_NE(game, nullptr);
  THart* heart = game->Heart;
  heart->SetHealth(0.004f);
  ASSERT_NE(heart->PercentLabel, nullptr);
  EXPECT_EQ(heart->PercentLabel->Text, "00%");
  EXPECT_EQ(heart->Visible, 1);
  TFadeLabel* first = heart->PercentLabel;
  heart->SetHealth(0.75f);
  EXPECT_EQ(first->Dead, 1);
  ASSERT_NE(heart->PercentLabel, nullptr);
  EXPECT_EQ(heart->PercentLabel->Text, "75%");
  // Shown 100 steps, faded over 200, then gone; the heart lets go of it.
  Step(301);
  EXPECT_EQ(heart->PercentLabel, nullptr);
  heart->SetHealth(0);
  EXPECT_EQ(heart->Visible, 0);
}

TEST_F(GameScreenTest, TheObjectivesFadeOnceNibbitMoves) {
  TW_Game* game = OpenLevel();
  ASSERT_NE(game, nullptr);
  TFadeTextPanel* panel = game->TextPanel;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Label->Text.rfind("Your objectives:\nEat ", 0), 0u) << panel->Label->Text;
  EXPECT_EQ(panel->Duration, 300);
  Step(10);
  EXPECT_EQ(panel->Fading, 0);
  MapPlayer->Direct = DirRight;
  Step();
  EXPECT_EQ(panel->Fading, 1);
  MapPlayer->Direct = DirNone;
  Step(60);
  EXPECT_EQ(game->TextPanel, nullptr);
}

TEST_F(GameScreenTest, LongHintsBreakIntoLinesThatFit) {
  StartGame(640, 480);
  ASSERT_NE(FontYellowMyriad21, nullptr);
  const std::string text =
      "Press Insert and Delete to zoom in and out, Home and End to change the speed.\nShort";
  const float limit = PixelsToWorld(200);
  const std::string wrapped = WrapText(FontYellowMyriad21, text, PixelsToWorld(-2), limit);
  EXPECT_GT(std::count(wrapped.begin(), wrapped.end(), '\n'), 2);
  size_t start = 0;
  while (start < wrapped.size()) {
    size_t end = wrapped.find('\n', start);
    if (end == std::string::npos) end = wrapped.size();
    float w = 0, h = 0;
    FontYellowMyriad21->MeasureText(wrapped.substr(start, end - start), w, h, PixelsToWorld(-2));
    EXPECT_LE(w, limit) << wrapped.substr(start, end - start);
    start = end + 1;
  }
  EXPECT_EQ(wrapped.substr(wrapped.size() - 6), "\nShort");
  // A hint panel on a small display stays inside it.
  TFadeTextPanel panel(text, 100);
  EXPECT_LE(WorldToPixels(panel.Outer->Width), 640);
}

}  // namespace
