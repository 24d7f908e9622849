// Graphics: the device in Direct3D 8's shape. One device class holds the
// whole fixed-function state (the shadow), the resources with their bytes,
// the state blocks and the counters; it is the null back end by itself. The
// OpenGL back end (GraphicsGL.cpp) is a renderer the device hands its
// shadow to before every draw, clear and present.
#include "platform/Graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "platform/GraphicsDevice.h"

namespace wdgfx {

TGraphicsCounters Counters;

// ---------------------------------------------------------------------------
// Formats

uint32_t FormatBytes(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: return 2;
    default: return 0;
  }
}

bool IsDisplayFormat(D3DFORMAT f) {
  return f == D3DFMT_X8R8G8B8 || f == D3DFMT_R5G6B5 || f == D3DFMT_X1R5G5B5;
}

bool IsBackBufferFormat(D3DFORMAT f) {
  return f == D3DFMT_X8R8G8B8 || f == D3DFMT_A8R8G8B8 || f == D3DFMT_R5G6B5 ||
         f == D3DFMT_X1R5G5B5 || f == D3DFMT_A1R5G5B5;
}

bool IsTextureFormat(D3DFORMAT f) { return FormatBytes(f) != 0; }

bool IsDepthFormat(D3DFORMAT f) {
  return f == D3DFMT_D16 || f == D3DFMT_D24S8 || f == D3DFMT_D24X8 || f == D3DFMT_D32;
}

uint32_t PixelToArgb(const uint8_t* p, D3DFORMAT format) {
  auto expand5 = [](uint32_t v) { return (v << 3) | (v >> 2); };
  auto expand6 = [](uint32_t v) { return (v << 2) | (v >> 4); };
  switch (format) {
    case D3DFMT_A8R8G8B8: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    case D3DFMT_X8R8G8B8: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v | 0xFF000000u;
    }
    case D3DFMT_R5G6B5: {
      const uint32_t v = p[0] | (p[1] << 8);
      return 0xFF000000u | (expand5((v >> 11) & 31) << 16) | (expand6((v >> 5) & 63) << 8) |
             expand5(v & 31);
    }
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
      const uint32_t v = p[0] | (p[1] << 8);
      const uint32_t a = (format == D3DFMT_X1R5G5B5 || (v & 0x8000)) ? 0xFFu : 0u;
      return (a << 24) | (expand5((v >> 10) & 31) << 16) | (expand5((v >> 5) & 31) << 8) |
             expand5(v & 31);
    }
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: {
      const uint32_t v = p[0] | (p[1] << 8);
      const uint32_t a = format == D3DFMT_X4R4G4B4 ? 0xFFu : ((v >> 12) & 15) * 17;
      return (a << 24) | ((((v >> 8) & 15) * 17) << 16) | ((((v >> 4) & 15) * 17) << 8) |
             ((v & 15) * 17);
    }
    default: return 0;
  }
}

void ArgbToPixel(uint32_t c, uint8_t* p, D3DFORMAT format) {
  const uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  uint32_t v = 0;
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: std::memcpy(p, &c, 4); return;
    case D3DFMT_R5G6B5: v = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3); break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      v = ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
      break;
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
      v = ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
      break;
    default: return;
  }
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

uint32_t AlignedPitch(uint32_t width, D3DFORMAT format) {
  return (width * FormatBytes(format) + 3u) & ~3u;
}

// ---------------------------------------------------------------------------
// Vertex layout of a flexible vertex format

