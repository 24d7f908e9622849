// uVisual: the drawable primitives. A TVisual owns its vertices in main
// memory and a copy in a device vertex buffer, and draws them with one
// state block and at most one texture. Pixel-placed rectangles put their
// corners on the outer corners of pixels, so a texel lands exactly on a
// pixel; the one-pixel difference in y between SetFromTexture/MoveToPixel
// and the SetRectPixels family is the layouts' own and is kept.
//
// Setters never upload: the caller calls FillVertexBuffer (or
// RestoreDeviceObjects) afterwards. SetColor is the exception, and uploads
// only when the colour really changes.
// Depends on: uPrior, uV, uDebug, uStateBlocks, uTex, uTGA, config/uOptions,
// core/uFrame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/uPrior.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uV.h"

class TVisual : public TPrior {
 public:
  uint32_t PrimitiveCount = 0;
  uint32_t PrimitiveType = 0;
  int32_t VertexCount = 0;
  int32_t VertexBufferSize = 0;  // bytes
  IDirect3DVertexBuffer8* VertexBuffer = nullptr;
  uint32_t FVF = 0;
  int32_t VertexSize = 0;
  uint8_t VertexType = 0;
  std::vector<uint8_t> Vertices;  // VertexBufferSize bytes, zeroed when (re)allocated
  uint8_t Visible = 1;

  TVisual();
  ~TVisual() override;

  // The vertices as vertex type 5 (4 for TVertex4, 1 for TVertex1); the
  // caller knows the node's type.
  TVertex5* V5() { return reinterpret_cast<TVertex5*>(Vertices.data()); }
  TVertex1* V1() { return reinterpret_cast<TVertex1*>(Vertices.data()); }

  virtual void SetPrimitiveType(uint32_t type);  // slot 10
  virtual void SetVertexCount(int32_t n);        // slot 11
  virtual void SetPrimitiveCount(uint32_t p);    // slot 12
  virtual void SetVertexType(uint8_t t);         // slot 13
  virtual void CreateVertexBuffer();             // slot 14
  virtual void BuildVertices();                  // slot 15
  virtual HRESULT FillVertexBuffer();            // slot 16
  virtual void DrawPrimitives();                 // slot 17

  int32_t RestoreDeviceObjects() override;
  void InvalidateDeviceObjects() override;
  void Render() override;
  std::string ClassName() const override;

 protected:
  // Stream source and vertex format of the node, through CheckD3D.
  void SetStream();
  // DrawPrimitive (PrimitiveType, 0, PrimitiveCount) when there is anything.
  void DrawAll();
  // SetTransform (D3DTS_WORLD) of GetWorldMatrix, or of the identity.
  void SetWorld(bool useMatrix);
};

// A textured rectangle placed in back-buffer pixels, from a texture slot.
class TTexRect : public TVisual {
 public:
  int32_t PixelX = 0, PixelY = 0;  // top-left corner
  int32_t TexIndex = SlotNone;
  uint32_t StateBlock = BlockNone;  // every user sets it, usually BlockAlphaTexture
  uint32_t Color = 0xFFFFFFFF;

  TTexRect();

  virtual void SetFromTexture(int32_t x, int32_t y, bool centred);                       // 18
  virtual void SetRectPixels(int32_t left, int32_t top, int32_t right, int32_t bottom);  // 19
  // turn 0 to 3 permutes the corners so the picture turns by quarter turns.
  virtual void SetRectPixelsTurned(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   int32_t turn);                                           // 20
  virtual void FitTexture();                                                                // 21
  virtual void SetTexRectPixels(int32_t left, int32_t top, int32_t right, int32_t bottom);  // 22
  virtual void SetTexCoords(float u0, float v0, float u1, float v1);                        // 23
  virtual void SetFullTexCoords();                                                          // 24
  virtual void SetCenteredVertices();                                                       // 25
  virtual void MoveToPixel(int32_t x, int32_t y);                                           // 26
  void SetColor(uint32_t c);

  void PrepareRender() override;
  void DrawPrimitives() override;
  std::string ClassName() const override;

 protected:
  // The corners (L, T), (L + Width, T), (L, T - Height), (L + Width,
  // T - Height), in the order of turn, with colour Color.
  void PlaceCorners(float left, float top, int32_t turn);
};

// An untextured rectangle with per-corner colours.
class TColorRect : public TVisual {
 public:
  int32_t PixelX = 0, PixelY = 0;
  uint8_t Reserved[16] = {};        // for the use of subclasses
  uint32_t StateBlock = BlockNone;  // BlockVertexColor or BlockTranslucentColor

