// The game screen on the null device: the score by skill, recording a
// result, its keys, the menu after a loss, the title, the level controls
// and a level that cannot be started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>

#include "core/uScreenCodes.h"
#include "frame/FrameFixture.h"
#include "game/uGameObjects.h"
#include "game/uLevels.h"
#include "game/uMap.h"
#include "game/uMapWin.h"
#include "platform/KeyMap.h"
#include "render/uFonts.h"
#include "render/uITF.h"
#include "screens/uGameCards.h"
#include "screens/uW_Game.h"
#include "screens/uW_Help.h"
#include "store/uCollections.h"
#include "store/uGameDat.h"

namespace {

class GameScreenTest : public FrameFixture {
 protected:
  // The game folder with the shipped collections and one player on the
  // tutorial, then the game screen on the player's current level.
  TW_Game* OpenLevel(uint8_t skill = 1, int32_t width = 1024, int32_t height = 768,
                     const std::string& collection = "Tutorial") {
    StartGame(width, height);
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

TEST(GameResult, ACollectionThatGainedLevelsIsPlayedOn) {
  TGameDat_PlayerRec p;
  p.Collection.LevelCount = 2;
  p.Collection.Levels.resize(2);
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
  EXPECT_EQ(b->Buttons[TGameButtonMaster::Continue].State, bsDisabled);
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
