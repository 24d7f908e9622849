// uCells: see the header.
#include "game/uCells.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/uFrame.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "game/uGameObjects.h"
#include "game/uMap.h"
#include "game/uMapWin.h"
#include "render/uDebug.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uVec.h"

namespace {

struct TUV {
  float U, V;
};
// Texture coordinates at the corners top-left, top-right, bottom-left,
// bottom-right for a cell orientation: 1 turns the picture a quarter
// counter-clockwise, 2 half round, 3 a quarter clockwise, any other keeps
// it upright (the turns of the shared quad's PlaceAligned).
constexpr TUV Turns[4][4] = {
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
    {{1, 0}, {1, 1}, {0, 0}, {0, 1}},
    {{1, 1}, {0, 1}, {1, 0}, {0, 0}},
    {{0, 1}, {0, 0}, {1, 1}, {1, 0}},
};
// The corner of each of a cell's six template vertices.
constexpr int32_t CornerOfVertex[6] = {0, 1, 2, 1, 2, 3};

int32_t RoundFrame(int64_t t, int32_t period, int32_t frames) {
  return int32_t(std::lround(double(t % period) / double(period) * double(frames)));
}

}  // namespace

TCells::TCells() {
  ChangedKinds.reset();
  Diffuse = 0xFFFFFFFF;
  for (auto& list : Lists) list.reserve(KindListSize);
  BuildTemplates(TemplateColumns, TemplateRows);
  CellBatch = this;
}

TCells::~TCells() {
  ReleaseInterface(Buffer);
  if (CellBatch == this) CellBatch = nullptr;
}

int32_t TCells::RestoreDeviceObjects() {
  CreateBuffer();
  return 0;
}

void TCells::InvalidateDeviceObjects() {
  ReleaseInterface(Buffer);
  Filled = false;
}

void TCells::CreateBuffer() {
  if (WinCellsX > TemplateCols || WinCellsY > TemplateRowsBuilt)
    BuildTemplates(std::max(WinCellsX, TemplateCols), std::max(WinCellsY, TemplateRowsBuilt));
  const int32_t size = WinCellsX * WinCellsY * BytesPerCell;
  if (size == 0 || !D3DDevice) return;
  if (Buffer && size == BufferSize) return;
  BufferSize = size;
  ReleaseInterface(Buffer);
  CheckD3D(D3DDevice->CreateVertexBuffer(uint32_t(BufferSize), D3DUSAGE_WRITEONLY, VertexFormat,
                                         D3DPOOL_MANAGED, &Buffer));
  Filled = false;
}

void TCells::BuildTemplates(int32_t columns, int32_t rows) {
  TemplateCols = columns;
  TemplateRowsBuilt = rows;
  Templates.assign(size_t(columns) * size_t(rows) * VerticesPerCell, TVertex5{});
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < columns; ++j) {
      TVertex5* v = &Templates[(size_t(i) * size_t(columns) + size_t(j)) * VerticesPerCell];
      const float x0 = float(j), x1 = float(j + 1), y0 = -float(i), y1 = -float(i) - 1;
      const float corner[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
      for (int32_t k = 0; k < VerticesPerCell; ++k) {
        const int32_t c = CornerOfVertex[k];
        v[k] = {corner[c][0], corner[c][1], 0, Diffuse, Turns[0][c].U, Turns[0][c].V};
      }
    }
  }
}

void TCells::Rebuild() {
  for (auto& list : Lists) list.clear();
  WinLeft = int32_t(ViewLeft);
  WinTop = int32_t(ViewTop);
  WinRight = std::min(WinLeft + WinCellsX, MapWidth) - 1;
  WinBottom = std::min(WinTop + WinCellsY, MapHeight) - 1;
  for (int32_t y = std::max(WinTop, 0); y <= WinBottom; ++y)
    for (int32_t x = std::max(WinLeft, 0); x <= WinRight; ++x) {
      const TMapCell& cell = MapCells[x][y];
      Lists[size_t(GetIndexCell(cell.cImage))].push_back({x, y, cell.cDirect});
    }
  ChangedKinds.reset();
  Filled = false;
  ++Rebuilds;
}

