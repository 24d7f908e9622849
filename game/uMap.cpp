// uMap: see the header.
#include "game/uMap.h"

#include <array>
#include <cmath>

#include "config/uOptions.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "game/uGameObjects.h"
#include "game/uMapWin.h"

//-----------------------------------------------------------------------------
// [SECTION] Loading
//-----------------------------------------------------------------------------

TMap::TMap() {
  CurrentMap = this;
  MapObjects = this;
  MapPlayer = nullptr;
  LoadLevel();
  AttachDrawing();
}

TMap::TMap(const TNewLevelTag& level, const TCellWords& cells) {
  CurrentMap = this;
  MapObjects = this;
  MapPlayer = nullptr;
  PutLevel(level, cells);
  AttachDrawing();
}

// The shared quad and, with SimpleAnime, the batched cell renderer, both
// owned by the game screen; none without a screen that draws.
void TMap::AttachDrawing() {
  if (!CurrentGame) return;
  MapSprite = CurrentGame->AppendSharedQuad();
  TMaster* screen = CurrentGame->DrawingScreen();
  const TMapDrawing* drawing = MapSprite ? MapSprite->MapDrawing() : nullptr;
  if (drawing && screen && Options.SimpleAnime == 1) screen->Add(drawing->NewCells());
}

void TMap::LoadLevel() {
  TNewLevelTag level;
  TCellWords cells;
  bool read = false;
  bool chosen = false;
  if (Options.SeparateLevel == 1) {
    const std::string path = ReadLastLevelName(ProgramDir);
    if (!path.empty()) {
      chosen = true;
      read = GetLevelFromFile(path, level, cells);
    }
  }
  if (!chosen) {
    // A refused collection name was reported by the store already.
    if (CurrentGame && !CurrentGame->CollectionPath.empty())
      read =
          LoadCollectionLevel(CurrentGame->CollectionPath, CurrentGame->LevelIndex, level, cells);
  }
  if (!read) {
    LoadError = "TMap.LoadLevel: the level could not be loaded";
    ReportError(LoadError);
    MapWidth = MapHeight = 0;
    return;
  }
  PutLevel(level, cells);
}

bool TMap::PutLevel(const TNewLevelTag& level, const TCellWords& cells) {
  const int32_t w = level.Header.W, h = level.Header.H;
  MapWidth = MapHeight = 0;
  if (w < 1 || h < 1 || w > MapMaxSize || h > MapMaxSize || cells.size() != size_t(w) * size_t(h)) {
    LoadError = "TMap.LoadLevel: the level could not be loaded";
    ReportError(LoadError);
    return false;
  }
  // The rules and the view need exactly one Nibbit.
  int32_t nibbits = 0;
  for (uint16_t word : cells)
    if (CellCodeOf(word) == CellNibbit) ++nibbits;
  if (nibbits != 1) {
    LoadError = nibbits == 0 ? "TMap.LoadLevel: the level has no Nibbit"
                             : "TMap.LoadLevel: the level has " + IntToText(nibbits) +
                                   " Nibbits; it needs exactly one";
    ReportError(LoadError);
    return false;
  }

  LevelData = level;
  if (&cells != &LoadedCells) LoadedCells = cells;
  MapWidth = w;
  MapHeight = h;
  Gravity = level.Header.Gravity != 0 ? 1 : 0;
  TerminalUsed = 0;
  ChangedKinds.reset();
  Thunderclouds.Clear();
  // The phases are drawn in exactly this order, so that a level always
  // gets the same ones after the game screen's seed.
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      TMapCell& cell = MapCells[x][y];
      cell.cImage = 0;
      cell.cType = 0;
      cell.cObject = nullptr;
      cell.cOverlay = nullptr;
      cell.cPhase = int32_t(Random(1000));
      cell.cDirect = DirNone;
    }
  }
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint16_t word = cells[size_t(y) * size_t(w) + size_t(x)];
      TMapCell& cell = MapCells[x][y];
      cell.cImage = CellCodeOf(word);
      SetCellType(x, y, cell.cImage);
      cell.cDirect = CellDirOf(word);
    }
  }
  CreateObjects();
  Loaded = MapPlayer != nullptr;
  return Loaded;
}

