// uGameObjects: see the header.
#include "game/uGameObjects.h"

#include <numbers>

#include "core/uT.h"

//-----------------------------------------------------------------------------
// [SECTION] Cell kinds and level grid
//-----------------------------------------------------------------------------

TMapCell MapCells[MapMaxSize][MapMaxSize];
int32_t MapWidth = 0;
int32_t MapHeight = 0;
uint8_t Gravity = 0;
TKindSet ChangedKinds;

int32_t GetIndexCell(uint8_t code) {
  int32_t kind = KindOfCode(code);
  if (kind < 0) {
    ReportError("uT.GetIndexCell: unknown cell type");
    return 0;
  }
  return kind;
}

float AngleOf(uint8_t dir) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (dir) {
    case DirUp: return pi / 2;
    case DirLeft: return pi;
    case DirDown: return 3 * pi / 2;
    default: return 0;
  }
}

void SetCellImage(int32_t x, int32_t y, uint8_t code) {
  TMapCell& cell = MapCells[x][y];
  ChangedKinds.set(size_t(GetIndexCell(code)));
  ChangedKinds.set(size_t(GetIndexCell(cell.cImage)));
  cell.cImage = code;
}

bool CanStartFall(int32_t x, int32_t y) {
  if (!InField(x, y) || !InField(x, y + 1)) return false;
  const TMapCell& cell = MapCells[x][y];
  return cell.cObject == nullptr && IsFallingKind(cell.cType) && MapCells[x][y + 1].cType == 0;
}

bool CanStartSlide(int32_t x, int32_t y, int32_t dx) {
  if (!InField(x, y) || !InField(x + dx, y + 1)) return false;
  const TMapCell& cell = MapCells[x][y];
  return cell.cObject == nullptr && IsRoundKind(cell.cType) &&
         IsSlipperyTop(MapCells[x][y + 1].cType) && MapCells[x + dx][y].cType == 0 &&
         MapCells[x + dx][y + 1].cType == 0;
}
