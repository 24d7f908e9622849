// uGameObjects: the game world's vocabulary and its objects.
// [SECTION] Cell kinds and level grid: the cell codes, the grid MapCells
//   and the small predicates every rule shares. Self-contained: needs only
//   uT for reporting unknown codes.
// [SECTION] Game object core: TGameObject, TMoving, TVisualObject, the
//   state durations, the hit tests and the global references.
// [SECTION] Falling and pushed objects: WakeAround, the objects made from
//   resting cells (Droplet, Diamond, Bomb, Remote Bomb) and the planted Mine.
// [SECTION] Explosions and transient objects: Explosion, the Terminal,
//   burning cells, fuses, eating, smoke and the landing Droplet.
// [SECTION] Enemies: Jawz and Lookie on the left-hand rule, and the
//   lightning of a Thundercloud (uGameObjects_Enemies.cpp).
// [SECTION] Player: Nibbit and the keys he reads (uGameObjects_Player.cpp).
// The objects talk to the game screen only through CurrentGame (uGameHost),
// draw only through MapSprite and ask for sounds only through
// SampleRequests; each of the three may be absent, and the rules and the
// order of the Random draws stay exactly the same.
// Texture slots are named by uTex, state blocks by uStateBlocks.
// Depends on: uBasic, uMaster (the map's object list), uUtil (Random),
// uT (reports), uGameHost, uSamples (positional sound requests), uFrame
// (the step clock); Nibbit also reads uInput (the keyboard).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <iterator>
#include <string>

#include "core/uMaster.h"
#include "game/uGameHost.h"
#include "platform/KeyMap.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"

//-----------------------------------------------------------------------------
// [SECTION] Cell kinds and level grid
//-----------------------------------------------------------------------------

class TGameObject;

// The grid is fixed; a level uses its top-left MapWidth x MapHeight part.
constexpr int32_t MapMaxSize = 512;

// Cell codes: what a cell holds. Every other value is invalid.
constexpr uint8_t CellEmpty = 0;
constexpr uint8_t CellCloud = 10;
constexpr uint8_t CellThundercloud = 11;
constexpr uint8_t CellExplosion = 20;
constexpr uint8_t CellJawz = 30;
constexpr uint8_t CellLookie = 31;
constexpr uint8_t CellNibbit = 40;
constexpr uint8_t CellBomb = 50;
constexpr uint8_t CellRemoteBomb = 51;
constexpr uint8_t CellMine = 52;
constexpr uint8_t CellDroplet = 60;
constexpr uint8_t CellDiamond = 61;
constexpr uint8_t CellIceWall = 80;  // 80 + n shows frame n
constexpr uint8_t CellIceWallLast = 88;
constexpr uint8_t CellSnowflake = 100;  // 100 + n shows frame n
constexpr uint8_t CellSnowflakeLast = 102;
constexpr uint8_t CellPipe4 = 120;
constexpr uint8_t CellPipe2 = 121;
constexpr uint8_t CellPipe1 = 122;
constexpr uint8_t CellGravPipe4 = 130;
constexpr uint8_t CellGravPipe2 = 131;
constexpr uint8_t CellGravPipe1 = 132;
constexpr uint8_t CellTerminal = 140;
constexpr uint8_t CellExit = 141;
constexpr uint8_t CellQuestion = 150;

// Direction codes: headings of moving things and orientations of cells.
constexpr uint8_t DirRight = 0;
constexpr uint8_t DirUp = 1;
constexpr uint8_t DirLeft = 2;
constexpr uint8_t DirDown = 3;
constexpr uint8_t DirNone = 4;

// One row per kind, in kind-index order; the index orders batched drawing.
struct TCellKind {
  uint8_t Code;
  const char* Name;  // the name the game uses for the player
  int32_t Slot;      // texture slot of the static picture, -1 none
};

