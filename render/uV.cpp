// uV: pixel tables, coordinate conversions, colours and vertex arithmetic.
#include "render/uV.h"

#include <cmath>
#include <iterator>
#include <string>

#include "core/uT.h"

float WorldLeft = 0, WorldRight = 0, WorldBottom = -1, WorldTop = 1;
float WorldWidth = 0, WorldHeight = 2, HalfWorldWidth = 0, HalfWorldHeight = 1;
float UnitsPerPixel = 0, HalfPixel = 0;
TPixelTable PixelXTable, PixelYTable;
int32_t PixelTableWidth = 0, PixelTableHeight = 0;
float ViewLeft = 0, ViewTop = 0, CellSize = 0;
float ViewWidth = 0, ViewHeight = 0, CellScale = 0;

namespace {
// Round to nearest, halves to even (the current rounding mode is never
// changed by the game).
int32_t RoundEven(float v) { return static_cast<int32_t>(std::nearbyint(v)); }
}  // namespace

void ResetViewGlobals() {
  WorldLeft = WorldRight = 0, WorldBottom = -1, WorldTop = 1;
  WorldWidth = 0, WorldHeight = 2, HalfWorldWidth = 0, HalfWorldHeight = 1;
  UnitsPerPixel = HalfPixel = 0;
  PixelXTable = TPixelTable{};
  PixelYTable = TPixelTable{};
  PixelTableWidth = PixelTableHeight = 0;
  ViewLeft = ViewTop = CellSize = 0;
  ViewWidth = ViewHeight = CellScale = 0;
}

float TPixelTable::operator[](int64_t i) const {
  if (i < 0 || i >= MaxPixelTable) {
    ReportError("uV.PixelTable: Index out of range, Index=" + std::to_string(i));
    return 0;
  }
  return Entries[i];
}

void InitPixelTables(int32_t width, int32_t height) {
  const int32_t w = width < 1 ? 1 : width;
  const int32_t h = height < 1 ? 1 : height;
  PixelTableWidth = w;
  PixelTableHeight = h;
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  WorldLeft = -W / H;
  WorldRight = W / H;
  WorldBottom = -1;
  WorldTop = 1;
  WorldWidth = WorldRight - WorldLeft;
  WorldHeight = WorldTop - WorldBottom;
  HalfWorldWidth = WorldWidth * 0.5f;
  HalfWorldHeight = WorldHeight * 0.5f;
  UnitsPerPixel = WorldWidth / W;
  HalfPixel = UnitsPerPixel / 2;
  PixelXTable = TPixelTable{};
  PixelYTable = TPixelTable{};
  for (int32_t i = 0; i < w && i < MaxPixelTable; ++i)
    PixelXTable.Entries[i] = static_cast<float>(i) * UnitsPerPixel - WorldRight + HalfPixel;
  for (int32_t j = 0; j < h && j < MaxPixelTable; ++j)
    PixelYTable.Entries[j] = -static_cast<float>(j) * UnitsPerPixel + WorldTop + HalfPixel;
}

float PixelLeftX(int32_t i) {
  return static_cast<float>(i) * UnitsPerPixel - WorldRight - HalfPixel;
}
float PixelTopY(int32_t j) { return -static_cast<float>(j) * UnitsPerPixel + WorldTop + HalfPixel; }

int32_t WorldToPixelX(float x) {
  return static_cast<int32_t>(std::trunc((x + WorldRight) / UnitsPerPixel));
}
int32_t WorldToPixelY(float y) {
  return static_cast<int32_t>(
      std::trunc((WorldTop - y) * static_cast<float>(PixelTableHeight) / WorldHeight));
}

TPixelPoint WorldToPixel(float x, float y) {
  return {RoundEven((x + WorldRight) * static_cast<float>(PixelTableWidth) / WorldWidth),
          RoundEven((WorldTop - y) * static_cast<float>(PixelTableHeight) / WorldHeight)};
}

void SnapToPixel(float& x, float& y) {
  const TPixelPoint p = WorldToPixel(x, y);
  x = (static_cast<float>(p.X) - 0.5f) * UnitsPerPixel - HalfWorldWidth;
  y = -(static_cast<float>(p.Y) - 0.5f) * UnitsPerPixel + HalfWorldHeight;
}

TWorldPoint MapToWorld(float mapX, float mapY) {
  TWorldPoint w{(mapX - ViewLeft) * CellSize - HalfWorldWidth,
                -(mapY - ViewTop) * CellSize + HalfWorldHeight};
  SnapToPixel(w.X, w.Y);
  return w;
}

