// uVisual: TVisual and the rectangles, the map-attached rectangle and the
// tiled pictures.
#include "render/uVisual.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "config/uOptions.h"
#include "core/uFrame.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "platform/Files.h"
#include "render/uDebug.h"
#include "render/uStateBlocks.h"
#include "render/uTGA.h"
#include "render/uTex.h"
#include "render/uVec.h"

namespace {

int32_t RoundEven(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

// The picture record of a slot; an empty record for an empty or unknown
// slot, so that a primitive naming it draws without a texture.
TTexRec SlotRec(int32_t slot) {
  if (!TexArr || slot < 0 || slot >= TexSlotCount) return {};
  return TexArr->Tex[slot];
}

float Ratio(int32_t part, int32_t whole) {
  return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.0f;
}

// World x and y of a pixel corner as the pixel-placed rectangles compute
// them from the settings' halves.
float CornerX(int32_t px) {
  return static_cast<float>(px - Options.HalfWidth) * UnitsPerPixel - HalfPixel;
}
float CornerY(int32_t py, float halfPixelSign) {
  return static_cast<float>(Options.HalfHeight - py) * UnitsPerPixel + halfPixelSign * HalfPixel;
}

void Check(HRESULT r) {
  if (r < 0) CheckD3D(r);
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] TVisual

TVisual::TVisual() = default;

TVisual::~TVisual() { ReleaseInterface(VertexBuffer); }

void TVisual::SetPrimitiveType(uint32_t type) { PrimitiveType = type; }

void TVisual::SetVertexCount(int32_t n) {
  if (n <= 0) {
    ReportError("Vertex count equal zero");
    n = 0;
  }
  VertexCount = n;
  PrimitiveCount = GetPrimitiveCount(PrimitiveType, n);
  VertexBufferSize = n * VertexSize;
  Vertices.assign(static_cast<size_t>(VertexBufferSize), 0);
}

void TVisual::SetPrimitiveCount(uint32_t p) {
  if (p == 0) ReportError("Primitive count equal zero");
  const int32_t n = GetVertexCount(PrimitiveType, p);
  SetVertexCount(n);
  // Kept as asked: a strip of p triangles has p + 2 vertices either way.
  if (n > 0) PrimitiveCount = p;
}

void TVisual::SetVertexType(uint8_t t) {
  VertexType = t;
  FVF = GetVertexShader(t);
  VertexSize = GetVertexSize(t);
}

void TVisual::CreateVertexBuffer() {
  ReleaseInterface(VertexBuffer);
  // An empty vertex array has nothing to hold; its fault was reported.
  if (VertexBufferSize <= 0 || !D3DDevice) return;
  Check(D3DDevice->CreateVertexBuffer(static_cast<uint32_t>(VertexBufferSize), D3DUSAGE_WRITEONLY,
                                      FVF, D3DPOOL_MANAGED, &VertexBuffer));
}

void TVisual::BuildVertices() {}

HRESULT TVisual::FillVertexBuffer() {
  if (!VertexBuffer) return D3D_OK;
  uint8_t* data = nullptr;
  HRESULT r = VertexBuffer->Lock(0, 0, &data, 0);
  if (r < 0) {
    CheckD3D(r);
    return r;
  }
  std::memcpy(data, Vertices.data(), Vertices.size());
  r = VertexBuffer->Unlock();
  Check(r);
  return r;
}

void TVisual::DrawPrimitives() {}

int32_t TVisual::RestoreDeviceObjects() {
  CreateVertexBuffer();
  FillVertexBuffer();
  return 0;
}

void TVisual::InvalidateDeviceObjects() { ReleaseInterface(VertexBuffer); }

void TVisual::Render() {
  if (!Visible) return;
  PrepareRender();
  DrawPrimitives();
}

std::string TVisual::ClassName() const { return "TVisual"; }

void TVisual::SetStream() {
  if (!D3DDevice) return;
  Check(D3DDevice->SetStreamSource(0, VertexBuffer, static_cast<uint32_t>(VertexSize)));
  Check(D3DDevice->SetVertexShader(FVF));
}

void TVisual::DrawAll() {
  if (!D3DDevice || !VertexBuffer || PrimitiveCount == 0) return;
  Check(D3DDevice->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(PrimitiveType), 0, PrimitiveCount));
}

void TVisual::SetWorld(bool useMatrix) {
  if (!D3DDevice) return;
  D3DMATRIX m = MatIdentity();
  if (useMatrix) GetWorldMatrix(m);
  Check(D3DDevice->SetTransform(D3DTS_WORLD, &m));
}

// ---------------------------------------------------------------------------
// [SECTION] TTexRect

TTexRect::TTexRect() {
  SetPrimitiveType(D3DPT_TRIANGLESTRIP);
  SetVertexType(5);
  SetVertexCount(4);
  CreateVertexBuffer();
  StateBlock = BlockNone;
  Color = 0xFFFFFFFF;
}

void TTexRect::PlaceCorners(float left, float top, int32_t turn) {
  const float r = left + Width, b = top - Height;
  const float xs[4][4] = {
      {left, r, left, r}, {left, left, r, r}, {r, left, r, left}, {r, r, left, left}};
  const float ys[4][4] = {{top, top, b, b}, {b, top, b, top}, {b, b, top, top}, {top, b, top, b}};
  const int32_t t = turn & 3;
  TVertex5* v = V5();
  for (int i = 0; i < 4; ++i) {
    v[i].X = xs[t][i];
    v[i].Y = ys[t][i];
    v[i].Z = 0;
    v[i].Color = Color;
  }
}

void TTexRect::SetFromTexture(int32_t x, int32_t y, bool centred) {
  const TTexRec rec = SlotRec(TexIndex);
  SetWidth(PixelsToWorld(static_cast<float>(rec.Width)));
  SetHeight(PixelsToWorld(static_cast<float>(rec.Height)));
  if (centred) {
    PixelX = Options.HalfWidth - RoundEven(HalfWidth / UnitsPerPixel);
    PixelY = Options.HalfHeight - RoundEven(HalfHeight / UnitsPerPixel);
  } else {
    PixelX = x;
    PixelY = y;
  }
  PlaceCorners(CornerX(PixelX), CornerY(PixelY, -1), 0);
  SetTexCoords(0, 0, Ratio(rec.Width, rec.TexWidth), Ratio(rec.Height, rec.TexHeight));
  SetLeft(PixelXTable[PixelX]);
  SetTop(PixelYTable[PixelY]);
}

void TTexRect::SetRectPixels(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  SetRectPixelsTurned(left, top, right, bottom, 0);
}

void TTexRect::SetRectPixelsTurned(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   int32_t turn) {
  SetWidth(PixelsToWorld(static_cast<float>(right - left)));
  SetHeight(PixelsToWorld(static_cast<float>(bottom - top)));
  PixelX = left;
  PixelY = top;
  const float l = CornerX(left), t = CornerY(top, +1);
  SetLeft(l);
  SetTop(t);
  PlaceCorners(l, t, turn);
}

void TTexRect::FitTexture() {
  const TTexRec rec = SlotRec(TexIndex);
  SetWidth(PixelsToWorld(static_cast<float>(rec.Width)));
  SetHeight(PixelsToWorld(static_cast<float>(rec.Height)));
  SetTexCoords(0, 0, Ratio(rec.Width, rec.TexWidth), Ratio(rec.Height, rec.TexHeight));
}

void TTexRect::SetTexRectPixels(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const TTexRec rec = SlotRec(TexIndex);
  SetTexCoords(Ratio(left, rec.TexWidth), Ratio(top, rec.TexHeight), Ratio(right, rec.TexWidth),
               Ratio(bottom, rec.TexHeight));
}

void TTexRect::SetTexCoords(float u0, float v0, float u1, float v1) {
  TVertex5* v = V5();
  v[0].U = u0, v[0].V = v0;
  v[1].U = u1, v[1].V = v0;
  v[2].U = u0, v[2].V = v1;
  v[3].U = u1, v[3].V = v1;
}

void TTexRect::SetFullTexCoords() { SetTexCoords(0, 0, 1, 1); }

void TTexRect::SetCenteredVertices() {
  TVertex5* v = V5();
  const float xs[4] = {-HalfWidth, HalfWidth, -HalfWidth, HalfWidth};
  const float ys[4] = {HalfHeight, HalfHeight, -HalfHeight, -HalfHeight};
  for (int i = 0; i < 4; ++i) {
    v[i].X = xs[i];
    v[i].Y = ys[i];
    v[i].Z = 0;
  }
}

void TTexRect::MoveToPixel(int32_t x, int32_t y) {
  PixelX = x;
  PixelY = y;
  PlaceCorners(CornerX(x), CornerY(y, -1), 0);
}

void TTexRect::SetColor(uint32_t c) {
  if (c == Color) return;
  Color = c;
  TVertex5* v = V5();
  for (int i = 0; i < VertexCount; ++i) v[i].Color = c;
  FillVertexBuffer();
}

void TTexRect::PrepareRender() {
  SetStream();
  ASB(Block(static_cast<int32_t>(StateBlock)));
  SetWorld(UseTransform != 0);
  ST(0, SlotTexture(TexIndex));
}

void TTexRect::DrawPrimitives() { DrawAll(); }

std::string TTexRect::ClassName() const { return "TTexRect"; }

// ---------------------------------------------------------------------------
// [SECTION] TColorRect

TColorRect::TColorRect() {
  SetPrimitiveType(D3DPT_TRIANGLESTRIP);
  SetVertexType(1);
  SetVertexCount(4);
  CreateVertexBuffer();
  StateBlock = BlockNone;
}

void TColorRect::SetRectPixels(int32_t x, int32_t y, int32_t width, int32_t height) {
  PixelX = x;
  PixelY = y;
  SetWidth(PixelsToWorld(static_cast<float>(width)));
  SetHeight(PixelsToWorld(static_cast<float>(height)));
  SetLeft(PixelXTable[x]);
  SetTop(PixelYTable[y]);
  const float l = CornerX(x), t = CornerY(y, +1);
  const float xs[4] = {l, l + Width, l, l + Width};
  const float ys[4] = {t, t, t - Height, t - Height};
  TVertex1* v = V1();
  for (int i = 0; i < 4; ++i) {
    v[i].X = xs[i];
    v[i].Y = ys[i];
    v[i].Z = 0;
  }
}

void TColorRect::SetCenteredSize(float width, float height) {
  SetWidth(width);
  SetHeight(height);
  SetLeft(-HalfWidth);
  SetTop(HalfHeight);
  PixelX = WorldToPixelX(Left());
  PixelY = WorldToPixelY(Top());
  const float l = CornerX(PixelX), t = CornerY(PixelY, +1);
  const float xs[4] = {l, l + Width, l, l + Width};
  const float ys[4] = {t, t, t - Height, t - Height};
  TVertex1* v = V1();
  for (int i = 0; i < 4; ++i) {
    v[i].X = xs[i];
    v[i].Y = ys[i];
    v[i].Z = 0;
  }
}

void TColorRect::SetColor(uint32_t c) { SetCornerColors(c, c, c, c); }

void TColorRect::SetCornerColors(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                                 uint32_t bottomRight) {
  TVertex1* v = V1();
  v[0].Color = topLeft;
  v[1].Color = topRight;
  v[2].Color = bottomLeft;
  v[3].Color = bottomRight;
}

void TColorRect::PrepareRender() {
  SetStream();
  ASB(Block(static_cast<int32_t>(StateBlock)));
  SetWorld(UseTransform != 0);
}

void TColorRect::DrawPrimitives() { DrawAll(); }

std::string TColorRect::ClassName() const { return "TColorRect"; }

// ---------------------------------------------------------------------------
// [SECTION] TTexRectXYZ

TTexRectXYZ::TTexRectXYZ(const D3DVECTOR& a, const D3DVECTOR& b) {
  SetPrimitiveType(D3DPT_TRIANGLESTRIP);
  SetVertexType(5);
  SetVertexCount(4);
  SetCorners(a, b);
  SetTexCoords(0, 0, 1, 1);
  CreateVertexBuffer();
}

void TTexRectXYZ::SetCorners(const D3DVECTOR& a, const D3DVECTOR& b) {
  TVertex5* v = V5();
  v[0].X = a.x, v[0].Y = a.y, v[0].Z = a.z;
  v[1].X = b.x, v[1].Y = a.y, v[1].Z = a.z;
  v[2].X = a.x, v[2].Y = b.y, v[2].Z = b.z;
  v[3].X = b.x, v[3].Y = b.y, v[3].Z = b.z;
  for (int i = 0; i < 4; ++i) v[i].Color = Color;
}

void TTexRectXYZ::SetTexCoords(float u0, float v0, float u1, float v1) {
  TVertex5* v = V5();
  v[0].U = u0, v[0].V = v0;
  v[1].U = u1, v[1].V = v0;
  v[2].U = u0, v[2].V = v1;
  v[3].U = u1, v[3].V = v1;
}

void TTexRectXYZ::PrepareRender() {
  SetStream();
  ASB(Block(static_cast<int32_t>(StateBlock)));
  if (Smooth) ASB(Block(BlockSmoothing));
  SetWorld(true);
  ST(0, SlotTexture(TexIndex));
}

void TTexRectXYZ::DrawPrimitives() { DrawAll(); }

std::string TTexRectXYZ::ClassName() const { return "TTexRectXYZ"; }

// ---------------------------------------------------------------------------
// [SECTION] TMapTexRect

TMapTexRect::TMapTexRect(int32_t slot, float mapX, float mapY) {
  Color = 0xFFFFFFFF;
  SetPrimitiveType(D3DPT_TRIANGLESTRIP);
  SetVertexType(5);
  SetVertexCount(4);
  CreateVertexBuffer();
  SetTexture(slot);
  SetCenteredVertices();
  SetFullTexCoords();
  SetMapX(mapX);
  SetMapY(mapY);
  FillVertexBuffer();
}

void TMapTexRect::SetTexture(int32_t slot) {
  TexIndex = slot;
  const TTexRec rec = SlotRec(slot);
  SetWidth(PixelsToWorld(static_cast<float>(rec.Width)));
  SetHeight(PixelsToWorld(static_cast<float>(rec.Height)));
  CellsWide = static_cast<float>(rec.Width) / 64.0f;
  CellsHigh = static_cast<float>(rec.Height) / 64.0f;
}

void TMapTexRect::SetCenteredVertices() {
  TVertex5* v = V5();
  const float xs[4] = {-HalfWidth, HalfWidth, -HalfWidth, HalfWidth};
  const float ys[4] = {HalfHeight, HalfHeight, -HalfHeight, -HalfHeight};
  for (int i = 0; i < 4; ++i) {
    v[i].X = xs[i];
    v[i].Y = ys[i];
    v[i].Z = 0;
    v[i].Color = Color;
  }
}

void TMapTexRect::SetFullTexCoords() {
  const TTexRec rec = SlotRec(TexIndex);
  const float u = Ratio(rec.Width, rec.TexWidth), w = Ratio(rec.Height, rec.TexHeight);
  TVertex5* v = V5();
  v[0].U = 0, v[0].V = 0;
  v[1].U = u, v[1].V = 0;
  v[2].U = 0, v[2].V = w;
  v[3].U = u, v[3].V = w;
}

bool TMapTexRect::IsInView() {
  return Visible && MapRight >= ViewLeft && ViewLeft + MapViewWidth() >= MapLeft &&
         MapBottom >= ViewTop && ViewTop + MapViewHeight() >= MapTop;
}

void PlaceAtMapPosition(TPrior& node, float mapX, float mapY) {
  const TWorldPoint p = MapToWorld(mapX, mapY);
  node.X = p.X;
  node.Y = p.Y;
  if (MapViewAtNaturalZoom()) {
    node.Scaled = 0;
  } else {
    node.Scaled = 1;
    node.ScaleX = node.ScaleY = MapViewZoom();
  }
}

void TMapTexRect::UpdatePlacement() { PlaceAtMapPosition(*this, MapX, MapY); }

void TMapTexRect::ApplyStates() {
  ASB(Block(BlockAlphaTexture));
  if (!MapViewAtNaturalZoom()) ASB(Block(BlockSmoothing));
}

void TMapTexRect::SetColor(uint32_t c) {
  if (c == Color) return;
  Color = c;
  TVertex5* v = V5();
  for (int i = 0; i < VertexCount; ++i) v[i].Color = c;
  FillVertexBuffer();
}

void TMapTexRect::SetMapX(float x) {
  MapX = x;
  MapLeft = x - CellsWide / 2;
  MapRight = x + CellsWide / 2;
}

void TMapTexRect::SetMapY(float y) {
  MapY = y;
  MapTop = y - CellsHigh / 2;
  MapBottom = y + CellsHigh / 2;
}

void TMapTexRect::PrepareRender() {
  UpdatePlacement();
  SetStream();
  ApplyStates();
  SetWorld(true);
  ST(0, SlotTexture(TexIndex));
}

void TMapTexRect::Render() {
  if (!IsInView()) return;
  PrepareRender();
  DrawAll();
}

std::string TMapTexRect::ClassName() const { return "TMapTexRect"; }

// ---------------------------------------------------------------------------
// [SECTION] TTexRect256

TTexRect256::TTexRect256(int32_t x, int32_t y, const std::string& path, bool centred) {
  SetPrimitiveType(D3DPT_TRIANGLELIST);
  SetVertexType(5);
  Color = 0xFFFFFFFF;
  PixelX = x;
  PixelY = y;
  FileName = ProgramDir + path;
  for (char& c : FileName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Centered = centred ? 1 : 0;
  TileSize = 256;
  SetRectCount();
  // A refused picture ends the constructor, so the destructor will not
  // release what was made before the refusal.
  try {
    RestoreDeviceObjects();
  } catch (...) {
    InvalidateDeviceObjects();
    throw;
  }
}

TTexRect256::~TTexRect256() { ReleaseTiles(); }

void TTexRect256::SetRectCount() {
  TTGAHeader header;
  ReadTGAHeader(FileName, header);
  const bool tga = FileName.size() >= 4 && FileName.compare(FileName.size() - 4, 4, ".tga") == 0;
  if (!FileExists(FileName) || !tga || header.Bits != 32)
    ReportError("TTexRect256.SetRectCount: QueryFileFormat failed");
  PicWidth = header.Width;
  PicHeight = header.Height;
  TilesX = (PicWidth + TileSize - 1) / TileSize;
  TilesY = (PicHeight + TileSize - 1) / TileSize;
  TileCount = TilesX * TilesY;
}

void TTexRect256::SetLeft(float x) {
  X = x + HalfWidth;
  PixelX = WorldToPixelX(x);
}

void TTexRect256::SetTop(float y) {
  Y = y - HalfHeight;
  PixelY = WorldToPixelY(y);
}

void TTexRect256::SetColor(uint32_t c) {
  if (c == Color) return;
  Color = c;
  SetVertexColors(c);
  FillVertexBuffer();
}

void TTexRect256::SetVertexColors(uint32_t c) {
  TVertex5* v = V5();
  for (int i = 0; i < VertexCount; ++i) v[i].Color = c;
}

void TTexRect256::ReleaseTiles() {
  for (auto& tile : Tiles) ReleaseInterface(tile);
}

void TTexRect256::CreateTiles() {
  for (int32_t i = 0; i < TileCount && i < MaxTiles; ++i) {
    ReleaseInterface(Tiles[i]);
    CreateTextureDirect(TileSize, TileSize, 0, 0, static_cast<D3DFORMAT>(TextureFormat),
                        D3DPOOL_MANAGED, Tiles[i]);
  }
}

void TTexRect256::FillTiles() {
  int32_t w = 0, h = 0;
  // Read before any tile is locked: a refused file then leaves no lock.
  const std::vector<uint8_t> picture = ReadTGA32(FileName, w, h);
  const uint32_t bytes = GraphicsFormatBytes(static_cast<D3DFORMAT>(TextureFormat));
  // The header read earlier and the picture agree unless the file changed
  // meanwhile; the smaller of the two sizes is copied.
  w = std::min(w, PicWidth);
  h = std::min(h, PicHeight);
  D3DLOCKED_RECT locked[MaxTiles] = {};
  for (int32_t i = 0; i < TileCount && i < MaxTiles; ++i) {
    if (!Tiles[i]) continue;
    const HRESULT r = Tiles[i]->LockRect(0, &locked[i], nullptr, 0);
    if (r < 0) {
      CheckD3D(r);
      locked[i].pBits = nullptr;
    }
  }
  const size_t srcRow = size_t(w) * bytes;
  for (int32_t y = 0; bytes && y < h; ++y) {
    const int32_t k = y / TileSize, j = y % TileSize;
    for (int32_t m = 0; m < TilesX; ++m) {
      const int32_t tile = k * TilesX + m;
      const int32_t x0 = m * TileSize;
      const int32_t piece = std::min(TileSize, w - x0);
      if (piece <= 0 || tile >= MaxTiles || !locked[tile].pBits) continue;
      auto* dst =
          static_cast<uint8_t*>(locked[tile].pBits) + size_t(j) * size_t(locked[tile].Pitch);
      std::memcpy(dst, picture.data() + size_t(y) * srcRow + size_t(x0) * bytes,
                  size_t(piece) * bytes);
    }
  }
  for (int32_t i = 0; i < TileCount && i < MaxTiles; ++i)
    if (locked[i].pBits) Check(Tiles[i]->UnlockRect(0));
}

int32_t TTexRect256::RestoreDeviceObjects() {
  if (Vertices.empty()) {
    SetVertexCount(TilesX * 6 * TilesY);
    BuildVertices();
  }
  CreateTiles();
  FillTiles();
  CreateVertexBuffer();
  FillVertexBuffer();
  return 0;
}

void TTexRect256::InvalidateDeviceObjects() {
  ReleaseInterface(VertexBuffer);
  ReleaseTiles();
}

void TTexRect256::PrepareRender() {
  SetStream();
  ASB(Block(StateBlock));
  if (Smooth) ASB(Block(BlockSmoothing));
  SetWorld(UseTransform != 0);
}

void TTexRect256::BuildVertices() {
  SetWidth(static_cast<float>(PicWidth) * UnitsPerPixel);
  SetHeight(static_cast<float>(PicHeight) * UnitsPerPixel);
  float l, t;
  if (Centered) {
    const int32_t px = (Options.Width - PicWidth) / 2, py = (Options.Height - PicHeight) / 2;
    l = PixelLeftX(px);
    t = PixelTopY(py);
    SetLeft(l);
    SetTop(t);
    PixelX = px;
    PixelY = py;
  } else {
    // SetLeft and SetTop store the pixel they convert back, which lies half
    // a pixel off the table entry; the corner stays the one asked for, so
    // building twice never moves the picture.
    const int32_t px = PixelX, py = PixelY;
    l = CornerX(px);
    t = CornerY(py, +1);
    SetLeft(PixelXTable[px]);
    SetTop(PixelYTable[py]);
    PixelX = px;
    PixelY = py;
  }
  const float s = static_cast<float>(TileSize) * UnitsPerPixel;
  const int32_t lastW = PicWidth % TileSize == 0 ? TileSize : PicWidth % TileSize;
  const int32_t lastH = PicHeight % TileSize == 0 ? TileSize : PicHeight % TileSize;
  TVertex5* v = V5();
  int32_t n = 0;
  for (int32_t row = 0; row < TilesY; ++row)
    for (int32_t col = 0; col < TilesX; ++col) {
      if ((n + 1) * 6 > VertexCount) return;
      const bool lastCol = col == TilesX - 1, lastRow = row == TilesY - 1;
      const float x0 = l + static_cast<float>(col) * s, y0 = t - static_cast<float>(row) * s;
      const float x1 = lastCol ? x0 + static_cast<float>(lastW) * UnitsPerPixel : x0 + s;
      const float y1 = lastRow ? y0 - static_cast<float>(lastH) * UnitsPerPixel : y0 - s;
      const float u1 = lastCol ? static_cast<float>(lastW) / 256.0f : 1.0f;
      const float v1 = lastRow ? static_cast<float>(lastH) / 256.0f : 1.0f;
      const float corners[6][4] = {{x0, y0, 0, 0},  {x1, y0, u1, 0}, {x0, y1, 0, v1},
                                   {x1, y0, u1, 0}, {x0, y1, 0, v1}, {x1, y1, u1, v1}};
      for (const auto& c : corners) {
        TVertex5& q = v[n * 6 + (&c - corners)];
        q.X = c[0];
        q.Y = c[1];
        q.Z = 0;
        q.U = c[2];
        q.V = c[3];
      }
      ++n;
    }
}

void TTexRect256::DrawPrimitives() {
  if (!D3DDevice || !VertexBuffer) return;
  for (int32_t i = 0; i < TileCount && i < MaxTiles; ++i) {
    ST(0, Tiles[i]);
    Check(D3DDevice->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<uint32_t>(6 * i), 2));
  }
}

std::string TTexRect256::ClassName() const { return "TTexRect256"; }

TTexRect256Alpha::TTexRect256Alpha(int32_t x, int32_t y, const std::string& path, bool centred)
    : TTexRect256(x, y, path, centred) {}

void TTexRect256Alpha::PrepareRender() {
  if (Alpha == 1) {
    StateBlock = BlockAlphaTexture;
  } else if (Alpha < 1) {
    StateBlock = BlockFadingTexture;
    SetColor(WithAlpha(0xFFFFFF, Alpha));
  }
  TTexRect256::PrepareRender();
}

std::string TTexRect256Alpha::ClassName() const { return "TTexRect256Alpha"; }