constexpr int32_t KindCount = 33;
constexpr std::array<TCellKind, KindCount> CellKinds = {{
    {CellEmpty, "empty", -1},
    {CellCloud, "Cloud", SlotCloud},  // 17 frames, animated
    {CellThundercloud, "Thundercloud", SlotCloud},
    {CellExplosion, "Explosion", SlotExplo + 7},
    {CellJawz, "Jawz", SlotJawz + 4},
    {CellLookie, "Lookie", SlotLookie + 4},
    {CellNibbit, "Nibbit", SlotNibbitStill},
    {CellBomb, "Bomb", SlotBomb},
    {CellRemoteBomb, "Remote Bomb", SlotRemoteBomb},
    {CellMine, "Mine", SlotTimeBomb},
    {CellDroplet, "Droplet", SlotDrop},
    {CellDiamond, "Diamond", SlotDiamond},  // 15 frames, animated
    {80, "Ice Wall", SlotHardBlock},
    {81, "Ice Wall", SlotHardBlock + 1},
    {82, "Ice Wall", SlotHardBlock + 2},
    {83, "Ice Wall", SlotHardBlock + 3},
    {84, "Ice Wall", SlotHardBlock + 4},
    {85, "Ice Wall", SlotHardBlock + 5},
    {86, "Ice Wall", SlotHardBlock + 6},
    {87, "Ice Wall", SlotHardBlock + 7},
    {88, "Ice Wall", SlotHardBlock + 8},
    {100, "Snowflake", SlotSoftBlock},
    {101, "Snowflake", SlotSoftBlock + 1},
    {102, "Snowflake", SlotSoftBlock + 2},
    {CellPipe4, "Pipe", SlotPipe4},
    {CellPipe2, "Pipe", SlotPipe2},
    {CellPipe1, "Pipe", SlotPipe1},
    {CellGravPipe4, "Gravitation Pipe", SlotGravPipe4},
    {CellGravPipe2, "Gravitation Pipe", SlotGravPipe2},
    {CellGravPipe1, "Gravitation Pipe", SlotGravPipe1},
    {CellTerminal, "Terminal", SlotTerminal},       // 13 frames once used
    {CellExit, "Exit", SlotExitClosed},             // SlotExitOpen once no diamonds are needed
    {CellQuestion, "Question Mark", SlotQuestion},  // 15 frames, animated
}};
static_assert(CellKinds[KindCount - 1].Code == CellQuestion, "the kind table covers every code");

namespace detail {
constexpr std::array<int8_t, 256> BuildKindOfCode() {
  std::array<int8_t, 256> table{};
  for (auto& k : table) k = -1;
  for (int32_t i = 0; i < KindCount; ++i) table[CellKinds[i].Code] = int8_t(i);
  return table;
}
constexpr std::array<int8_t, 256> KindOfCode = BuildKindOfCode();
}  // namespace detail

// Kind index 0..32 of a code, -1 for an invalid code. Never reports.
constexpr int32_t KindOfCode(uint8_t code) { return detail::KindOfCode[code]; }
constexpr bool IsCellCode(uint8_t code) { return KindOfCode(code) >= 0; }

// Kind index 0..32 of a code. An invalid code (only corrupt level data holds
// one) is reported with "uT.GetIndexCell: unknown cell type" and gives 0.
int32_t GetIndexCell(uint8_t code);

struct TStep {
  int32_t dx = 0, dy = 0;
  constexpr bool operator==(const TStep&) const = default;
};

// Unit step of a direction; (0, 0) for 4 and every other value.
constexpr TStep StepOf(uint8_t dir) {
  switch (dir) {
    case DirRight: return {1, 0};
    case DirUp: return {0, -1};
    case DirLeft: return {-1, 0};
    case DirDown: return {0, 1};
    default: return {0, 0};
  }
}
// Drawing angle in radians: 0, pi/2, pi, 3pi/2; 0 for none and invalid.
float AngleOf(uint8_t dir);
// The vertical component wins when both are set; (0, 0) is none.
constexpr uint8_t DirectionOf(int32_t dx, int32_t dy) {
  if (dy < 0) return DirUp;
  if (dy > 0) return DirDown;
  if (dx < 0) return DirLeft;
  if (dx == 0) return DirNone;
  return DirRight;
}
constexpr bool IsOpposite(uint8_t a, uint8_t b) {
  return (a == 0 && b == 2) || (a == 2 && b == 0) || (a == 1 && b == 3) || (a == 3 && b == 1);
}

