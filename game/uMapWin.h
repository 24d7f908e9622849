// uMapWin: the map view. A window onto the grid of a whole number of
// display pixels per cell that follows Nibbit smoothly and zooms by half a
// percent a step; it writes the view globals of uV (ViewLeft, ViewTop,
// CellSize, ViewWidth, ViewHeight, CellScale) and the listening point the
// sound depot reads. Also the per-cell drawing of the static cells
// (DrawCells, with CellPicture choosing each cell's picture).
// Depends on: uV (the view globals, pixel snapping), uGameObjects (grid,
// MapPlayer, MapSprite, CurrentGame), uMap (the scroll range, Age), uCells
// (the batched renderer is rebuilt when the cell size changes), uT.
#pragma once

#include <cstdint>

#include "render/uV.h"

// The cell size the zoom control asks for, in world units.
extern float TargetCellSize;
// max(1, Round(CellSize in pixels)).
extern int32_t CellPixels;
// Half the visible area in cells.
extern float HalfViewWidth;
extern float HalfViewHeight;
// Where the view wants its top-left corner to be (cells).
extern float TargetLeft;
extern float TargetTop;
// The centre of the view in cells: where positional sounds are heard from.
extern float ViewCenterX;
extern float ViewCenterY;
// 1 while CellSize moves towards TargetCellSize.
extern uint8_t Zooming;
// Cells the batched renderer covers: the display in cells, rounded up,
// plus one column for a view that is not on a cell boundary.
extern int32_t WinCellsX;
extern int32_t WinCellsY;

// Every global above and CellBatch to its start value (uV's: ResetViewGlobals).
void ResetMapView();

// CellSize and everything derived from it: the view size, the map's
// scroll range, the batched window (whose buffer and lists follow).
void SetCellSize(float size);
// Moves the view towards Nibbit, or puts it there at once with snap. The
// view eases: each step it closes a part of its distance to the target
// that grows with Nibbit's distance from the centre (so he runs ahead of
// it, 2 to 2.5 cells at full pace, and it catches up once he stops), never
// slower than half a display pixel a step and never past the target; it
// is drawn on whole pixels, and within 7 pixels in world units it is there.
void SetWinCoords(bool snap);
// One step of the zoom towards TargetCellSize.
void ZoomStep();
// The view at the target cell size, centred on Nibbit; the game screen
// calls it once the map is built.
void InitView();

// The world size of a cell of n display pixels.
float CellSizeOfPixels(int32_t n);

// No picture: CellPicture of an empty cell.
constexpr int32_t NoPicture = -1;
// The texture slot cell (x, y) shows for code now, or NoPicture. Clouds,
// Diamonds and Question Marks animate, each cell in its own phase; the
// Terminal animates once used; the Exit shows open once no Diamonds are
// needed. An invalid code is reported and gives NoPicture.
int32_t CellPicture(int32_t x, int32_t y, uint8_t code);

// Which code DrawCells reads: the picture layer (cImage) or the rule
// layer (cType, a diagnostic view).
enum class TCellLayer { Picture, Rules };
// One quad through MapSprite per visible cell that has a picture and no
// overlay, rows top to bottom, each left to right.
void DrawCells(TCellLayer layer);
