// uGameRect: TGameRect, the one textured quad through which every game
// object draws itself (MapSprite). The map binds it once per run of object
// draws (BeginDraw); each object then sets the texture, places the quad in
// map coordinates (aligned, turned, rotated, spanned or deformed, whole
// texture or a half) and renders it: one buffer write and one draw call per
// object. Every placement writes the four vertices into the buffer at once.
// Vertex order of an upright quad: V0 top-right, V1 top-left, V2
// bottom-right, V3 bottom-left, texture V0 (1, 0), V1 (0, 0), V2 (1, 1),
// V3 (0, 1).
// Depends on: uVisual (TVisual), uV (MapToWorld, the view), uDebug,
// uStateBlocks, uTex (the texture table), game/uGameHost (TSpriteQuad),
// game/uMapWin (CellPicture).
#pragma once

#include <cstdint>

#include "game/uGameHost.h"
#include "render/uVisual.h"

class TGameRect : public TVisual, public TSpriteQuad {
 public:
  IDirect3DBaseTexture8* Texture = nullptr;  // not held: the table owns it
  uint32_t QuadArgb = 0xFFFFFFFF;
  int32_t Block = 0;  // 16 for normal drawing, 18 for the translucent pass

  // Becomes MapSprite.
  TGameRect();
  // MapSprite := none when it is this.
  ~TGameRect() override;

  // Applies Block, smooths unless cells are 64 pixels, sets the texture and
  // draws the strip; the binding is BeginDraw's.
  void Render() override;
  // A Width x Height quad centred on the origin (the state after creation).
  void BuildVertices() override;

  void BeginDraw() override;
  void PlaceAligned(int32_t orientation, int32_t mirror, float y, float x) override;
  void Shift(float dx, float dy) override;
  // The game's: GameMapDrawing.
  const TMapDrawing* MapDrawing() const override;
  void PlaceRotated(float y, float x, float w, float h, float angle) override;
  void Deform(float dx0, float dy0, float dx1, float dy1, float dx2, float dy2, float dx3,
              float dy3) override;
  void SetTexHalf(int32_t n) override;
  void ResetTexCoords() override;
  void PlaceSpan(float ya, float xa, float yb, float xb, float ua, float va, float ub,
                 float vb) override;
  void SetQuadColor(uint32_t c) override;

  void SetTextureSlot(int32_t slot) override;
  void SetCellTexture(uint8_t code, int32_t x, int32_t y) override;
  void SetSizeCells(float w, float h) override;
  uint32_t QuadColor() const override { return QuadArgb; }
  void SetStateBlock(int32_t block) override { Block = block; }
  int32_t StateBlock() const override { return Block; }
  void SetTextureFactor(uint32_t argb) override;

  std::string ClassName() const override { return "TGameRect"; }
};
