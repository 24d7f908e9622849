// uVec: vectors, matrices and lights.
#include "render/uVec.h"

#include <cmath>

D3DVECTOR MakeVec3(float x, float y, float z) { return {x, y, z}; }
D3DVECTOR VecSub(const D3DVECTOR& a, const D3DVECTOR& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
D3DVECTOR VecScale(const D3DVECTOR& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
D3DVECTOR VecDiv(const D3DVECTOR& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
float VecLength(const D3DVECTOR& a) { return std::sqrt(VecDot(a, a)); }
D3DVECTOR VecNormalize(const D3DVECTOR& a) { return VecDiv(a, VecLength(a)); }
float VecDot(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3DVECTOR VecCross(const D3DVECTOR& a, const D3DVECTOR& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

D3DMATRIX MatIdentity() {
  D3DMATRIX m{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = r == c ? 1.0f : 0.0f;
  return m;
}

D3DMATRIX MatMultiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX q{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += b.m[r][k] * a.m[k][c];
      q.m[r][c] = s;
    }
  return q;
}

D3DMATRIX MatTranslation(float x, float y, float z) {
  D3DMATRIX m = MatIdentity();
  m._41 = x;
  m._42 = y;
  m._43 = z;
  return m;
}

void MatAddTranslation(D3DMATRIX& m, float dx, float dy, float dz) {
  if (dx != 0) m._41 += dx;
  if (dy != 0) m._42 += dy;
  if (dz != 0) m._43 += dz;
}

D3DMATRIX MatScaling(float sx, float sy, float sz) {
  D3DMATRIX m = MatIdentity();
  m._11 = sx;
  m._22 = sy;
  m._33 = sz;
  return m;
}

D3DMATRIX MatRotationX(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  D3DMATRIX m = MatIdentity();
  m._22 = c;
  m._23 = s;
  m._32 = -s;
  m._33 = c;
  return m;
}

D3DMATRIX MatRotationY(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  D3DMATRIX m = MatIdentity();
  m._11 = c;
  m._13 = -s;
  m._31 = s;
  m._33 = c;
  return m;
}

D3DMATRIX MatRotationZ(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  D3DMATRIX m = MatIdentity();
  m._11 = c;
  m._12 = s;
  m._21 = -s;
  m._22 = c;
  return m;
}

// Each factor is multiplied on the left: Rx acts on m first in matrix
// notation, so with row vectors m is applied before the rotations.
void MatRotateXYZ(D3DMATRIX& m, float ax, float ay, float az) {
  if (ax != 0) m = MatMultiply(m, MatRotationX(ax));
  if (ay != 0) m = MatMultiply(m, MatRotationY(ay));
  if (az != 0) m = MatMultiply(m, MatRotationZ(az));
}

HRESULT MatLookAtLH(D3DMATRIX& out, const D3DVECTOR& eye, const D3DVECTOR& at,
                    const D3DVECTOR& up) {
  D3DVECTOR view = VecSub(at, eye);
  const float length = VecLength(view);
  if (length < 1e-6f) return E_INVALIDARG;
  const D3DVECTOR z = VecDiv(view, length);
  const D3DVECTOR candidates[3] = {up, {0, 1, 0}, {1, 0, 0}};
  for (const D3DVECTOR& u : candidates) {
    D3DVECTOR y = VecSub(u, VecScale(z, VecDot(u, z)));
    const float yl = VecLength(y);
    if (yl < 1e-6f) continue;
    y = VecDiv(y, yl);
    const D3DVECTOR x = VecCross(y, z);
    D3DMATRIX m = MatIdentity();
    m._11 = x.x;
    m._12 = y.x;
    m._13 = z.x;
    m._14 = 0;
    m._21 = x.y;
    m._22 = y.y;
    m._23 = z.y;
    m._24 = 0;
    m._31 = x.z;
    m._32 = y.z;
    m._33 = z.z;
    m._34 = 0;
    m._41 = -VecDot(eye, x);
    m._42 = -VecDot(eye, y);
    m._43 = -VecDot(eye, z);
    m._44 = 1;
    out = m;
    return S_OK;
  }
  return E_INVALIDARG;
}

HRESULT MatPerspectiveFovLH(D3DMATRIX& out, float fov, float xFactor, float zNear, float zFar) {
  const float s = std::sin(fov / 2);
  if (std::fabs(zFar - zNear) < 0.01f || std::fabs(s) < 0.01f) return E_INVALIDARG;
  const float w = std::cos(fov / 2) / s;
  D3DMATRIX m{};
  for (auto& row : m.m)
    for (float& v : row) v = 0;
  m._11 = xFactor * w;
  m._22 = w;
  m._33 = zFar / (zFar - zNear);
  m._34 = 1;
  m._43 = -zNear * zFar / (zFar - zNear);
  out = m;
  return S_OK;
}

D3DLIGHT8 MakeDirectionalLight(const D3DVECTOR& direction, float red, float green, float blue,
                               float range) {
  D3DLIGHT8 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {red, green, blue, 0};
  light.Direction = VecNormalize(direction);
  light.Range = range;
  return light;
}
