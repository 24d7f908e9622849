// uV: the screen's coordinate systems and the vertex arithmetic every
// primitive builds on. World units lie on the plane z = 0 with y up (-1 at
// the bottom edge, +1 at the top, x up to +-W/H); display pixels have their
// origin at the top left with y down; map cells have y down and are placed
// through the view globals ViewLeft, ViewTop and CellSize.
// Depends on: uT (ReportError), platform/Graphics (the FVF bits).
#pragma once

#include <cstdint>

#include "platform/Graphics.h"

// ---------------------------------------------------------------------------
// [SECTION] Pixel tables and world constants

// Largest back buffer the pixel tables cover, in pixels per side.
constexpr int32_t MaxPixelTable = 4096;

// A pixel table: entry i is the world coordinate used for pixel column
// (row) i. Indexing outside 0..4095 reports the fault and yields 0 rather
// than reading past the table.
struct TPixelTable {
  float Entries[MaxPixelTable] = {};
  float operator[](int64_t i) const;
};

extern float WorldLeft, WorldRight, WorldBottom, WorldTop;
extern float WorldWidth, WorldHeight, HalfWorldWidth, HalfWorldHeight;
extern float UnitsPerPixel;      // 2/H: one pixel in world units
extern float HalfPixel;          // UnitsPerPixel / 2
extern TPixelTable PixelXTable;  // entry i = i*UPP - WorldRight + HalfPixel
extern TPixelTable PixelYTable;  // entry j = -j*UPP + WorldTop + HalfPixel
// The screen size the tables were computed for (W, H in pixels).
extern int32_t PixelTableWidth, PixelTableHeight;

// Computes every value above from the settings' Width and Height. Called by
// the program body once the settings are read, before the window exists.
// Sizes beyond 4096 fill only the first 4096 entries; the entries past W
// and H stay 0. A size below 1 is treated as 1 so nothing divides by zero.
void InitPixelTables(int32_t width, int32_t height);

// The world point of the outer corner of pixel (i, j), i.e. pixel
// coordinates (i - 1/2, j - 1/2): where a texel lands exactly on a pixel
// under Direct3D's pixel-centre rule.
float PixelLeftX(int32_t i);
float PixelTopY(int32_t j);

// World to pixel by truncation (toward zero).
int32_t WorldToPixelX(float x);
int32_t WorldToPixelY(float y);

struct TPixelPoint {
  int32_t X = 0, Y = 0;
};
// World to pixel, rounded to nearest with ties to even.
TPixelPoint WorldToPixel(float x, float y);
// Moves (x, y) onto the outer corner of the pixel WorldToPixel names.
void SnapToPixel(float& x, float& y);

// The map view: the cell at the view's top-left corner and the world size
// of one cell. All 0 at start; only the map view writes them.
extern float ViewLeft, ViewTop, CellSize;
// Derived from CellSize by the map view when it sets the cell size, from
// the functions below: the visible area in cells, and the cell's zoom
// (1 when cells show their 64-pixel textures one to one).
extern float ViewWidth, ViewHeight, CellScale;

// Every global above to its start value: no pixel tables yet, no map view.
void ResetViewGlobals();

struct TWorldPoint {
  float X = 0, Y = 0;
};
// Map cells (y down, relative to the view) to a pixel-snapped world point.
TWorldPoint MapToWorld(float mapX, float mapY);

// What the map view's CellSize means on screen, derived from it alone:
// pixels per cell (unrounded), whether cells show one to one (64 pixels per
// cell), the zoom factor (1 at 64 pixels), and the visible area in cells
// (the bottom 64 pixels belong to the game panel). With CellSize 0 (no map)
// the view is empty.
float MapViewCellPixels();
bool MapViewAtNaturalZoom();
float MapViewZoom();
float MapViewWidth();
float MapViewHeight();

float PixelsToWorld(float n);
int32_t WorldToPixels(float length);

// ---------------------------------------------------------------------------
// [SECTION] Colours (32-bit ARGB, alpha in the top byte)

uint32_t ColorRGBA(uint32_t r, uint32_t g, uint32_t b, uint32_t a);
uint32_t ColorXRGB(uint32_t r, uint32_t g, uint32_t b);
// r, g, b, a in that order, each byte / 255: the layout of D3DCOLORVALUE.
D3DCOLORVALUE ColorToFloats(uint32_t color);
uint32_t FloatsToColor(float r, float g, float b, float a);
// colour must have no alpha bits; alpha from 0 to 1 goes to the top byte.
uint32_t WithAlpha(uint32_t color, float alpha);
D3DCOLORVALUE LerpColor(const D3DCOLORVALUE& from, const D3DCOLORVALUE& to, float t);

// ---------------------------------------------------------------------------
// [SECTION] Vertex formats and primitive counts

// Type 1: position and colour.
struct TVertex1 {
  float X, Y, Z;
  uint32_t Color;
};
// Type 2: position, normal and colour.
struct TVertex2 {
  float X, Y, Z, NX, NY, NZ;
  uint32_t Color;
};
// Type 3: pretransformed position and one texture coordinate pair.
struct TVertex3 {
  float X, Y, Z, RHW, U, V;
};
// Type 4: position and texture coordinates.
struct TVertex4 {
  float X, Y, Z, U, V;
};
// Type 5: position, colour and texture coordinates; every textured
// rectangle and label uses it.
struct TVertex5 {
  float X, Y, Z;
  uint32_t Color;
  float U, V;
};
static_assert(sizeof(TVertex1) == 16 && sizeof(TVertex2) == 28 && sizeof(TVertex3) == 24 &&
              sizeof(TVertex4) == 20 && sizeof(TVertex5) == 24);

// The flexible vertex format and stride of vertex-buffer type 1 to 5; an
// unknown type is reported and yields 0.
uint32_t GetVertexShader(uint32_t type);
int32_t GetVertexSize(uint32_t type);

// Primitive type (0 none, 1 point list, 4 list, 5 strip, 6 fan) and counts;
// an unknown primitive type is reported and yields 0.
uint32_t GetPrimitiveCount(uint32_t primitiveType, int32_t vertexCount);
int32_t GetVertexCount(uint32_t primitiveType, uint32_t primitiveCount);
