// uGameObjects: the game world's vocabulary and its objects.
// [SECTION] Cell kinds and level grid: the cell codes, the grid MapCells
//   and the small predicates every rule shares. Self-contained: needs only
//   uT for reporting unknown codes.
// The game objects follow in their own sections.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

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
constexpr uint8_t CellIceWall = 80;      // 80 + n shows frame n
constexpr uint8_t CellIceWallLast = 88;
constexpr uint8_t CellSnowflake = 100;   // 100 + n shows frame n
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
    {CellCloud, "Cloud", 260},  // frames 260..276, animated
    {CellThundercloud, "Thundercloud", 260},
    {CellExplosion, "Explosion", 97},
    {CellJawz, "Jawz", 64},
    {CellLookie, "Lookie", 74},
    {CellNibbit, "Nibbit", 600},
    {CellBomb, "Bomb", 1},
    {CellRemoteBomb, "Remote Bomb", 5},
    {CellMine, "Mine", 10},
    {CellDroplet, "Droplet", 200},
    {CellDiamond, "Diamond", 30},  // frames 30..44, animated
    {80, "Ice Wall", 140},
    {81, "Ice Wall", 141},
    {82, "Ice Wall", 142},
    {83, "Ice Wall", 143},
    {84, "Ice Wall", 144},
    {85, "Ice Wall", 145},
    {86, "Ice Wall", 146},
    {87, "Ice Wall", 147},
    {88, "Ice Wall", 148},
    {100, "Snowflake", 160},
    {101, "Snowflake", 161},
    {102, "Snowflake", 162},
    {CellPipe4, "Pipe", 132},
    {CellPipe2, "Pipe", 131},
    {CellPipe1, "Pipe", 130},
    {CellGravPipe4, "Gravitation Pipe", 122},
    {CellGravPipe2, "Gravitation Pipe", 121},
    {CellGravPipe1, "Gravitation Pipe", 120},
    {CellTerminal, "Terminal", 210},  // frames 210..222 once used
    {CellExit, "Exit", 80},           // 81 once no diamonds are needed
    {CellQuestion, "Question Mark", 170},  // frames 170..184, animated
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

// One cell of the grid.
struct TMapCell {
  uint8_t cImage = 0;  // code of the static picture; change only via SetCellImage
  uint8_t cType = 0;   // code of what the cell holds, for the rules
  TGameObject* cObject = nullptr;   // registered object (both cells while moving)
  TGameObject* cOverlay = nullptr;  // drawn instead of the static picture
  int32_t cPhase = 0;               // animation phase offset 0..999
  uint8_t cDirect = DirNone;        // orientation 0..3, 4 none
};

// The grid, indexed [x][y], y down. Lives for the whole run.
extern TMapCell MapCells[MapMaxSize][MapMaxSize];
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

// Whether a thing at rest at (x, y) starts to fall: no object there, a
// falling kind, and an empty cell below. Reads cType only.
bool CanStartFall(int32_t x, int32_t y);
// Whether a round thing at (x, y) rolls off its slippery support towards dx
// (-1 or +1): both cells of that side column empty.
bool CanStartSlide(int32_t x, int32_t y, int32_t dx);
