// uW_Game: TW_Game, the screen on which one level is played, and the
// widgets it places on itself. The screen starts the level through the
// level session's steps (so the runner plays exactly the same), owns the
// sky behind the level (its first child), the map, the head-up display
// along the bottom (time, score, Mines, Diamonds, the heart, four level
// controls), the pause overlay, the in-game menu and the text panels, and
// opens Help over the level with F1; it turns the rules' points into the
// score by the player's skill and records the result in the player store,
// with the win's rating against the level's proof; after a win it shows
// the level card (uGameCards), after a loss the menu with the loss panel.
// Rewind: holding Backspace (a controller's left shoulder) runs the attempt
// backwards at three times the level's pace, by replaying it quietly from
// its start (game/uLevelSession), down to its first step; letting go plays
// on from there. After a loss the reduced menu's "Rewind" does the same
// until a key is pressed. Demo: the level's proof played on this screen by
// itself, recording nothing.
// Widgets: TVolumeControl (sound, music, zoom, speed), TFishka (the counter
// markers), THart with its TFadeLabel percentage, TMapFadeLabel (floating
// map labels), TBlinkRect (a panel highlight), TPauseRect, TMenu with
// TGameButtonMaster, TFadeTextPanel (objectives and hints), TScreenCaption
// (the demo's and the rewind's captions).
// Depends on: uW_Menu, uButtons (the toolkit), game (the map, its view,
// the level session, the host interface), render (pictures, labels),
// store/uGameDat (the player store), store/uRating (ratings, the demos
// watched), game/uProofs, store/uSound, screens/uSky,
// screens/uW_Help (F1), frame/uGroup (the next screen), frame/uApp (the frame
// timers), core/uInput (the key log).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/uInput.h"
#include "game/uGameHost.h"
#include "render/uTexLabels.h"
#include "render/uVisual.h"
#include "toolkit/uButtons.h"
#include "toolkit/uW_Menu.h"

class TGameRect;

class TMap;
class TSky;
class TW_Game;
class TLevelCard;
class TFailedPanel;
struct TGameDat_PlayerRec;
struct TLevelCardFacts;
enum class TCardAction : uint8_t;

// Set from the current player's skill by each game screen; they stay until
// the next one is created. ScoreFactor scales AddScore, DamageFactor the
// damage Nibbit takes.
extern float ScoreFactor;
extern float DamageFactor;
// Both back to their start value, 1.
void ResetSkillFactors();

// Outcomes of EndGame, Finish and SaveResult.
constexpr int32_t OutcomeAbandoned = 0;
constexpr int32_t OutcomeWon = 1;
constexpr int32_t OutcomeLost = 2;
// Steps a finished level keeps running before its result is recorded.
constexpr int32_t EndCountdownSteps = 120;
// The band at the bottom of the display that the panels cover, pixels.
constexpr int32_t GamePanelBand = 64;

// The game screen while one exists.
TW_Game* CurrentGameScreen();
// The next game screen plays the current level's proof as a demo (the
// level selection's "Demo"); that screen takes the request.
void RequestDemo();

// Rewind runs back this many steps per step of the level's pace, and at
// least the steps of a second at the default speed (level 4) per second.
constexpr int32_t RewindPace = 3;
constexpr int32_t RewindLeastStepsPerSecond = 56;
// A demo whose proof has not won this many steps after its win step ends
// anyway.
constexpr int32_t DemoGraceSteps = 600;

// What an attempt's record adds besides its outcome, score and time.
struct TResultExtras {
  // The win's rating (store/uRating), kept when better than the level's.
  uint8_t Rating = 0;
  // False for an attempt that goes on after its loss was recorded (it was
  // rewound): its later record adds time, not a second attempt.
  bool NewAttempt = true;
};
// What SaveResult does to a player record, without the clock or the disk:
// outcome, the attempt's scaled score and the time it adds (days; totals
// never drop below zero).
void RecordResult(TGameDat_PlayerRec& player, int32_t outcome, int32_t score, double elapsed,
                  const TResultExtras& extras = {});
// WrapText's lines, as many as fit maxHeight world units (lines lineSpacing
// pixels apart beyond the font's height), ending in "..." when text was
// longer; at most a few thousand characters of text are looked at.
std::string FitPanelText(const TIndexedTextureFont* font, const std::string& text, float spacing,
                         int32_t lineSpacing, float maxWidth, float maxHeight);
