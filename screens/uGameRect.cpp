// uGameRect: see the header.
#include "screens/uGameRect.h"

#include <cmath>
#include <numbers>

#include "core/uFrame.h"
#include "core/uT.h"
#include "game/uGameObjects.h"
#include "game/uMap.h"
#include "game/uMapWin.h"
#include "render/uDebug.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uVec.h"

TGameRect::TGameRect() {
  SetPrimitiveType(D3DPT_TRIANGLESTRIP);
  SetVertexType(5);
  SetVertexCount(4);
  CreateVertexBuffer();
  QuadArgb = 0xFFFFFFFF;
  Block = 0;
  BuildVertices();
  FillVertexBuffer();
  MapSprite = this;
}

TGameRect::~TGameRect() {
  if (MapSprite == this) MapSprite = nullptr;
}

void TGameRect::BuildVertices() {
  const float w = HalfWidth, h = HalfHeight;
  const float xy[4][2] = {{-w, -h}, {w, -h}, {-w, h}, {w, h}};
  TVertex5* v = V5();
  for (int i = 0; i < 4; ++i) v[i] = {xy[i][0], xy[i][1], 0, QuadArgb, 0, 0};
  ResetTexCoords();
}

void TGameRect::Render() {
  if (!D3DDevice || !Texture || !VertexBuffer) return;
  ASB(::Block(Block));
  if (!MapViewAtNaturalZoom()) ASB(::Block(BlockSmoothing));
  ST(0, Texture);
  CheckD3D(D3DDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2));
}

void TGameRect::BeginDraw() {
  if (!D3DDevice) return;
  const D3DMATRIX id = MatIdentity();
  CheckD3D(D3DDevice->SetTransform(D3DTS_WORLD, &id));
  SetStream();
}

void TGameRect::PlaceAligned(int32_t orientation, int32_t mirror, float y, float x) {
  const TWorldPoint p = MapToWorld(x, y);
  float l = p.X, r = p.X + Width;
  if (mirror != 0) std::swap(l, r);
  const float t = p.Y, b = p.Y - Height;
  float xy[4][2];
  switch (orientation) {
    case 1:
      xy[0][0] = l, xy[0][1] = t, xy[1][0] = l, xy[1][1] = b, xy[2][0] = r, xy[2][1] = t,
      xy[3][0] = r, xy[3][1] = b;
      break;
    case 2:
      xy[0][0] = l, xy[0][1] = b, xy[1][0] = r, xy[1][1] = b, xy[2][0] = l, xy[2][1] = t,
      xy[3][0] = r, xy[3][1] = t;
      break;
    case 3:
      xy[0][0] = r, xy[0][1] = b, xy[1][0] = r, xy[1][1] = t, xy[2][0] = l, xy[2][1] = b,
      xy[3][0] = l, xy[3][1] = t;
      break;
    default:
      xy[0][0] = r, xy[0][1] = t, xy[1][0] = l, xy[1][1] = t, xy[2][0] = r, xy[2][1] = b,
      xy[3][0] = l, xy[3][1] = b;
      break;
  }
  TVertex5* v = V5();
  for (int i = 0; i < 4; ++i) {
    v[i].X = xy[i][0];
    v[i].Y = xy[i][1];
    v[i].Z = 0;
  }
  FillVertexBuffer();
}

const TMapDrawing* TGameRect::MapDrawing() const { return &GameMapDrawing; }

void TGameRect::Shift(float dx, float dy) {
  TVertex5* v = V5();
  for (int i = 0; i < 4; ++i) {
    v[i].X += dx;
    v[i].Y += dy;
  }
  FillVertexBuffer();
}