// Code predicates. Ranges are tested as ranges: codes the grid never holds
// (89..99, 103..119) fall inside them harmlessly.
constexpr bool IsFallingKind(uint8_t c) { return c == 50 || c == 60 || c == 61; }
constexpr bool IsRoundKind(uint8_t c) { return c == 60 || c == 61; }
constexpr bool IsSlipperyTop(uint8_t c) { return c == 60 || c == 61 || (c >= 100 && c <= 119); }
constexpr bool IsSidePushable(uint8_t c) { return c == 50 || c == 51 || c == 60; }
constexpr bool IsVertPushable(uint8_t c) { return c == 51; }
constexpr bool IsPipeKind(uint8_t c) { return (c >= 120 && c <= 122) || (c >= 130 && c <= 132); }
constexpr bool IsGravPipeKind(uint8_t c) { return c >= 130 && c <= 132; }
constexpr bool IsBlastProof(uint8_t c) { return c >= 80 && c <= 99; }

// One cell of the grid (24 bytes: the pointers first, no padding between).
struct TMapCell {
  TGameObject* cObject = nullptr;   // registered object (both cells while moving)
  TGameObject* cOverlay = nullptr;  // drawn instead of the static picture
  int32_t cPhase = 0;               // animation phase offset 0..999
  uint8_t cImage = 0;               // code of the static picture; change only via SetCellImage
  uint8_t cType = 0;          // code of what the cell holds, for the rules; change via SetCellType
  uint8_t cDirect = DirNone;  // orientation 0..3, 4 none
};

// The grid, indexed [x][y], y down, stored row by row: the cells a row of
// objects reads one after another (they are created and stepped along
// rows) share cache lines and pages.
class TMapGrid {
 public:
  template <typename TCell>
  class TColumn {
   public:
    explicit TColumn(TCell* top) : Top(top) {}
    TCell& operator[](int32_t y) const { return Top[size_t(y) * MapMaxSize]; }

   private:
    TCell* Top;
  };
  TColumn<TMapCell> operator[](int32_t x) { return TColumn<TMapCell>(&Cells[size_t(x)]); }
  TColumn<const TMapCell> operator[](int32_t x) const {
    return TColumn<const TMapCell>(&Cells[size_t(x)]);
  }
  // Every cell as a fresh grid has it.
  void Clear() { std::fill(std::begin(Cells), std::end(Cells), TMapCell{}); }

 private:
  TMapCell Cells[size_t(MapMaxSize) * MapMaxSize];
};

// Lives for the whole run.
extern TMapGrid MapCells;
extern int32_t MapWidth;
extern int32_t MapHeight;
// 1: Nibbit falls when unsupported. From the level header; flipped by
// Gravitation Pipes.
extern uint8_t Gravity;
// Kinds whose static pictures changed since the batched renderer rebuilt.
using TKindSet = std::bitset<KindCount>;
extern TKindSet ChangedKinds;

// Inside the loaded level. Outside it acts as a solid border.
inline bool InField(int32_t x, int32_t y) {
  return x >= 0 && x < MapWidth && y >= 0 && y < MapHeight;
}

// Marks the kinds of the old and the new picture in ChangedKinds (both
// converted first, so an invalid code is reported but still stored), then
// stores code. x, y within 0..511.
void SetCellImage(int32_t x, int32_t y, uint8_t code);