float MapViewCellPixels() { return UnitsPerPixel > 0 ? CellSize / UnitsPerPixel : 0; }
// Within a thousandth of a pixel: CellSize is a product of UnitsPerPixel
// and need not divide back to exactly 64.
bool MapViewAtNaturalZoom() { return std::fabs(MapViewCellPixels() - 64.0f) < 1e-3f; }
float MapViewZoom() { return MapViewCellPixels() / 64.0f; }
float MapViewWidth() {
  const float p = MapViewCellPixels();
  return p > 0 ? static_cast<float>(PixelTableWidth) / p : 0;
}
float MapViewHeight() {
  const float p = MapViewCellPixels();
  return p > 0 ? static_cast<float>(PixelTableHeight - 64) / p : 0;
}

float PixelsToWorld(float n) { return n * UnitsPerPixel; }
int32_t WorldToPixels(float length) { return RoundEven(length / UnitsPerPixel); }

// ---------------------------------------------------------------------------
// [SECTION] Colours

uint32_t ColorRGBA(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return (a << 24) + (r << 16) + (g << 8) + b;
}
uint32_t ColorXRGB(uint32_t r, uint32_t g, uint32_t b) { return ColorRGBA(r, g, b, 255); }

D3DCOLORVALUE ColorToFloats(uint32_t color) {
  return {static_cast<float>((color >> 16) & 0xFF) / 255.0f,
          static_cast<float>((color >> 8) & 0xFF) / 255.0f,
          static_cast<float>(color & 0xFF) / 255.0f,
          static_cast<float>((color >> 24) & 0xFF) / 255.0f};
}

namespace {
// One component in 0..1 to a byte; out-of-range inputs are clamped so the
// byte never spills into its neighbour.
uint32_t ToByte(float v) {
  const int32_t b = RoundEven(v * 255.0f);
  return static_cast<uint32_t>(b < 0 ? 0 : b > 255 ? 255 : b);
}
}  // namespace

uint32_t FloatsToColor(float r, float g, float b, float a) {
  return ColorRGBA(ToByte(r), ToByte(g), ToByte(b), ToByte(a));
}

uint32_t WithAlpha(uint32_t color, float alpha) { return color | (ToByte(alpha) << 24); }

D3DCOLORVALUE LerpColor(const D3DCOLORVALUE& from, const D3DCOLORVALUE& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

// ---------------------------------------------------------------------------
// [SECTION] Vertex formats

namespace {
struct TVertexTypeRow {
  uint32_t FVF;
  int32_t Size;
};
// Indexed by vertex-buffer type - 1.
constexpr TVertexTypeRow VertexTypes[] = {
    {D3DFVF_XYZ | D3DFVF_DIFFUSE, sizeof(TVertex1)},                  // 1: 66
    {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE, sizeof(TVertex2)},  // 2: 82
    {D3DFVF_XYZRHW | D3DFVF_TEX1, sizeof(TVertex3)},                  // 3: 260
    {D3DFVF_XYZ | D3DFVF_TEX1, sizeof(TVertex4)},                     // 4: 258
    {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, sizeof(TVertex5)},    // 5: 322
};
static_assert(std::size(VertexTypes) == 5);
static_assert(VertexTypes[0].FVF == 66 && VertexTypes[1].FVF == 82 && VertexTypes[2].FVF == 260 &&
              VertexTypes[3].FVF == 258 && VertexTypes[4].FVF == 322);
}  // namespace

uint32_t GetVertexShader(uint32_t type) {
  if (type < 1 || type > 5) {
    ReportError("uV.GetVertexShader: Unknown vertex buffer type");
    return 0;
  }
  return VertexTypes[type - 1].FVF;
}

int32_t GetVertexSize(uint32_t type) {
  if (type < 1 || type > 5) {
    ReportError("uV.GetVertexSize: Unknown vertex buffer type");
    return 0;
  }
  return VertexTypes[type - 1].Size;
}

uint32_t GetPrimitiveCount(uint32_t primitiveType, int32_t vertexCount) {
  switch (primitiveType) {
    case 0: return 0;
    case D3DPT_POINTLIST: return static_cast<uint32_t>(vertexCount < 0 ? 0 : vertexCount);
    case D3DPT_TRIANGLELIST: return static_cast<uint32_t>(vertexCount < 0 ? 0 : vertexCount / 3);
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return static_cast<uint32_t>(vertexCount < 2 ? 0 : vertexCount - 2);
    default: ReportError("uV.GetPrimitiveCount: Unknown vertex buffer type"); return 0;
  }
}

int32_t GetVertexCount(uint32_t primitiveType, uint32_t primitiveCount) {
  const int32_t p = static_cast<int32_t>(primitiveCount);
  switch (primitiveType) {
    case 0: return 0;
    case D3DPT_POINTLIST: return p;
    case D3DPT_TRIANGLELIST: return 3 * p;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return p + 2;
    default: ReportError("uV.GetVertexCount: Unknown vertex buffer type"); return 0;
  }
}