void TGameRect::PlaceRotated(float y, float x, float w, float h, float angle) {
  SetWidth(w * CellSize);
  SetHeight(h * CellSize);
  const TWorldPoint c = MapToWorld(x + 0.5f, y + 0.5f);
  const float r = 0.5f * std::sqrt(w * w + h * h) * CellSize;
  const float a = std::atan(w / h);
  constexpr float halfPi = std::numbers::pi_v<float> / 2;
  const float ux = r * std::cos(angle - a - halfPi), uy = r * std::sin(angle - a - halfPi);
  const float wx = r * std::cos(angle + a - halfPi), wy = r * std::sin(angle + a - halfPi);
  const float xy[4][2] = {
      {c.X - ux, c.Y - uy}, {c.X - wx, c.Y - wy}, {c.X + wx, c.Y + wy}, {c.X + ux, c.Y + uy}};
  TVertex5* v = V5();
  for (int i = 0; i < 4; ++i) {
    v[i].X = xy[i][0];
    v[i].Y = xy[i][1];
    v[i].Z = 0;
  }
  FillVertexBuffer();
}

void TGameRect::Deform(float dx0, float dy0, float dx1, float dy1, float dx2, float dy2, float dx3,
                       float dy3) {
  TVertex5* v = V5();
  const float d[4][2] = {{dx0, dy0}, {dx1, dy1}, {dx2, dy2}, {dx3, dy3}};
  for (int i = 0; i < 4; ++i) {
    v[i].X += d[i][0] * CellSize;
    v[i].Y += d[i][1] * CellSize;
  }
  // Each corner's texture follows its neighbours' offsets.
  v[0].U -= dx1, v[0].V += dy3;
  v[1].U -= dx0, v[1].V += dy2;
  v[2].U -= dx3, v[2].V += dy1;
  v[3].U -= dx2, v[3].V += dy0;
  FillVertexBuffer();
}

void TGameRect::SetTexHalf(int32_t n) {
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  switch (n) {
    case 0: break;
    case 1: v1 = 0.5f; break;
    case 2: v0 = 0.5f; break;
    case 3: u1 = 0.5f; break;
    case 4: u0 = 0.5f; break;
    default: return;
  }
  TVertex5* v = V5();
  v[0].U = u1, v[0].V = v0;
  v[1].U = u0, v[1].V = v0;
  v[2].U = u1, v[2].V = v1;
  v[3].U = u0, v[3].V = v1;
  FillVertexBuffer();
}

void TGameRect::ResetTexCoords() { SetTexHalf(0); }

void TGameRect::PlaceSpan(float ya, float xa, float yb, float xb, float ua, float va, float ub,
                          float vb) {
  const TWorldPoint a = MapToWorld(xa, ya), b = MapToWorld(xb, yb);
  TVertex5* v = V5();
  v[0].X = a.X, v[0].Y = a.Y, v[0].U = ua, v[0].V = va;
  v[1].X = b.X, v[1].Y = a.Y, v[1].U = ub, v[1].V = va;
  v[2].X = a.X, v[2].Y = b.Y, v[2].U = ua, v[2].V = vb;
  v[3].X = b.X, v[3].Y = b.Y, v[3].U = ub, v[3].V = vb;
  for (int i = 0; i < 4; ++i) v[i].Z = 0;
  FillVertexBuffer();
}

void TGameRect::SetQuadColor(uint32_t c) {
  if (c == QuadArgb) return;
  QuadArgb = c;
  TVertex5* v = V5();
  for (int i = 0; i < 4; ++i) v[i].Color = c;
  FillVertexBuffer();
}

void TGameRect::SetTextureSlot(int32_t slot) { Texture = SlotTexture(slot); }

void TGameRect::SetCellTexture(uint8_t code, int32_t x, int32_t y) {
  const int32_t slot = CellPicture(x, y, code);
  Texture = slot == NoPicture ? nullptr : SlotTexture(slot);
}

void TGameRect::SetSizeCells(float w, float h) {
  SetWidth(w * CellSize);
  SetHeight(h * CellSize);
}

void TGameRect::SetTextureFactor(uint32_t argb) { SRS(D3DRS_TEXTUREFACTOR, argb); }