// A set of cells of the grid, one bit a cell with one bit a row on top, so
// that a walk over a window of it costs its members, not its cells.
class TCellSet {
 public:
  void Clear() {
    Bits = {};
    Rows = {};
  }
  void Insert(int32_t x, int32_t y) {
    Bits[size_t(y)][size_t(x >> 6)] |= Bit(x);
    Rows[size_t(y >> 6)] |= Bit(y);
  }
  void Erase(int32_t x, int32_t y) {
    TRow& row = Bits[size_t(y)];
    row[size_t(x >> 6)] &= ~Bit(x);
    for (uint64_t word : row)
      if (word) return;
    Rows[size_t(y >> 6)] &= ~Bit(y);
  }
  bool Contains(int32_t x, int32_t y) const {
    return (Bits[size_t(y)][size_t(x >> 6)] & Bit(x)) != 0;
  }
  // visit(x, y) for every member in columns left..right of rows top..bottom
  // (inclusive, within the grid): rows top to bottom, each left to right.
  // The set is read as the walk goes, so visit may change it.
  template <typename TVisit>
  void ForEachIn(int32_t left, int32_t top, int32_t right, int32_t bottom, TVisit&& visit) const {
    if (left > right) return;
    for (int32_t y = NextIn(Rows, top, bottom); y >= 0; y = NextIn(Rows, y + 1, bottom))
      for (int32_t x = NextIn(Bits[size_t(y)], left, right); x >= 0;
           x = NextIn(Bits[size_t(y)], x + 1, right))
        visit(x, y);
  }

 private:
  static constexpr int32_t Words = MapMaxSize / 64;
  using TRow = std::array<uint64_t, Words>;
  static constexpr uint64_t Bit(int32_t i) { return uint64_t(1) << (i & 63); }
  // The first set bit from..last of bits, or -1.
  static int32_t NextIn(const TRow& bits, int32_t from, int32_t last) {
    while (from <= last) {
      const uint64_t word = bits[size_t(from >> 6)] & (~uint64_t(0) << (from & 63));
      if (word) {
        const int32_t found = (from & ~63) + std::countr_zero(word);
        return found <= last ? found : -1;
      }
      from = (from | 63) + 1;
    }
    return -1;
  }
  std::array<TRow, MapMaxSize> Bits{};  // by row, then column
  TRow Rows{};                          // rows with a member
};

// The level's Thunderclouds (cType 11), for the lightning scan. Kept by
// SetCellType; the level load starts it afresh.
extern TCellSet Thunderclouds;

// The one way the rules change a cell's cType, so that the grid's indexes
// stay true. x, y within 0..511.
inline void SetCellType(int32_t x, int32_t y, uint8_t code) {
  TMapCell& cell = MapCells[x][y];
  if (cell.cType == CellThundercloud && code != CellThundercloud)
    Thunderclouds.Erase(x, y);
  else if (code == CellThundercloud && cell.cType != CellThundercloud)
    Thunderclouds.Insert(x, y);
  cell.cType = code;
}

// Whether a thing at rest at (x, y) starts to fall: no object there, a
// falling kind, and an empty cell below. Reads cType only.
bool CanStartFall(int32_t x, int32_t y);
// Whether a round thing at (x, y) rolls off its slippery support towards dx
// (-1 or +1): both cells of that side column empty.
bool CanStartSlide(int32_t x, int32_t y, int32_t dx);

//-----------------------------------------------------------------------------
// [SECTION] Game object core
//-----------------------------------------------------------------------------

class TMap;  // the game map (uMap)
class TEated;
class TLife;

// Kinds of object (MyType), fixed by each class's constructor.
constexpr uint8_t TypeMoving = 1;
constexpr uint8_t TypeEated = 2;
constexpr uint8_t TypeEnemy = 5;
constexpr uint8_t TypePlayer = 6;
constexpr uint8_t TypeExpl = 7;
constexpr uint8_t TypeBomb1 = 8;
constexpr uint8_t TypeBomb2 = 9;
constexpr uint8_t TypeBomb3 = 10;
constexpr uint8_t TypeStone = 11;
constexpr uint8_t TypeDiamond = 12;
constexpr uint8_t TypeBug = 13;
constexpr uint8_t TypeTransformingStone = 14;
constexpr uint8_t TypeSmoke = 15;
constexpr uint8_t TypeTimer = 16;

// States shared by the classes (the others are named by the classes).
constexpr uint8_t StateRest = 0;
constexpr uint8_t StateMove = 1;    // one cell, 18 steps
constexpr uint8_t StateSlide = 2;   // off a rounded support, 36 steps
constexpr uint8_t StateDead = 5;    // Nibbit's
constexpr uint8_t StatePushed = 6;  // 27 steps
constexpr uint8_t StateDrift = 4;   // smoke
constexpr uint8_t StateFall = 12;   // one cell, 18 steps
constexpr uint8_t StateHurt = 14;   // Nibbit cringing, 25 steps