// Lines of text no wider than maxWidth world units in font (broken at
// spaces; a word longer than a line stays whole).
std::string WrapText(const TIndexedTextureFont* font, const std::string& text, float spacing,
                     float maxWidth);

//-----------------------------------------------------------------------------
// [SECTION] Widgets
//-----------------------------------------------------------------------------

class TVolumeControl : public TMaster {
 public:
  static constexpr uint8_t KindSound = 0, KindMusic = 1, KindZoom = 2, KindSpeed = 3;
  int32_t Level = -1;
  uint8_t Kind = 0;
  int32_t Steps = 8;
  int32_t SpriteWidth = 64, SpriteHeight = 16;
  TTexRect* Sprite = nullptr;

  TVolumeControl(int32_t x, uint8_t kind, int32_t steps, int32_t y);
  // Accepted within 0..8 (sound, music) or 1..8 (zoom, speed); false when
  // ignored.
  bool SetLevel(int32_t n);
  // A click at world point (x, y); ignored outside the sprite.
  void Click(float y, float x);
  // The lowest level of the kind.
  int32_t LowestLevel() const { return Kind == KindZoom || Kind == KindSpeed ? 1 : 0; }
  std::string ClassName() const override { return "TVolumeControl"; }
};

// The smallest whole cell size in pixels at which a map of w x h cells
// fills the view of a W x H display.
int32_t MinimumCellPixels(int32_t mapW, int32_t mapH, int32_t displayW, int32_t displayH);
// Steps per second of speed level n (1..8).
int32_t StepsPerSecondOfLevel(int32_t n);

class TFishka : public TTexRect {
 public:
  static constexpr uint8_t RowDiamonds = 0, RowBombs = 1;
  static constexpr uint8_t KindExitOpen = 0, KindChanged = 1;
  int32_t CenterX = 21, CenterY = 0;
  int32_t Size = 32;
  uint8_t Row = 0;
  uint8_t Kind = 0;
  int32_t Duration = 0;
  D3DCOLORVALUE ColorFrom{}, ColorTo{};
  uint32_t CycleColor = 0xFFFFFFFF;

  TFishka(uint8_t row, uint8_t kind);
  void Step() override;
  void PrepareRender() override;
  std::string ClassName() const override { return "TFishka"; }

 private:
  void Show();
};

class TFadeLabel : public TTexLabelEx {
 public:
  int32_t Delay = 0;
  int32_t FadeLength = 0;
  int32_t FadeTime = 0;

  // Emptied when the label goes (the heart's reference to its percentage).
  TFadeLabel** Holder = nullptr;

  TFadeLabel(const TTexLabelExParams& params, int32_t fadeLength, int32_t delay);
  ~TFadeLabel() override;
  void SkipToFade() { Age = Delay; }
  void Step() override;
  void PrepareRender() override;
  std::string ClassName() const override { return "TFadeLabel"; }
};

class THart : public TTexRect {
 public:
  float HeartScale = 0.85f;
  float TargetScale = 0.9f;
  int32_t Percent = 100;
  TFadeLabel* PercentLabel = nullptr;

  THart();
  ~THart() override;
  void SetHealth(float h);
  void Step() override;
  void PrepareRender() override;
  std::string ClassName() const override { return "THart"; }
};

class TMapFadeLabel : public TMapTexLabel {
 public:
  TMapFadeLabel(TIndexedTextureFont* font, const std::string& text);
  void Step() override;
  std::string ClassName() const override { return "TMapFadeLabel"; }
};

class TBlinkRect : public TColorRect {
 public:
  static constexpr int32_t LifeSteps = 300;
  TBlinkRect(int32_t x, int32_t y, int32_t height, int32_t width);
  void Step() override;
  std::string ClassName() const override { return "TBlinkRect"; }
};

class TPauseRect : public TMaster {
 public:
  // Pause or P close it; Backspace rewinds.
  float Alpha = 0;
  uint8_t Closing = 0;
  TColorRect* Shade = nullptr;
  TTexLabelEx* Caption = nullptr;

  TPauseRect();
  ~TPauseRect() override;
  bool KeyEvent(uint16_t key) override;
  void MouseEvent() override {}
  void BeforeStep() override;
  std::string ClassName() const override { return "TPauseRect"; }
};

// A caption at the top of the display, centred on a dark translucent box:
// the demo's and the rewind's.
class TScreenCaption : public TMaster {
 public:
  TColorRect* Box = nullptr;
  TTexLabelEx* Label = nullptr;
  explicit TScreenCaption(const std::string& text);
  std::string ClassName() const override { return "TScreenCaption"; }
};
// The captions, looks and timing of the in-game menu's buttons, which the
// game screen's cards share. Before the buttons are created.
void UseGameMenuLooks(TButtonMaster& buttons);