namespace {

// The load-time slide test: like CanStartSlide but blind to cObject, since
// the cell below may already have become a moving object during the scan.
bool CanSlideAtLoad(int32_t x, int32_t y, int32_t dx) {
  if (!IsRoundKind(MapCells[x][y].cType)) return false;
  if (!InField(x, y + 1) || !IsSlipperyTop(MapCells[x][y + 1].cType)) return false;
  if (!InField(x + dx, y + 1)) return false;
  return MapCells[x + dx][y].cType == CellEmpty && MapCells[x + dx][y + 1].cType == CellEmpty;
}

}  // namespace

// Bottom row first, each row right to left: lower things act first.
void TMap::CreateObjects() {
  for (int32_t y = MapHeight - 1; y >= 0; --y) {
    for (int32_t x = MapWidth - 1; x >= 0; --x) {
      TMapCell& cell = MapCells[x][y];
      switch (cell.cType) {
        case CellExplosion: Add(new TExpl(x, y, BlastPlain)); break;
        case CellJawz: Add(new TEnemy(x, y, 0)); break;
        case CellLookie: Add(new TEnemy(x, y, 1)); break;
        case CellNibbit: {
          cell.cDirect = DirNone;
          MapPlayer = Add(new TPlayer(x, y));
          break;
        }
        case CellBomb:
          if (CanStartFall(x, y)) Add(new TBomb1(x, y));
          break;
        case CellDroplet:
        case CellDiamond:
          if (CanStartFall(x, y) || CanSlideAtLoad(x, y, -1) || CanSlideAtLoad(x, y, +1)) {
            if (cell.cType == CellDroplet)
              Add(new TStone(x, y));
            else
              Add(new TDiamond(x, y));
          }
          break;
        default: break;
      }
    }
  }
}

TMap::~TMap() {
  MapSprite = nullptr;
  CurrentMap = nullptr;
  FreeObjects();
}

void TMap::FreeObjects() {
  // Nibbit outlives the others: enemies ask whether he is alive.
  TBasic* player = MapPlayer && Contains(MapPlayer) ? MapPlayer : nullptr;
  if (player) Remove(player, true);
  FreeChildren();
  MapObjects = nullptr;
  FreeNode(player);
  MapPlayer = nullptr;
  EatenObject = nullptr;
}

bool TMap::Restart() {
  if (!Loaded || LoadedCells.empty()) return false;
  // The objects go as with the game screen withdrawn: no late points.
  TGameHost* const host = CurrentGame;
  CurrentGame = nullptr;
  CurrentMap = nullptr;
  FreeObjects();
  CurrentGame = host;
  CurrentMap = this;
  MapObjects = this;
  Age = 0;
  Loaded = false;
  const TNewLevelTag level = LevelData;
  return PutLevel(level, LoadedCells);
}

TPlayer* TMap::Player() const { return static_cast<TPlayer*>(MapPlayer); }

void TMap::WakeAround(int32_t x, int32_t y, uint8_t dir) { ::WakeAround(x, y, dir); }

//-----------------------------------------------------------------------------
// [SECTION] Each step
//-----------------------------------------------------------------------------

void TMap::BeforeStep() {
  try {
    Lightning();
    ZoomStep();
    SetWinCoords(false);
  } catch (...) {
    ShowMessageBox("sdfgsdfgf");
  }
}

TScanReach LightningScanReach() {
  // World units are 2 per display height.
  constexpr int32_t width = 1024, height = 768;
  return LightningReach(width, height, 64.f * 2.f / float(height));
}

TScanReach LightningReach(int32_t displayWidth, int32_t displayHeight, float cellSize) {
  return {int32_t(float(displayWidth) * cellSize * 0.5f),
          int32_t(float(displayHeight) * cellSize * 0.5f)};
}