// Default duration of each state when SetState is given 0 steps; -1 keeps
// StepsLeft and ProgressStep as they are (those states always come with an
// explicit duration). States from 15 on keep them too.
constexpr int32_t StateDurationCount = 15;
constexpr std::array<int32_t, StateDurationCount> StateDurations = {
    0,    // 0 rest
    18,   // 1 move one cell
    36,   // 2 slide
    10,   // 3 turn (enemy)
    -1,   // 4 smoke drift
    999,  // 5 dead
    27,   // 6 pushed / pushing
    10,   // 7 Terminal
    18,   // 8 pipe
    42,   // 9 Exit
    30,   // 10 lick
    72,   // 11 planting a Mine
    18,   // 12 fall
    -1,   // 13 talk
    25,   // 14 hurt
};
static_assert(StateDurations[StateHurt] == 25, "the duration table covers states 0..14");

// Something on the level that acts over time. The map owns it and steps it;
// Die only asks to be freed after the current step, so references held by
// other objects stay valid for the rest of that step. Time is in steps.
class TGameObject : public TBasic {
 public:
  uint8_t State = 0;
  uint8_t OldState = 0;
  uint8_t MyType = 0;          // beside the states: no padding, smaller objects
  int32_t StepsLeft = 0;       // counts down to 0 in the current state
  float PosX = 0, PosY = 0;    // drawing position, cells
  float StepX = 0, StepY = 0;  // added to PosX, PosY per step of a move
  float Progress = 0;          // fraction of the state done
  float ProgressStep = 0;      // 1 / the state's duration
  uint8_t Visible = 1;

  TGameObject(int32_t x, int32_t y);
  ~TGameObject() override;

  // The one way into a state: steps 0 takes the state's default duration.
  void SetState(uint8_t state, int32_t steps);

  // Slot 4. Every class that is created replaces it.
  void Step() override;
  // Slot 7: draws through MapSprite; nothing when MapSprite is none.
  virtual void DoDraw();
  // Slot 8: Dead := 1; the map frees the object after its step.
  virtual void Die();
  // Slot 9: the per-step action of state 0.
  virtual void DoStand();
  // Slot 10: the landing sound of a falling thing.
  virtual void PlaySound();
  // Slot 11: a positional sound request at (PosX, PosY).
  virtual void PlaySample(int32_t number);

  std::string ClassName() const override { return "TGameObject"; }
};

// A game object that lives in the grid. It writes CellCode into cType of the
// cells it occupies and registers itself as their cObject: while it moves,
// in the cell it leaves (x0, y0) and the cell it enters (x1, y1), the target
// claimed from the start. At rest it either keeps acting or turns back into
// a plain code (its reflection) and dies.
class TMoving : public TGameObject {
 public:
  uint8_t Direct = DirNone;      // heading
  uint8_t PrevDirect = DirNone;  // heading before the last SetDirect
  uint8_t CellCode = 0;
  int32_t x0 = 0, y0 = 0;  // the cell it stands in or moves out of
  int32_t x1 = 0, y1 = 0;  // the cell it moves into; (x0, y0) at rest

  // Hides the cell's static picture, takes the cell's orientation as its
  // heading and registers in the cell.
  TMoving(int32_t x, int32_t y, uint8_t code);
  // Clears whatever grid references to it are left.
  ~TMoving() override;

  void Step() override;
  void DoDraw() override;
  void DoStand() override;