class TGameButtonMaster : public TButtonMaster {
 public:
  // Button 1 is "Continue" in the full menu and "Rewind" after a loss.
  static constexpr int32_t Restart = 0, Continue = 1, Rewind = 1, Objectives = 2, ExitToMenu = 3;
  bool Full = true;
  TGameButtonMaster(int32_t originX, int32_t originY, bool full);
  // Escape as the menu says; Backspace rewinds, in either form.
  bool KeyEvent(uint16_t key) override;
  void OnClick(int32_t index) override;
  std::string ClassName() const override { return "TGameButtonMaster"; }
};

class TMenu : public TMaster {
 public:
  TTexRect256* Image = nullptr;
  TGameButtonMaster* Buttons = nullptr;

  // full: all four buttons (Esc); otherwise, after a loss, "Rewind" in
  // the place of "Continue" (disabled when the attempt cannot be rewound)
  // and "Objectives" disabled.
  explicit TMenu(bool full);
  bool Full = true;
  ~TMenu() override;
  std::string ClassName() const override { return "TMenu"; }
};

class TFadeTextPanel : public TMaster {
 public:
  int32_t Duration = 0;
  int32_t FadeLength = 60;
  float FadeFactor = 1;
  TTexLabelEx* Label = nullptr;
  TColorRect* Inner = nullptr;
  TColorRect* Outer = nullptr;
  uint8_t Fading = 0;
  uint32_t InnerColorTop = 0xB0999999, InnerColorBottom = 0xFFFFFFFF, OuterColor = 0x80000000;
  int32_t NudgeX = 0, NudgeY = 0;
  float MapX = 0, MapY = 0;
  float WidthCells = 0, HeightCells = 0;

  TFadeTextPanel(const std::string& text, int32_t duration);
  ~TFadeTextPanel() override;
  virtual void Place();
  virtual void StartFade();
  bool KeyEvent(uint16_t key) override;
  void BeforeStep() override;
  void Render() override;
  std::string ClassName() const override { return "TFadeTextPanel"; }
};

//-----------------------------------------------------------------------------
// [SECTION] The game screen
//-----------------------------------------------------------------------------

class TW_Game : public TW_Win, public TGameHost {
 public:
  uint8_t GameOver = 0;
  int32_t Countdown = 0;
  int32_t Score = 0;
  int32_t PendingPoints = 0;
  double StartTime = 0;
  TTexRect256* PanelLeft = nullptr;
  TTexRect256* PanelRight = nullptr;
  TTexRect* PanelCenter = nullptr;
  TTexLabelEx* TimeLabel = nullptr;
  TTexLabelEx* ScoreLabel = nullptr;
  TTexLabelEx* BombsLabel = nullptr;
  TTexLabelEx* DiamondsLabel = nullptr;
  TTexLabelEx* TitleLabel = nullptr;
  // Everything behind the level: the first child.
  TSky* Sky = nullptr;
  TMap* Map = nullptr;
  // The shared sprite quad, which the map draws itself (Render skips it).
  TGameRect* SharedQuad = nullptr;
  TVolumeControl* SoundControl = nullptr;
  TVolumeControl* MusicControl = nullptr;
  TVolumeControl* ZoomControl = nullptr;
  TVolumeControl* SpeedControl = nullptr;
  TFadeTextPanel* TextPanel = nullptr;
  THart* Heart = nullptr;
  int32_t Outcome = 0;
  uint8_t MapFrozen = 0;
  TPauseRect* PauseOverlay = nullptr;
  // "You failed this level" over the reduced menu, while it shows.
  TFailedPanel* FailedPanel = nullptr;
  TMenu* Menu = nullptr;
  uint8_t RestartRequested = 0;
  // The level could not be started: a message instead of the level.
  TTexLabelEx* LoadMessage = nullptr;
  // False under SeparateLevel, without a player or in a demo: nothing is
  // recorded.
  bool Records = false;
  // An attempt is recorded once (a loss, then "Restart", is one attempt);
  // rewound after a recorded loss it goes on, and its end adds to that
  // record (AttemptRecorded, with the time already counted).
  bool ResultSaved = false;
  bool AttemptRecorded = false;
  double RecordedElapsed = 0;
  // A loss ran its course and its menu was shown; the rules' attempt is
  // over until a rewind replays it.
  bool LossFinished = false;