  TColorRect();

  virtual void SetRectPixels(int32_t x, int32_t y, int32_t width, int32_t height);  // 18
  virtual void SetCenteredSize(float width, float height);                          // 19
  virtual void SetColor(uint32_t c);                                                // 20
  virtual void SetCornerColors(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                               uint32_t bottomRight);  // 21

  void PrepareRender() override;
  void DrawPrimitives() override;
  std::string ClassName() const override;
};

// A textured quadrilateral with free 3D corners, always drawn through its
// world matrix.
class TTexRectXYZ : public TVisual {
 public:
  int32_t TexIndex = SlotNone;
  uint32_t StateBlock = BlockNone;
  uint32_t Color = 0xFFFFFFFF;
  uint8_t Smooth = 0;  // apply BlockSmoothing after StateBlock

  TTexRectXYZ(const D3DVECTOR& a, const D3DVECTOR& b);
  void SetCorners(const D3DVECTOR& a, const D3DVECTOR& b);
  virtual void SetTexCoords(float u0, float v0, float u1, float v1);  // 18

  void PrepareRender() override;
  void DrawPrimitives() override;
  std::string ClassName() const override;
};

// Centres a node on a map position and scales it with the map view's zoom
// (no scaling at the natural zoom).
void PlaceAtMapPosition(TPrior& node, float mapX, float mapY);

// A textured rectangle placed in map cells (its centre), following the map
// view's scrolling and zoom, and skipped when outside the view.
class TMapTexRect : public TVisual {
 public:
  float MapX = 0, MapY = 0;
  float MapLeft = 0, MapTop = 0, MapRight = 0, MapBottom = 0;
  float CellsWide = 0, CellsHigh = 0;  // picture pixels / 64
  int32_t TexIndex = SlotNone;
  uint32_t Color = 0xFFFFFFFF;

  TMapTexRect(int32_t slot, float mapX, float mapY);

  virtual void SetTexture(int32_t slot);  // 18
  virtual void SetCenteredVertices();     // 19
  virtual void SetFullTexCoords();        // 20
  virtual bool IsInView();                // 21
  virtual void UpdatePlacement();         // 22
  virtual void ApplyStates();             // 23
  virtual void SetColor(uint32_t c);      // 24
  void SetMapX(float x);
  void SetMapY(float y);

  void PrepareRender() override;
  void Render() override;
  std::string ClassName() const override;
};

// A picture larger than one texture, read from its own TGA file and cut
// into 256 x 256 tiles, each with a texture of its own, drawn as one
// triangle list of one quad per tile. Up to 4096 x 4096 pixels.
class TTexRect256 : public TVisual {
 public:
  static constexpr int32_t MaxTiles = 256;

  uint8_t Centered = 0;
  IDirect3DTexture8* Tiles[MaxTiles] = {};
  int32_t PixelX = 0, PixelY = 0;
  int32_t StateBlock = BlockNone;  // BlockAlphaTexture for plain pictures
  uint8_t Smooth = 0;
  int32_t TileSize = 256;
  int32_t PicWidth = 0, PicHeight = 0;
  int32_t TilesX = 0, TilesY = 0, TileCount = 0;
  uint32_t Color = 0xFFFFFFFF;
  std::string FileName;  // lower-cased ProgramDir + path

  // Reads the header and builds everything at once.
  TTexRect256(int32_t x, int32_t y, const std::string& path, bool centred);
  ~TTexRect256() override;

  void SetRectCount();
  void SetLeft(float x) override;
  void SetTop(float y) override;

  virtual void SetColor(uint32_t c);         // 18
  virtual void SetVertexColors(uint32_t c);  // 19
  virtual void CreateTiles();                // 20
  virtual void FillTiles();                  // 21

  // The geometry is built on the first call only: a picture moved later is
  // moved by its owner's BuildVertices and FillVertexBuffer.
  int32_t RestoreDeviceObjects() override;
  void InvalidateDeviceObjects() override;
  void PrepareRender() override;
  void BuildVertices() override;
  void DrawPrimitives() override;
  std::string ClassName() const override;

 private:
  void ReleaseTiles();
};

// TTexRect256 with a transparency factor: below 1 the picture's own alpha
// is scaled by Alpha (BlockFadingTexture); at 1 it is drawn plainly
// (BlockAlphaTexture).
class TTexRect256Alpha : public TTexRect256 {
 public:
  float Alpha = 1;

  TTexRect256Alpha(int32_t x, int32_t y, const std::string& path, bool centred);
  void PrepareRender() override;
  std::string ClassName() const override;
};
