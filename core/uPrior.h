// uPrior: TPrior, a tree node with a 2D placement in world units (centre,
// size, rotation, scale) that yields a world matrix. The drawable
// primitives derive from it. Depends on: uBasic, platform/Graphics
// (D3DMATRIX: row-major, row vectors, translation in the last row).
#pragma once

#include "core/uBasic.h"
#include "platform/Graphics.h"

class TPrior : public TBasic {
 public:
  float Width = 0;
  float HalfWidth = 0;  // always Width / 2
  float Height = 0;
  float HalfHeight = 0;  // always Height / 2
  float Angle = 0;       // radians about z, counter-clockwise on screen
  float ScaleX = 0;
  float ScaleY = 0;
  uint8_t UseTransform = 0;  // 0: identity world matrix, absolute vertices
  uint8_t Rotated = 0;       // apply Angle
  uint8_t Scaled = 0;        // apply ScaleX, ScaleY
  float X = 0;               // centre
  float Y = 0;

  void SetWidth(float w);
  void SetHeight(float h);
  float Left() const;  // X - HalfWidth
  float Top() const;   // Y + HalfHeight: the top edge has the larger y

  // Slot 7: places the left edge at x.
  virtual void SetLeft(float x);
  // Slot 8: places the top edge at y.
  virtual void SetTop(float y);
  // Slot 9: scale about the centre, then rotate about it, then move to
  // (X, Y); UseTransform is the caller's business.
  virtual void GetWorldMatrix(D3DMATRIX& out) const;

  std::string ClassName() const override;
};