void TCells::FillAll() {
  if (!Buffer) return;
  uint8_t* data = nullptr;
  const HRESULT r = Buffer->Lock(0, 0, &data, D3DLOCK_DISCARD);
  if (r < 0 || !data) {
    CheckD3D(r);
    return;
  }
  auto* out = reinterpret_cast<TVertex5*>(data);
  const int32_t capacity = BufferSize / VertexStride;
  int32_t next = 0;
  for (int32_t k = 1; k < KindCount; ++k) {
    FirstVertex[size_t(k)] = next;
    for (const TEntry& e : Lists[size_t(k)]) {
      const int32_t col = e.X - WinLeft, row = e.Y - WinTop;
      // The window never holds more cells than the buffer and templates.
      if (next + VerticesPerCell > capacity || col < 0 || row < 0 || col >= TemplateCols ||
          row >= TemplateRowsBuilt)
        continue;
      const TVertex5* t =
          &Templates[(size_t(row) * size_t(TemplateCols) + size_t(col)) * VerticesPerCell];
      const TUV* turn = Turns[e.Direct >= 1 && e.Direct <= 3 ? e.Direct : 0];
      for (int32_t v = 0; v < VerticesPerCell; ++v) {
        out[next + v] = t[v];
        out[next + v].U = turn[CornerOfVertex[v]].U;
        out[next + v].V = turn[CornerOfVertex[v]].V;
      }
      next += VerticesPerCell;
    }
    Triangles[size_t(k)] = (next - FirstVertex[size_t(k)]) / 3;
  }
  Buffer->Unlock();
  Filled = true;
}

int32_t TCells::FillKind(int32_t kind) {
  if (kind < 1 || kind >= KindCount) return 0;
  if (!Filled) FillAll();
  return Filled ? Triangles[size_t(kind)] : 0;
}

void TCells::Draw() {
  TKindSet others = ChangedKinds;
  others.reset(0);
  if (others.any() || int32_t(ViewLeft) != WinLeft || int32_t(ViewTop) != WinTop) Rebuild();
  for (int32_t k = 1; k < KindCount; ++k) DrawType(k);
}

void TCells::PrepareDraw() {
  if (!D3DDevice || !Buffer) return;
  CheckD3D(D3DDevice->SetStreamSource(0, Buffer, VertexStride));
  CheckD3D(D3DDevice->SetVertexShader(VertexFormat));
  ASB(Block(BlockAlphaTexture));
  Scale = CellSize;
  if (CellScale < 1) ASB(Block(BlockSmoothing));
  OffsetX = -(ViewLeft - std::trunc(ViewLeft)) * CellSize - HalfWorldWidth;
  OffsetY = (ViewTop - std::trunc(ViewTop)) * CellSize + HalfWorldHeight;
  SnapToPixel(OffsetX, OffsetY);
  D3DMATRIX m;
  GetWorldMatrix(m);
  CheckD3D(D3DDevice->SetTransform(D3DTS_WORLD, &m));
}

void TCells::GetWorldMatrix(D3DMATRIX& out) const {
  out = MatMultiply(MatTranslation(OffsetX, OffsetY, 0), MatScaling(Scale, Scale, 1));
}

int32_t TCells::KindPicture(int32_t kind) const {
  const int64_t t = int64_t(StepCounter);
  switch (kind) {
    case 1:
    case 2: return SlotCloud + RoundFrame(t, 200, 16);
    case 11: return SlotDiamond + RoundFrame(t, 60, 14);
    case 32: return SlotQuestion + RoundFrame(t, 44, 14);
    case 30: return SlotTerminal + (TerminalUsed == 1 ? int32_t((Age / 3) % 13) : 0);
    default: break;
  }
  if (kind < 1 || kind >= KindCount) {
    ReportError("TCells.DrawType: unknown cell type");
    return NoPicture;
  }
  // Every other kind shows as a cell of it does, the Exit open or closed
  // by the Diamonds still needed.
  return CellPicture(0, 0, CellKinds[size_t(kind)].Code);
}

void TCells::DrawType(int32_t kind) {
  const int32_t triangles = FillKind(kind);
  if (triangles == 0 || !Buffer || !D3DDevice) return;
  const int32_t slot = KindPicture(kind);
  if (slot == NoPicture) return;
  ST(0, SlotTexture(slot));
  CheckD3D(D3DDevice->DrawPrimitive(D3DPT_TRIANGLELIST, uint32_t(FirstVertex[size_t(kind)]),
                                    uint32_t(triangles)));
}
