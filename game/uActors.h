// uActors: the creatures of a level: the enemies Jawz and Lookie, the
// lightning of a Thundercloud, and Nibbit. They belong to uGameObjects
// (implemented in uGameObjects_Enemies.cpp and uGameObjects_Player.cpp).
// Depends on: uGameObjects (objects, grid, host), uInput (the keyboard).
#pragma once

#include <string>

#include "game/uGameObjects.h"

//-----------------------------------------------------------------------------
// [SECTION] Enemies
//-----------------------------------------------------------------------------

// Jawz (cell code 30) or Lookie (31). Moves through empty cells only and
// keeps the wall on its left hand: turns left when it can, goes straight
// when it cannot, turns right when blocked. Bites Nibbit instead of
// entering his cell. Awards its points when freed while Nibbit lives.
class TEnemy : public TMoving {
 public:
  uint8_t NewDirect = DirNone;  // heading at the end of the current turn
  float TurnAngle = 0;          // drawing angle while turning, radians
  float TurnSpeed = 0;          // +pi/20 a step turning left, -pi/20 right
  uint8_t TurnRightNext = 0;    // Nibbit blocked the way: turn right next
  uint8_t IsLookie = 0;

  // States: 0 deciding, 1 moving (18 steps), 3 turning on the spot (10).
  static constexpr uint8_t StateTurn = 3;

  // The first heading is the cell's orientation from the level.
  TEnemy(int32_t x, int32_t y, uint8_t isLookie);
  ~TEnemy() override;

  void Step() override;
  void DoDraw() override;
  void DoStand() override;
  bool NextAction() override;
  void Explode() override;

  // Slot 26: starts a turn, -1 left or +1 right.
  virtual void Turn_OnNewDirect(int32_t dDirect);
  // Slot 27
  virtual TStep DirectStep(uint8_t dir);
  // Slot 28: whether the cell in dir is open. Nibbit counts as open while
  // no more than half of him has left the cell; otherwise the enemy turns
  // right on its next decision instead of following him.
  virtual bool CanGo(uint8_t dir);
  // Slot 29: a move of one cell, or a bite when Nibbit is there.
  virtual void Go(uint8_t dir);
  // Slot 30: per-step action of state 3.
  virtual void DoTurn();

  // The heading left (-1) or right (+1) of Direct; 4 stays 4.
  uint8_t Get_NewDirect(int32_t dDirect);

  std::string ClassName() const override { return "TEnemy"; }
};

// A lightning flash in a Thundercloud for 54 steps. The cell stays a
// Thundercloud for the rules; walking into it during the flash hurts.
class TBug : public TMoving {
 public:
  static constexpr int32_t FlashSteps = 54;

  TBug(int32_t x, int32_t y);
  void DoStand() override;
  void DoDraw() override;
  std::string ClassName() const override { return "TBug"; }
};

// Chance per step that a free Thundercloud near Nibbit starts a flash.
constexpr double LightningChance = 0.005;

//-----------------------------------------------------------------------------
// [SECTION] Player
//-----------------------------------------------------------------------------

// DirectInput scan codes Nibbit reads.
constexpr uint8_t ScanSpace = 57;
constexpr uint8_t ScanUp = 200;
constexpr uint8_t ScanDown = 208;
constexpr uint8_t ScanLeft = 203;
constexpr uint8_t ScanRight = 205;
constexpr uint8_t ScanLeftCtrl = 29;

// Nibbit, cell code 40. Reads the keyboard whenever he is free to act and
// walks, eats, pushes, licks, jumps pipes, presses the Terminal, plants
// Mines, falls, talks, gets hurt, dies or leaves through the Exit. There is
// exactly one per level (MapPlayer); the map frees him last, never Die.
class TPlayer : public TLife {
 public:
  // Nibbit's own states (0, 1, 5, 6, 12 and 14 are the shared ones).
  static constexpr uint8_t StateTerminal = 7;
  static constexpr uint8_t StatePipe = 8;
  static constexpr uint8_t StateExiting = 9;
  static constexpr uint8_t StateLick = 10;
  static constexpr uint8_t StateMine = 11;
  static constexpr uint8_t StateTalk = 13;

  std::string HintText;
  int32_t LettersShown = 0;   // letters of HintText spoken so far
  int32_t LastLetterAge = 0;  // Age when LettersShown last changed
  int32_t HintDuration = 0;   // 16 steps a letter
  uint8_t LetterChanged = 0;  // read (and cleared) by the drawing
  float Health = 1.0f;        // dies at 0 or less

  TPlayer(int32_t x, int32_t y);

  void Step() override;
  // Reported and ignored: Nibbit is never removed this way.
  void Die() override;
  void DoStand() override;
  // Ignored while dead.
  void ChangeState(uint8_t state, int32_t steps) override;
  bool TryToMove(int32_t dx, int32_t dy) override;
  void DoMove() override;
  bool NextAction() override;
  void OnStop() override;

  // Slot 26
  virtual bool Lick(int32_t dx, int32_t dy);
  // Slot 27: pushes what is in the cell ahead into the empty cell beyond:
  // sideways a Bomb, Remote Bomb or Droplet, up and down a Remote Bomb.
  virtual bool Push(int32_t dx, int32_t dy);
  // Slot 28: jumps over a pipe in an allowed direction onto an empty cell.
  virtual bool PassPipe(int32_t dx, int32_t dy);
  // Slot 29: the keys decide what to do; true when Nibbit acts.
  virtual bool ReadInput();
  // Slot 30
  virtual void DoPipe();
  // Slot 31
  virtual void EnterExit();
  // Slot 32
  virtual void DoExiting();
  // Slot 33
  virtual void DoLick();
  // Slot 34
  virtual void DoPush();
  // Slot 35
  virtual void DoTerminal();
  // Slot 36: false without Mines.
  virtual bool StartMine();
  // Slot 37
  virtual void DoMine();
  // Slot 39: something holds him up (always without gravity).
  virtual bool IsSupported();
  // Slot 40
  virtual void StartFall();
  // Slot 41
  virtual void DoFall();
  // Slot 42: the hint of the Question Mark just eaten.
  virtual void ShowQuestion();
  // Slot 43
  virtual void DoTalk();
  // Slot 44
  virtual void DoHurt();
  // Slot 45: amount 1 is a full hit before the damage factor; a quarter of
  // it (at most 1.01) is taken from Health. Nothing once he is dead.
  void Hurt(TGameObject* source, float amount) override;

  std::string ClassName() const override { return "TPlayer"; }

 private:
  bool TryKeys(bool space, bool up, bool down, bool left, bool right);
  // The move of the plain TMoving: arrive, then act or stop.
  void PlainMove();
  void StepIn(int32_t dx, int32_t dy);
  bool StepInOrFall(int32_t dx, int32_t dy);
};

// The blinking zone n (1..4) of the game panel a hint points at, in pixels
// relative to the right panel; see the host's BlinkRect.
struct TPanelZone {
  int32_t X, Y, Height, Width;
};
