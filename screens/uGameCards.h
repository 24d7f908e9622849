// uGameCards: the cards the game screen lays over a level.
// - TLevelCard, after a win's countdown: the level, the score with the
//   skill's factor, the time, the best score, the rating once the level has
//   one, and three choices: the next level (or, at the end, the next
//   collection), play again, back to the level selection. When the win
//   finished the collection (its last level passed for the first time) the
//   card celebrates it.
// - TFailedPanel, after a loss: "You failed this level" on a panel of its
//   own above the reduced menu, readable over the smoke.
// - TControlsCard, on the first lesson: the few keys a first level needs,
//   until Nibbit has crawled a little way.
// The cards draw in display pixels, over everything the game screen drew
// before them. LevelCardChoices is the card's rule without a screen.
// Depends on: toolkit/uButtons, render (primitives, labels, fonts),
// game/uGameObjects (MapPlayer, for the controls card).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/uMaster.h"
#include "toolkit/uButtons.h"

class TColorRect;
class TTexLabelEx;
class TTexRect;

// [SECTION] The choices of the level card

enum class TCardAction : uint8_t { NextLevel, NextCollection, PlayAgain, LevelSelection };

struct TCardChoice {
  TCardAction Action = TCardAction::NextLevel;
  std::string Caption;
  bool Enabled = true;
};

struct TCardChoices {
  std::vector<TCardChoice> Rows;  // top to bottom
  int32_t Preselected = 0;        // the row Enter presses at once
};

// The three rows: the next level when there is one, else the collection
// to go on with ("Play <name>", disabled without one); "Play again"; "Exit
// to menu" (the level selection). The first row is preselected when it
// can be pressed, else the last.
TCardChoices LevelCardChoices(bool hasNextLevel, const std::string& nextCollection);

// [SECTION] The level card

// What the card tells of the attempt and of the record after it.
struct TLevelCardFacts {
  std::string Level;  // "002 : Rain Check"
  int32_t Score = 0;
  std::string Skill;   // "Normal (x1,0)"; "" without a player
  double Elapsed = 0;  // days
  int32_t BestScore = 0;
  bool NewBest = false;
  uint8_t Rating = 0;   // 0: none yet
  bool Records = true;  // a player's attempt (not a level played on its own)
  // This win finished the collection: it is celebrated.
  bool Finished = false;
  std::string Collection;  // its name
  int32_t Passed = 0, LevelCount = 0, TotalScore = 0;
  bool HasNextLevel = false;
  std::string NextCollection;  // "" when there is none
};

class TLevelCardButtons : public TButtonMaster {
 public:
  TLevelCardButtons(int32_t originX, int32_t originY, const TCardChoices& choices);
  // Escape: back to the level selection.
  bool KeyEvent(uint16_t key) override;
  void OnClick(int32_t index) override;
  std::string ClassName() const override { return "TLevelCardButtons"; }
  std::vector<TCardAction> Actions;  // by button
  int32_t BackRow = 0;
};

class TLevelCard : public TMaster {
 public:
  // Runs with the chosen action once its button's press has run its course.
  using TChosen = std::function<void(TCardAction)>;

  TColorRect* Shade = nullptr;
  TColorRect* Frame = nullptr;
  TColorRect* Inner = nullptr;
  TTexLabelEx* Title = nullptr;
  TTexLabelEx* LevelLabel = nullptr;
  TTexLabelEx* Captions = nullptr;
  TTexLabelEx* Values = nullptr;
  TLevelCardButtons* Buttons = nullptr;
  std::vector<TTexRect*> Diamonds;  // the celebration's
  TCardChoices Choices;
  TChosen Chosen;
  // The card's rectangle, display pixels.
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;

  TLevelCard(const TLevelCardFacts& facts, TChosen chosen);
  ~TLevelCard() override;
  void BeforeStep() override;
  std::string ClassName() const override { return "TLevelCard"; }

  // The card's caption and value lines (for the card and its tests).
  static void Lines(const TLevelCardFacts& facts, std::string& captions, std::string& values);
  // Its title: "LEVEL COMPLETE", or the finished collection's.
  static std::string TitleOf(const TLevelCardFacts& facts);
};

// [SECTION] The loss panel

class TFailedPanel : public TMaster {
 public:
  static constexpr const char* Text = "You failed this level";
  TColorRect* Frame = nullptr;
  TColorRect* Inner = nullptr;
  TTexLabelEx* Label = nullptr;
  // Centred on x, its bottom edge at bottom (display pixels).
  TFailedPanel(int32_t x, int32_t bottom);
  std::string ClassName() const override { return "TFailedPanel"; }
};

// [SECTION] The controls card

// The rows of the card: a key and what it does.
struct TControlsCardRow {
  const char* Keys;
  const char* Action;
};

class TControlsCard : public TMaster {
 public:
  // Nibbit crawls this many cells (or the card has shown this long) and
  // it fades over FadeSteps.
  static constexpr int32_t CellsToGo = 6, LongestSteps = 2400, FadeSteps = 60;
  TColorRect* Frame = nullptr;
  TColorRect* Inner = nullptr;
  TTexLabelEx* Keys = nullptr;
  TTexLabelEx* Actions = nullptr;
  int32_t Moves = 0;
  int32_t LastX = -1, LastY = -1;
  int32_t FadeAge = -1;  // steps since the fade began; negative before

  TControlsCard();
  void BeforeStep() override;
  std::string ClassName() const override { return "TControlsCard"; }
  static const std::vector<TControlsCardRow>& Rows();
};

// The first lesson of the game, where the controls card shows: level 0 of
// the collection "Tutorial.cln".
bool IsFirstLesson(const std::string& collectionFileName, int32_t levelIndex);