  // Slot 12: SetState; states 0, 5, 11 and 14 also drop the heading.
  virtual void ChangeState(uint8_t state, int32_t steps);
  // Slot 13: heading of the current move.
  virtual uint8_t MoveDirect();
  // Slot 14: claims (x0 + dx, y0 + dy) and sets the speed from ProgressStep,
  // so the state of the move must be set first.
  virtual void StartMove(int32_t dx, int32_t dy);
  // Slot 15: ChangeState(1, steps), StartMove.
  virtual void Move(int32_t dx, int32_t dy, int32_t steps);
  // Slot 16: a move of 18 steps into an empty cell of the level.
  virtual bool TryToMove(int32_t dx, int32_t dy);
  // Slot 18, 19: register in a cell; leave it (only if it is still ours)
  // and wake what waits around it.
  virtual void EnterCell(int32_t x, int32_t y);
  virtual void LeaveCell(int32_t x, int32_t y);
  // Slot 20: back into a plain cell at (x0, y0). Callers die right after.
  virtual void PlaceReflection();
  // Slot 21: out of the grid: every cell of ours is emptied and woken.
  virtual void RemoveFromMap();
  // Slot 22: per-step action of state 1.
  virtual void DoMove();
  // Slot 23: what to do on arriving or while idle; true when it acts.
  virtual bool NextAction();
  // Slot 24: NextAction found nothing to do.
  virtual void OnStop();
  // Slot 25: blows up where it is (it must be out of the grid already).
  virtual void Explode();

  void SetDirect(uint8_t d);

  std::string ClassName() const override { return "TMoving"; }
};

// A game object that only shows something.
class TVisualObject : public TGameObject {
 public:
  using TGameObject::TGameObject;
  std::string ClassName() const override { return "TVisualObject"; }
};

// Nibbit as the rules of this unit see him: the player class (TPlayer)
// derives from it and supplies Hurt. MyType 6, cell code 40.
class TLife : public TMoving {
 public:
  uint8_t QuestionPending = 0;  // a Question Mark was eaten; its hint is due

  using TMoving::TMoving;
  ~TLife() override;
  // Slot 45: source is the hurting object or none; amount 1 is a full hit
  // before the damage factor.
  virtual void Hurt(TGameObject* source, float amount) = 0;
  std::string ClassName() const override { return "TLife"; }
};

// Plain references; the map owns every object. Each is cleared by the thing
// it names when that is destroyed.
extern TMap* CurrentMap;        // the map being played
extern TMaster* MapObjects;     // its list of objects: the map sets both
extern TLife* MapPlayer;        // Nibbit
extern TEated* EatenObject;     // what Nibbit is eating now
extern TSpriteQuad* MapSprite;  // the shared quad (TGameRect)
extern TGameHost* CurrentGame;  // the game screen

// The world at its start: empty grid, pointers above cleared (not freed), generators at 0.
void ResetWorld();

// Appends an object to the map's list (stepped in this pass if the pass has
// not reached the end yet). Without a map the object is reported, taken out
// of the grid and freed.
void AddToMap(TGameObject* object);

// How much of Nibbit is in cell (x, y), 0..1: the object registered there is
// taken to be Nibbit. Anything inconsistent is reported and gives 0.
float PlayerMustDie(int32_t x, int32_t y);
// Whether the object in (x, y) is Nibbit and at most threshold of his way
// out of it is done (or he is moving in or standing there).
bool LifeMustDie(int32_t x, int32_t y, float threshold);

// Positional sound request to the sound depot; nothing without one.
void RequestSound(int32_t number, float x, float y);

//-----------------------------------------------------------------------------
// [SECTION] Falling and pushed objects
//-----------------------------------------------------------------------------

class TPushing;

// Wakes the things around a freed cell (x, y) that may now fall or roll into
// it; dir is the heading of what freed it. At most one try of the table
// succeeds (a pair slide wakes two things). The map's WakeAround.
void WakeAround(int32_t x, int32_t y, uint8_t dir);

// The object for a resting cell: Bomb, Remote Bomb, Droplet or Diamond, not
// yet appended. Any other code: "Unknown cType of cell" and none.
TPushing* CreateObjectFromCell(int32_t x, int32_t y);

// Anything Nibbit can push.
class TPushing : public TMoving {
 public:
  using TMoving::TMoving;
  void Step() override;
  // Slot 26: 27 steps of being pushed one cell; claims the cell ahead.
  virtual void StartPushed(int32_t dx, int32_t dy);
  // Slot 27: per-step action of state 6.
  virtual void DoPushed();
  std::string ClassName() const override { return "TPushing"; }
};

