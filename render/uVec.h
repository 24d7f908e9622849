// uVec: the small vector, matrix and light helpers that stand in for a
// maths library. Vectors are three floats; matrices are 4 x 4, row-major,
// for row vectors (Direct3D's convention: v' = v * M, translation in the
// fourth row). Depends on: platform/Graphics (the records).
#pragma once

#include "platform/Graphics.h"

D3DVECTOR MakeVec3(float x, float y, float z);
D3DVECTOR VecSub(const D3DVECTOR& a, const D3DVECTOR& b);
D3DVECTOR VecScale(const D3DVECTOR& a, float s);
D3DVECTOR VecDiv(const D3DVECTOR& a, float s);
float VecLength(const D3DVECTOR& a);
D3DVECTOR VecNormalize(const D3DVECTOR& a);
float VecDot(const D3DVECTOR& a, const D3DVECTOR& b);
D3DVECTOR VecCross(const D3DVECTOR& a, const D3DVECTOR& b);

D3DMATRIX MatIdentity();
// The product b x a: with row vectors, b is applied first and a after it.
D3DMATRIX MatMultiply(const D3DMATRIX& a, const D3DMATRIX& b);
D3DMATRIX MatTranslation(float x, float y, float z);
// Adds each non-zero component to the fourth row of m.
void MatAddTranslation(D3DMATRIX& m, float dx, float dy, float dz);
D3DMATRIX MatScaling(float sx, float sy, float sz);
D3DMATRIX MatRotationX(float angle);
D3DMATRIX MatRotationY(float angle);
D3DMATRIX MatRotationZ(float angle);
// m := Rz(az) x Ry(ay) x Rx(ax) x m, each factor only when its angle is not 0.
void MatRotateXYZ(D3DMATRIX& m, float ax, float ay, float az);
// Left-handed view matrix; E_INVALIDARG when eye and at (nearly) coincide,
// or when up and the two fall-backs (0,1,0), (1,0,0) are all parallel to
// the view direction. out is untouched on failure.
HRESULT MatLookAtLH(D3DMATRIX& out, const D3DVECTOR& eye, const D3DVECTOR& at, const D3DVECTOR& up);
// xFactor is the view's height-to-width ratio. E_INVALIDARG when
// |zf - zn| < 0.01 or |sin(fov/2)| < 0.01; out is untouched then.
HRESULT MatPerspectiveFovLH(D3DMATRIX& out, float fov, float xFactor, float zNear, float zFar);

// A directional light of the given diffuse colour (alpha 0), the direction
// normalised, the range as given, everything else 0.
D3DLIGHT8 MakeDirectionalLight(const D3DVECTOR& direction, float red, float green, float blue,
                               float range);