  // Steps the map took in the attempt's kept timeline, and the clock
  // (days since StartTime) after each: StepClock[0] is the start.
  int64_t MapSteps = 0;
  std::vector<double> StepClock;
  // The step of a win or loss in the kept timeline (0 before one).
  int64_t EndStep = 0;
  // The win step of the level's proof; 0 when it has none.
  int32_t ProofSteps = 0;

  // Rewind: running back to RewindTarget, shown at the next drawing.
  bool Rewinding = false;
  // Started by the reduced menu: runs until a key or a click, not held.
  bool RewindLatched = false;
  int64_t RewindTarget = 0;
  double RewindCredit = 0;
  // The attempt was rewound: a win of it is aided.
  bool RewindUsed = false;
  TScreenCaption* RewindLabel = nullptr;
  // While the attempt is replayed, the rules' calls change the counters
  // only; nothing is shown.
  bool Replaying = false;
  float ReplayHealth = 1;
  // The health the heart shows.
  float HeartHealth = 1;

  // Demo: the level's proof plays Nibbit; nothing is recorded and the
  // player's speed setting comes back at the end.
  bool Demo = false;
  TScreenCaption* DemoLabel = nullptr;
  TKeyPlayback DemoKeys;
  int32_t DemoWinStep = 0;
  float SpeedBeforeDemo = 0;
  // The level's name, as the title shows it.
  std::string ShownLevelName;
  // The level's record as it was before this attempt was recorded.
  int32_t BestScoreBefore = 0;
  bool CollectionFinishedBefore = false;
  // The card after a win, while it shows.
  TLevelCard* Card = nullptr;

  TW_Game();
  ~TW_Game() override;

  bool KeyEvent(uint16_t key) override;
  void MouseEvent() override;
  void Step() override;
  void Render() override;
  void BeforeStep() override;
  void ShowTextPanel(const std::string& text, int32_t duration) override;
  virtual void Finish(int32_t outcome);
  // Also holds the key log: it counts the steps the map takes.
  virtual void SetMapFrozen(uint8_t flag);
  virtual void ShowPause();
  virtual void ShowObjectives();
  virtual void SaveResult(int32_t outcome);
  void EndGame(int32_t outcome) override;
  // A pressed button of the in-game menu.
  void MenuAction(int32_t button);
  // What the card after a win tells, from the record as it is now.
  TLevelCardFacts LevelCardFacts() const;
  // A choice of that card.
  void CardAction(TCardAction action);

  // Rewind is possible now: a level is playing or was lost (not won), the
  // key log holds it and it is not a demo.
  bool CanRewind() const;
  // Starts running back (latched: until a key or a click, else while
  // Backspace is held); the menu and the pause go. False when not possible.
  bool BeginRewind(bool latched);
  // Plays on from the step reached.
  void EndRewind();
  // The attempt as it stood after step (replayed from its start), with the
  // counters, the clock and the display following it.
  void RewindTo(int64_t step);

  void SetBombs(int32_t n) override;
  void SetDiamondsLeft(int32_t n) override;
  void AddScore(int32_t points) override;
  void ShowMapLabel(const std::string& text, int32_t delay, TIndexedTextureFont* font, int32_t fade,
                    float y, float x) override;
  void BlinkRect(int32_t x, int32_t y, int32_t height, int32_t width) override;
  float DamageFactor() const override { return ::DamageFactor; }
  void SetHeartHealth(float health) override;
  TMaster* DrawingScreen() override { return this; }
  TSpriteQuad* AppendSharedQuad() override;

  // Days since an arbitrary origin, from the millisecond tick count.
  static double GameClock();

  std::string ClassName() const override { return "TW_Game"; }

 private:
  void BuildPanels();
  void BuildLabels(const std::string& levelName);
  void BuildControls();
  void ShowLoadFailure(const std::string& reason);
  void StartDemo();
  // One step of the rewind while it runs: back by its pace, or the end.
  void StepRewind();
  // The shown counters, the marker of the open Exit and the heart after a
  // replay; the transient things of the display go.
  void ShowReplayedState();
  // The keyboard's source before a demo, given back at its end.
  TKeyStateSource KeySourceBeforeDemo;
  // After a win's countdown: the level card over the frozen level.
  void ShowLevelCard();
  // The first lesson shows the keys it needs.
  void ShowControlsCard();
};