// Anything that falls and rolls off slippery supports (left first).
class TSliding : public TPushing {
 public:
  using TPushing::TPushing;
  void Step() override;
  uint8_t MoveDirect() override;
  void RemoveFromMap() override;
  bool NextAction() override;
  void OnStop() override;
  // Slot 28: whether it can roll towards dx from where it rests.
  virtual bool CanSlide(int32_t dx);
  // Slot 29: 36 steps round the support into (x0 + dx, y0 + 1); the side
  // cell is claimed as well.
  virtual void StartSlide(int32_t dx);
  // Slot 30: a fall of one cell into an empty cell below.
  virtual bool StartFall();
  // Slot 31
  virtual bool TrySlide(int32_t dx);
  // Slot 32, 33: per-step actions of states 12 and 2.
  virtual void DoFall();
  virtual void DoSlide();
  // What a thing arriving downwards does to what is below it; true when it
  // smashed it (and is gone itself or caught in the blast).
  bool HitBelow();
  void Smash(uint8_t kind);
  std::string ClassName() const override { return "TSliding"; }
};

// Droplet, cell code 60.
class TStone : public TSliding {
 public:
  TStone(int32_t x, int32_t y);
  void DoDraw() override;
  void OnStop() override;
  void PlaySound() override;
  std::string ClassName() const override { return "TStone"; }
};

// Diamond, cell code 61. Turns once per cell it falls or rolls.
class TDiamond : public TSliding {
 public:
  int32_t Phase = 0;  // frame 0..14 at which it was woken

  TDiamond(int32_t x, int32_t y);
  void DoDraw() override;
  void OnStop() override;
  void PlaySound() override;
  // Slot 34: the frame 0..14 to show.
  virtual int32_t Frame();
  std::string ClassName() const override { return "TDiamond"; }
};

// Bomb, cell code 50: falls 18 steps per cell, never rolls, and explodes
// when a fall ends on anything but Nibbit or a burning cell.
class TBomb1 : public TPushing {
 public:
  TBomb1(int32_t x, int32_t y);
  bool NextAction() override;
  void OnStop() override;
  // Slot 28
  virtual bool TryFall();
  std::string ClassName() const override { return "TBomb1"; }
};

// Remote Bomb, cell code 51: never falls, not even over a gap.
class TBomb2 : public TPushing {
 public:
  TBomb2(int32_t x, int32_t y);
  void OnStop() override;
  std::string ClassName() const override { return "TBomb2"; }
};

// Planted Mine, cell code 52: explodes 72 steps after it is planted. It
// takes its cell from Nibbit as soon as he is headed elsewhere.
class TBomb3 : public TMoving {
 public:
  TBomb3(int32_t x, int32_t y);
  void DoStand() override;
  void DoDraw() override;
  std::string ClassName() const override { return "TBomb3"; }
};

//-----------------------------------------------------------------------------
// [SECTION] Explosions and transient objects
//-----------------------------------------------------------------------------

// Set when the Terminal has set off at least one Remote Bomb (its picture
// then animates). 0 when a level starts.
extern uint8_t TerminalUsed;

// Kinds of explosion.
constexpr uint8_t BlastPlain = 0;
constexpr uint8_t BlastLookie = 1;  // each burning cell becomes a Diamond

// Steps from catching a creature or bomb to its own explosion.
constexpr int32_t ChainDelay = 36;
// How many Remote Bombs the Terminal lists at most.
constexpr int32_t MaxRemoteBombs = 10000;

// Blows up the 3 x 3 block around (x, y) clipped to the level, rows top to
// bottom, left to right: Ice Walls are untouched, Nibbit is hurt (and spared
// when no more than 0.7 of him is there), creatures and bombs explode in
// their turn 36 steps later, every other cell burns. With delay > 0 a fuse
// of that many steps is appended instead.
void Explosion(int32_t x, int32_t y, int32_t delay, uint8_t kind);
// Destroys what is in a cell of a blast; withFuse: a fuse of 36 steps where
// it was drawn (a Lookie's fuse makes a Lookie explosion).
void ClearCell(int32_t x, int32_t y, bool withFuse);
// The Terminal: every Remote Bomb (reading order, at most 10000) explodes
// after 0..29 steps, one Random(30) each in that order.
void SetOffRemoteBombs();