TVertexLayout LayoutOf(uint32_t fvf) {
  TVertexLayout l;
  uint32_t offset = 0;
  switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: offset = 12; break;
    case D3DFVF_XYZRHW:
      offset = 16;
      l.Pretransformed = true;
      break;
    case D3DFVF_XYZB1: offset = 16; break;
    case D3DFVF_XYZB2: offset = 20; break;
    case D3DFVF_XYZB3: offset = 24; break;
    case D3DFVF_XYZB4: offset = 28; break;
    case D3DFVF_XYZB5: offset = 32; break;
    default: return l;  // no position: not drawable
  }
  if (fvf & D3DFVF_NORMAL) {
    l.Normal = static_cast<int32_t>(offset);
    offset += 12;
  }
  if (fvf & D3DFVF_PSIZE) offset += 4;
  if (fvf & D3DFVF_DIFFUSE) {
    l.Diffuse = static_cast<int32_t>(offset);
    offset += 4;
  }
  if (fvf & D3DFVF_SPECULAR) offset += 4;
  const uint32_t sets =
      std::min<uint32_t>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8);
  for (uint32_t i = 0; i < sets; ++i) {
    const uint32_t code = (fvf >> (16 + 2 * i)) & 3;
    const uint32_t floats = code == 0 ? 2 : code == 1 ? 3 : code == 2 ? 4 : 1;
    if (i < 2) {
      l.Tex[i] = static_cast<int32_t>(offset);
      l.TexFloats[i] = floats;
    }
    offset += floats * 4;
  }
  l.TexSets = sets;
  l.Size = offset;
  l.Valid = true;
  return l;
}

uint32_t VertexCount(D3DPRIMITIVETYPE type, uint32_t primitives) {
  switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives + 1;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives + 2;
    default: return 0;
  }
}

void ConvertVertices(const uint8_t* src, uint32_t count, uint32_t stride, const TVertexLayout& l,
                     std::vector<TGLVertex>& out) {
  out.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* v = src + static_cast<size_t>(i) * stride;
    TGLVertex& o = out[i];
    float pos[4] = {0, 0, 0, 1};
    std::memcpy(pos, v, l.Pretransformed ? 16 : 12);
    if (l.Pretransformed) {
      // Screen positions with 1/w: hand GL the homogeneous point so that
      // texturing stays perspective correct.
      const float rhw = pos[3] != 0.0f ? pos[3] : 1.0f;
      const float w = 1.0f / rhw;
      o.Pos[0] = pos[0] * w;
      o.Pos[1] = pos[1] * w;
      o.Pos[2] = pos[2] * w;
      o.Pos[3] = w;
    } else {
      o.Pos[0] = pos[0];
      o.Pos[1] = pos[1];
      o.Pos[2] = pos[2];
      o.Pos[3] = 1.0f;
    }
    if (l.Normal >= 0)
      std::memcpy(o.Normal, v + l.Normal, 12);
    else
      o.Normal[0] = o.Normal[1] = o.Normal[2] = 0.0f;
    // Diffuse ARGB words become RGBA bytes; no diffuse means white.
    uint32_t c = 0xFFFFFFFFu;
    if (l.Diffuse >= 0) std::memcpy(&c, v + l.Diffuse, 4);
    o.Color[0] = static_cast<uint8_t>(c >> 16);
    o.Color[1] = static_cast<uint8_t>(c >> 8);
    o.Color[2] = static_cast<uint8_t>(c);
    o.Color[3] = static_cast<uint8_t>(c >> 24);
    for (int t = 0; t < 2; ++t) {
      o.Tex[t][0] = o.Tex[t][1] = 0.0f;
      if (l.Tex[t] >= 0) std::memcpy(o.Tex[t], v + l.Tex[t], l.TexFloats[t] >= 2 ? 8 : 4);
    }
  }
}

// ---------------------------------------------------------------------------
// Defaults

