// uPrior: placement and world matrix of TPrior.
#include "core/uPrior.h"

#include <cmath>

void TPrior::SetWidth(float w) {
  Width = w;
  HalfWidth = w / 2;
}

void TPrior::SetHeight(float h) {
  Height = h;
  HalfHeight = h / 2;
}

float TPrior::Left() const { return X - HalfWidth; }
float TPrior::Top() const { return Y + HalfHeight; }

void TPrior::SetLeft(float x) { X = x + HalfWidth; }
void TPrior::SetTop(float y) { Y = y - HalfHeight; }

// S·R·T with row vectors: the upper 2x2 block is S·R (each factor only when
// its flag is set) and the last row carries the translation.
void TPrior::GetWorldMatrix(D3DMATRIX& out) const {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) out.m[row][col] = row == col ? 1.0f : 0.0f;
  float a = 1, b = 0, c = 0, d = 1;  // rows (a, b) and (c, d) of the 2x2 block
  if (Rotated) {
    const float cs = std::cos(Angle), sn = std::sin(Angle);
    a = cs;
    b = sn;
    c = -sn;
    d = cs;
  }
  if (Scaled) {
    a *= ScaleX;
    b *= ScaleX;
    c *= ScaleY;
    d *= ScaleY;
  }
  out.m[0][0] = a;
  out.m[0][1] = b;
  out.m[1][0] = c;
  out.m[1][1] = d;
  out.m[3][0] = X;
  out.m[3][1] = Y;
}

std::string TPrior::ClassName() const { return "TPrior"; }