// One burning cell, cell code 20, for 36 steps; a Lookie's becomes a
// Diamond unless one is there already. Brings its smoke along.
class TExpl : public TMoving {
 public:
  uint8_t IsLookie = 0;

  TExpl(int32_t x, int32_t y, uint8_t kind);
  void DoDraw() override;
  void Die() override;
  void DoStand() override;
  std::string ClassName() const override { return "TExpl"; }
};

// An invisible fuse: Explosion at its cell when its delay has run out.
// Whatever settled in the cell meanwhile is wiped before the blast.
class TTimer : public TGameObject {
 public:
  int32_t TimerX = 0, TimerY = 0;
  uint8_t Kind = 0;

  TTimer(int32_t x, int32_t y, int32_t delay, uint8_t kind);
  void Step() override;
  void DoStand() override;
  std::string ClassName() const override { return "TTimer"; }
};

// Something Nibbit eats, pulled into his mouth for 15 steps; it pays out
// when it ends. The cell is free for the rules from the start.
class TEated : public TVisualObject {
 public:
  int32_t AtX = 0, AtY = 0;          // the eaten cell
  int32_t TowardX = 0, TowardY = 0;  // unit step towards Nibbit
  float Shift = 0;                   // cells the picture moves towards Nibbit
  float Squeeze = 0;                 // cells the far corners are pulled in
  uint8_t Code = 0;                  // what was eaten

  TEated(int32_t x, int32_t y, int32_t towardX, int32_t towardY, float shift, float squeeze,
         uint8_t code);
  ~TEated() override;
  void Step() override;
  void DoDraw() override;
  void Die() override;
  void DoStand() override;
  std::string ClassName() const override { return "TEated"; }
};

// Drifting puffs: a Cloud puff (kind 0, five puffs, 72 steps) or the cloud
// of an explosion (kind 1, three puffs, 125..144 steps).
class TSmoke : public TVisualObject {
 public:
  struct TPuff {
    float x = 0, vx = 0, y = 0, vy = 0;
  };
  int32_t AtX = 0, AtY = 0;
  int32_t Count = 0;
  uint8_t Kind = 0;
  std::array<TPuff, 5> Puffs{};

  TSmoke(int32_t x, int32_t y, uint8_t kind);
  void Step() override;
  void DoDraw() override;
  // Slot 12: scatters the puffs (four PresentationRandom() each: x, y, vx,
  // vy) and drifts for steps.
  virtual void Spread(int32_t steps);
  // Slot 13: per-step action of state 4.
  virtual void Drift();
  std::string ClassName() const override { return "TSmoke"; }
};

// The wobble of a Droplet that has just come to rest: drawn instead of the
// cell's picture for 150 steps; the cell stays a Droplet for the rules.
class TTransformingStone : public TVisualObject {
 public:
  int32_t AtX = 0, AtY = 0;

  TTransformingStone(int32_t x, int32_t y);
  ~TTransformingStone() override;
  void Step() override;
  void DoDraw() override;
  void Die() override;
  void DoStand() override;
  std::string ClassName() const override { return "TTransformingStone"; }
};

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

// The flashes' picture generator back to its start state (part of ResetWorld).
void ResetFlashPictures();

// Chance per step that a free Thundercloud near Nibbit starts a flash.
constexpr double LightningChance = 0.005;

//-----------------------------------------------------------------------------
// [SECTION] Player
//-----------------------------------------------------------------------------

// DirectInput scan codes Nibbit reads.
constexpr uint8_t ScanSpace = DIK_SPACE;
constexpr uint8_t ScanUp = DIK_UP;
constexpr uint8_t ScanDown = DIK_DOWN;
constexpr uint8_t ScanLeft = DIK_LEFT;
constexpr uint8_t ScanRight = DIK_RIGHT;
constexpr uint8_t ScanLeftCtrl = DIK_LCONTROL;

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
