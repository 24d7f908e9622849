// uMapWin: the map view's globals, which the map view writes as it moves
// and the sound depot reads as its listening point. For now the unit holds
// only the globals the sound depot needs; the map view adds the rest (cell
// size, view corner, targets, zoom) and the operations that move them.
// Depends on: nothing.
#pragma once

// The visible area in cells (the bottom 64 pixels belong to the game panel)
// and its halves. 0 until a map view exists.
extern float ViewWidth;
extern float ViewHeight;
extern float HalfViewWidth;
extern float HalfViewHeight;
// The centre of the view in cells: where positional sounds are heard from.
extern float ViewCenterX;
extern float ViewCenterY;