D3DMATRIX Identity() {
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

static uint32_t FloatBits(float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  return v;
}

void DefaultStates(TDeviceState& s, bool autoDepth) {
  std::fill(std::begin(s.RS), std::end(s.RS), 0u);
  s.RS[D3DRS_ZENABLE] = autoDepth ? 1 : 0;
  s.RS[D3DRS_FILLMODE] = D3DFILL_SOLID;
  s.RS[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  s.RS[D3DRS_ZWRITEENABLE] = 1;
  s.RS[D3DRS_LASTPIXEL] = 1;
  s.RS[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  s.RS[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  s.RS[D3DRS_CULLMODE] = D3DCULL_CCW;
  s.RS[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  s.RS[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  s.RS[D3DRS_FOGEND] = FloatBits(1.0f);
  s.RS[D3DRS_FOGDENSITY] = FloatBits(1.0f);
  s.RS[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
  s.RS[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
  s.RS[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
  s.RS[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  s.RS[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
  s.RS[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
  s.RS[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  s.RS[D3DRS_CLIPPING] = 1;
  s.RS[D3DRS_LIGHTING] = 1;
  s.RS[D3DRS_COLORVERTEX] = 1;
  s.RS[D3DRS_LOCALVIEWER] = 1;
  s.RS[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  s.RS[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  s.RS[D3DRS_POINTSIZE] = FloatBits(1.0f);
  s.RS[D3DRS_POINTSCALE_A] = FloatBits(1.0f);
  s.RS[D3DRS_MULTISAMPLEANTIALIAS] = 1;
  s.RS[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
  s.RS[D3DRS_PATCHSEGMENTS] = FloatBits(1.0f);
  s.RS[D3DRS_POINTSIZE_MAX] = FloatBits(64.0f);
  s.RS[D3DRS_COLORWRITEENABLE] = 0xF;
  s.RS[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  s.RS[D3DRS_POSITIONORDER] = 3;  // cubic
  s.RS[D3DRS_NORMALORDER] = 1;    // linear
  for (uint32_t st = 0; st < D3DMAX_TEXTURE_STAGES; ++st) {
    uint32_t* t = s.TSS[st];
    std::fill(t, t + D3DTSS_STATE_COUNT, 0u);
    t[D3DTSS_COLOROP] = st == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAOP] = st == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    t[D3DTSS_TEXCOORDINDEX] = st;
    t[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
    t[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    t[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
    t[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
    t[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    t[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    t[D3DTSS_MAXANISOTROPY] = 1;
    t[D3DTSS_COLORARG0] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
  }
  for (D3DMATRIX& m : s.Transforms) m = Identity();
  s.Material = D3DMATERIAL8{};
  s.Lights.clear();
  s.FVF = 0;
}

int32_t TransformSlot(D3DTRANSFORMSTATETYPE state) {
  const int32_t v = static_cast<int32_t>(state);
  if (v == D3DTS_VIEW || v == D3DTS_PROJECTION || (v >= D3DTS_TEXTURE0 && v <= D3DTS_TEXTURE7) ||
      (v >= D3DTS_WORLD && v < D3DTS_WORLD + 256))
    return v;
  return -1;
}

// The caps both back ends report: windowed rendering, textures of any
// aspect (powers of two), mirror addressing, stage 0 of the fixed pipeline.
void FillCaps(D3DCAPS8& c, uint32_t maxTexture) {
  std::memset(&c, 0, sizeof c);
  c.DeviceType = D3DDEVTYPE_HAL;
  c.AdapterOrdinal = 0;
  c.Caps2 = D3DCAPS2_CANRENDERWINDOWED | D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_CANMANAGERESOURCE;
  c.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
  c.CursorCaps = D3DCURSORCAPS_COLOR;
  c.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
              D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX |
              D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_DRAWPRIMITIVES2 |
              D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWTRANSFORMANDLIGHT |
              D3DDEVCAPS_HWRASTERIZATION;
  c.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW |
                        D3DPMISCCAPS_CULLCCW | D3DPMISCCAPS_COLORWRITEENABLE |
                        D3DPMISCCAPS_CLIPTLVERTS | D3DPMISCCAPS_BLENDOP;
  c.RasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_COLORPERSPECTIVE;
  c.ZCmpCaps = 0xFF;
  c.SrcBlendCaps = 0x1FFF;
  c.DestBlendCaps = 0x1FFF;
  c.AlphaCmpCaps = 0xFF;
  c.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_ALPHAGOURAUDBLEND;
  c.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_ALPHA |
                  D3DPTEXTURECAPS_MIPMAP;
  c.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                        D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR |
                        D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
  c.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                         D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV |
                         D3DPTADDRESSCAPS_MIRRORONCE;
  c.LineCaps = D3DLINECAPS_TEXTURE | D3DLINECAPS_BLEND | D3DLINECAPS_ALPHACMP;
  c.MaxTextureWidth = maxTexture;
  c.MaxTextureHeight = maxTexture;
  c.MaxTextureRepeat = 8192;
  c.MaxTextureAspectRatio = maxTexture;
  c.MaxAnisotropy = 1;
  c.MaxVertexW = 1.0e10f;
  c.GuardBandLeft = -16384.0f;
  c.GuardBandTop = -16384.0f;
  c.GuardBandRight = 16384.0f;
  c.GuardBandBottom = 16384.0f;
  c.FVFCaps = 8;
  c.TextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 |
                    D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_MODULATE4X |
                    D3DTEXOPCAPS_ADD | D3DTEXOPCAPS_ADDSIGNED | D3DTEXOPCAPS_SUBTRACT |
                    D3DTEXOPCAPS_BLENDDIFFUSEALPHA | D3DTEXOPCAPS_BLENDTEXTUREALPHA |
                    D3DTEXOPCAPS_BLENDFACTORALPHA | D3DTEXOPCAPS_BLENDCURRENTALPHA;
  c.MaxTextureBlendStages = 1;
  c.MaxSimultaneousTextures = 1;
  c.VertexProcessingCaps = D3DVTXPCAPS_DIRECTIONALLIGHTS | D3DVTXPCAPS_POSITIONALLIGHTS |
                           D3DVTXPCAPS_LOCALVIEWER | D3DVTXPCAPS_MATERIALSOURCE7;
  c.MaxActiveLights = 8;
  c.MaxVertexBlendMatrices = 1;
  c.MaxPointSize = 64.0f;
  c.MaxPrimitiveCount = 0xFFFFF;
  c.MaxVertexIndex = 0xFFFFFF;
  c.MaxStreams = 1;
  c.MaxStreamStride = 255;
  c.VertexShaderVersion = 0xFFFE0000u;  // none
  c.PixelShaderVersion = 0xFFFF0000u;   // none
}

}  // namespace wdgfx

using namespace wdgfx;

// ---------------------------------------------------------------------------
// Back end selection and the public helpers

namespace {
std::optional<TGraphicsBackEnd>& Selected() {
  static std::optional<TGraphicsBackEnd> selected;
  return selected;
}
}  // namespace

void SelectGraphicsBackEnd(TGraphicsBackEnd backEnd) { Selected() = backEnd; }

TGraphicsBackEnd GraphicsBackEnd() {
  if (!Selected()) {
    const char* env = std::getenv("WORMDRIFT_GRAPHICS");
    Selected() =
        (env && std::strcmp(env, "null") == 0) ? TGraphicsBackEnd::Null : TGraphicsBackEnd::OpenGL;
  }
  return *Selected();
}

const TGraphicsCounters& GraphicsCounters() { return Counters; }
void ResetGraphicsCounters() { Counters = TGraphicsCounters{}; }

bool ReadBackBufferPixels(IDirect3DDevice8* device, std::vector<uint32_t>& argb, int32_t& width,
                          int32_t& height) {
  width = height = 0;
  argb.clear();
  if (!device) return false;
  return device->ReadBackBuffer(argb, width, height) == D3D_OK;
}

uint32_t GraphicsFormatBytes(D3DFORMAT format) { return FormatBytes(format); }

IDirect3D8* Direct3DCreate8(uint32_t sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  return CreateAdapterObject(GraphicsBackEnd());
}