// Free Thunderclouds near Nibbit flash now and then: one Random() per free
// cloud, rows top to bottom, each left to right. The grid's set of
// Thunderclouds gives the clouds of the window in that order.
void TMap::Lightning() {
  if (!MapPlayer) return;
  const TScanReach reach = LightningScanReach();
  const int32_t px = MapPlayer->x0, py = MapPlayer->y0;
  const int32_t left = MaxInt(0, px - reach.Columns),
                right = MinInt(MapWidth - 1, px + reach.Columns);
  const int32_t top = MaxInt(0, py - reach.Rows), bottom = MinInt(MapHeight - 1, py + reach.Rows);
  Thunderclouds.ForEachIn(left, top, right, bottom, [this](int32_t x, int32_t y) {
    const TMapCell& cell = MapCells[x][y];
    if (cell.cType == CellThundercloud && !cell.cObject && Random() < LightningChance)
      Add(new TBug(x, y));
  });
}

// The drawing is reached through the quad, never by name: see TMapDrawing.
void TMap::Render() {
  if (const TMapDrawing* drawing = MapSprite ? MapSprite->MapDrawing() : nullptr)
    drawing->Draw(*this);
}

void AddBloodBurst(int32_t count, float angle, float y, float x) {
  count = MinInt(MaxInt(count, 0), 128);
  const TMapDrawing* drawing = MapSprite ? MapSprite->MapDrawing() : nullptr;
  if (drawing && MapObjects) {
    MapObjects->Add(drawing->NewBloodBurst(count, angle, y, x));
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (angle != NoBloodAngle && i % 8 != 0) {
      for (int k = 0; k < 4; ++k) PresentationRandom();  // angle and factor for x, then for y
    } else {
      PresentationRandom();  // x
      PresentationRandom();  // y
    }
    PresentationRandom();  // the drop's scale
  }
}

//-----------------------------------------------------------------------------
// [SECTION] The grid as text
//-----------------------------------------------------------------------------

char CellChar(uint8_t code, uint8_t direction) {
  const uint8_t d = direction;
  switch (code) {
    case CellEmpty: return ' ';
    case CellCloud: return '.';
    case CellThundercloud: return '~';
    case CellExplosion: return '*';
    case CellJawz: return d < 4 ? ">^<v"[d] : 'J';
    case CellLookie: return d < 4 ? ")A(U"[d] : 'L';
    case CellNibbit: return '@';
    case CellBomb: return 'B';
    case CellRemoteBomb: return 'R';
    case CellMine: return 'M';
    case CellDroplet: return 'o';
    case CellDiamond: return '$';
    case CellPipe4: return '+';
    case CellPipe2: return d < 4 ? "-|-|"[d] : '%';
    case CellPipe1: return d < 4 ? "enws"[d] : '%';
    case CellGravPipe4: return '#';
    case CellGravPipe2: return d < 4 ? "=!=!"[d] : '%';
    case CellGravPipe1: return d < 4 ? "ENWS"[d] : '%';
    case CellTerminal: return 'T';
    case CellExit: return 'X';
    case CellQuestion: return '?';
    default: break;
  }
  if (code >= CellIceWall && code <= CellIceWallLast) return char('0' + (code - CellIceWall));
  if (code >= CellSnowflake && code <= CellSnowflakeLast) return char('x' + (code - CellSnowflake));
  return '%';
}

std::string MapToText() {
  std::string text;
  text.reserve(size_t(MapWidth + 1) * size_t(MapHeight));
  for (int32_t y = 0; y < MapHeight; ++y) {
    for (int32_t x = 0; x < MapWidth; ++x) {
      const TMapCell& cell = MapCells[x][y];
      uint8_t dir = cell.cDirect;
      if (cell.cType == CellJawz || cell.cType == CellLookie) {
        const auto* enemy = cell.cObject && cell.cObject->MyType == TypeEnemy
                                ? static_cast<const TMoving*>(cell.cObject)
                                : nullptr;
        dir = enemy ? enemy->Direct : DirNone;
      }
      text += CellChar(cell.cType, dir);
    }
    text += '\n';
  }
  return text;
}
