// Graphics: a small device interface in the shape of Direct3D 8, so the
// game's drawing code, its checked calls and its error tables work as
// written. Two back ends behind one interface, chosen once per process:
// OpenGL (compatibility profile, fixed function, through SDL2) and a null
// device that keeps everything in memory and counts what it is asked to do.
//
// Conventions kept from Direct3D 8:
// - results are signed 32-bit codes, negative on failure (D3D_OK is 0);
// - objects are reference counted (AddRef/Release); a Create call hands out
//   one reference; Get calls that return objects add one;
// - matrices are row-major for row vectors (v' = v * M), left-handed;
// - pixel centres lie on integer coordinates;
// - colours are 32-bit ARGB words, alpha in the top byte.
// The names and numeric values are Direct3D 8's documented ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TPlatformWindow;

using HRESULT = int32_t;
using D3DCOLOR = uint32_t;

// ---------------------------------------------------------------------------
// Results

constexpr HRESULT D3D_OK = 0;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017C);
constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = static_cast<HRESULT>(0x88760818);
constexpr HRESULT D3DERR_UNSUPPORTEDCOLOROPERATION = static_cast<HRESULT>(0x88760819);
constexpr HRESULT D3DERR_UNSUPPORTEDCOLORARG = static_cast<HRESULT>(0x8876081A);
constexpr HRESULT D3DERR_UNSUPPORTEDALPHAOPERATION = static_cast<HRESULT>(0x8876081B);
constexpr HRESULT D3DERR_UNSUPPORTEDALPHAARG = static_cast<HRESULT>(0x8876081C);
constexpr HRESULT D3DERR_TOOMANYOPERATIONS = static_cast<HRESULT>(0x8876081D);
constexpr HRESULT D3DERR_CONFLICTINGTEXTUREFILTER = static_cast<HRESULT>(0x8876081E);
constexpr HRESULT D3DERR_UNSUPPORTEDFACTORVALUE = static_cast<HRESULT>(0x8876081F);
constexpr HRESULT D3DERR_CONFLICTINGRENDERSTATE = static_cast<HRESULT>(0x88760821);
constexpr HRESULT D3DERR_UNSUPPORTEDTEXTUREFILTER = static_cast<HRESULT>(0x88760822);
constexpr HRESULT D3DERR_CONFLICTINGTEXTUREPALETTE = static_cast<HRESULT>(0x88760826);
constexpr HRESULT D3DERR_DRIVERINTERNALERROR = static_cast<HRESULT>(0x88760827);
constexpr HRESULT D3DERR_NOTFOUND = static_cast<HRESULT>(0x88760866);
constexpr HRESULT D3DERR_MOREDATA = static_cast<HRESULT>(0x88760867);
constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868);
constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869);
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086A);
constexpr HRESULT D3DERR_INVALIDDEVICE = static_cast<HRESULT>(0x8876086B);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086C);
constexpr HRESULT D3DERR_DRIVERINVALIDCALL = static_cast<HRESULT>(0x8876086D);

constexpr uint32_t D3D_SDK_VERSION = 220;
constexpr uint32_t D3DADAPTER_DEFAULT = 0;
constexpr uint32_t D3DENUM_NO_WHQL_LEVEL = 2;

// ---------------------------------------------------------------------------
// Enumerations

constexpr int32_t D3DMakeFourCC(char a, char b, char c, char d) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(a)) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24));
}

// Signed underlying type: the settings store a format as a signed 32-bit
// number, and every four-character code fits.
enum D3DFORMAT : int32_t {
  D3DFMT_UNKNOWN = 0,
  D3DFMT_R8G8B8 = 20,
  D3DFMT_A8R8G8B8 = 21,
  D3DFMT_X8R8G8B8 = 22,
  D3DFMT_R5G6B5 = 23,
  D3DFMT_X1R5G5B5 = 24,
  D3DFMT_A1R5G5B5 = 25,
  D3DFMT_A4R4G4B4 = 26,
  D3DFMT_R3G3B2 = 27,
  D3DFMT_A8 = 28,
  D3DFMT_A8R3G3B2 = 29,
  D3DFMT_X4R4G4B4 = 30,
  D3DFMT_A2B10G10R10 = 31,
  D3DFMT_G16R16 = 34,
  D3DFMT_A8P8 = 40,
  D3DFMT_P8 = 41,
  D3DFMT_L8 = 50,
  D3DFMT_A8L8 = 51,
  D3DFMT_A4L4 = 52,
  D3DFMT_V8U8 = 60,
  D3DFMT_L6V5U5 = 61,
  D3DFMT_X8L8V8U8 = 62,
  D3DFMT_Q8W8V8U8 = 63,
  D3DFMT_V16U16 = 64,
  D3DFMT_W11V11U10 = 65,
  D3DFMT_A2W10V10U10 = 67,
  D3DFMT_UYVY = D3DMakeFourCC('U', 'Y', 'V', 'Y'),
  D3DFMT_YUY2 = D3DMakeFourCC('Y', 'U', 'Y', '2'),
  D3DFMT_DXT1 = D3DMakeFourCC('D', 'X', 'T', '1'),
  D3DFMT_DXT2 = D3DMakeFourCC('D', 'X', 'T', '2'),
  D3DFMT_DXT3 = D3DMakeFourCC('D', 'X', 'T', '3'),
  D3DFMT_DXT4 = D3DMakeFourCC('D', 'X', 'T', '4'),
  D3DFMT_DXT5 = D3DMakeFourCC('D', 'X', 'T', '5'),
  D3DFMT_D16_LOCKABLE = 70,
  D3DFMT_D32 = 71,
  D3DFMT_D15S1 = 73,
  D3DFMT_D24S8 = 75,
  D3DFMT_D16 = 80,
  D3DFMT_D24X8 = 77,
  D3DFMT_D24X4S4 = 79,
  D3DFMT_VERTEXDATA = 100,
  D3DFMT_INDEX16 = 101,
  D3DFMT_INDEX32 = 102,
};

enum D3DDEVTYPE : int32_t { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2, D3DDEVTYPE_SW = 3 };

enum D3DRESOURCETYPE : int32_t {
  D3DRTYPE_SURFACE = 1,
  D3DRTYPE_VOLUME = 2,
  D3DRTYPE_TEXTURE = 3,
  D3DRTYPE_VOLUMETEXTURE = 4,
  D3DRTYPE_CUBETEXTURE = 5,
  D3DRTYPE_VERTEXBUFFER = 6,
  D3DRTYPE_INDEXBUFFER = 7,
};

enum D3DPOOL : int32_t {
  D3DPOOL_DEFAULT = 0,
  D3DPOOL_MANAGED = 1,
  D3DPOOL_SYSTEMMEM = 2,
  D3DPOOL_SCRATCH = 3,
};

enum D3DMULTISAMPLE_TYPE : int32_t { D3DMULTISAMPLE_NONE = 0 };

enum D3DSWAPEFFECT : int32_t {
  D3DSWAPEFFECT_DISCARD = 1,
  D3DSWAPEFFECT_FLIP = 2,
  D3DSWAPEFFECT_COPY = 3,
  D3DSWAPEFFECT_COPY_VSYNC = 4,
};

enum D3DBACKBUFFER_TYPE : int32_t { D3DBACKBUFFER_TYPE_MONO = 0 };

enum D3DPRIMITIVETYPE : int32_t {
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  D3DPT_LINESTRIP = 3,
  D3DPT_TRIANGLELIST = 4,
  D3DPT_TRIANGLESTRIP = 5,
  D3DPT_TRIANGLEFAN = 6,
};

enum D3DTRANSFORMSTATETYPE : int32_t {
  D3DTS_VIEW = 2,
  D3DTS_PROJECTION = 3,
  D3DTS_TEXTURE0 = 16,
  D3DTS_TEXTURE1 = 17,
  D3DTS_TEXTURE2 = 18,
  D3DTS_TEXTURE3 = 19,
  D3DTS_TEXTURE4 = 20,
  D3DTS_TEXTURE5 = 21,
  D3DTS_TEXTURE6 = 22,
  D3DTS_TEXTURE7 = 23,
  D3DTS_WORLD = 256,
  D3DTS_WORLD1 = 257,
  D3DTS_WORLD2 = 258,
  D3DTS_WORLD3 = 259,
};

enum D3DRENDERSTATETYPE : int32_t {
  D3DRS_ZENABLE = 7,
  D3DRS_FILLMODE = 8,
  D3DRS_SHADEMODE = 9,
  D3DRS_LINEPATTERN = 10,
  D3DRS_ZWRITEENABLE = 14,
  D3DRS_ALPHATESTENABLE = 15,
  D3DRS_LASTPIXEL = 16,
  D3DRS_SRCBLEND = 19,
  D3DRS_DESTBLEND = 20,
  D3DRS_CULLMODE = 22,
  D3DRS_ZFUNC = 23,
  D3DRS_ALPHAREF = 24,
  D3DRS_ALPHAFUNC = 25,
  D3DRS_DITHERENABLE = 26,
  D3DRS_ALPHABLENDENABLE = 27,
  D3DRS_FOGENABLE = 28,
  D3DRS_SPECULARENABLE = 29,
  D3DRS_ZVISIBLE = 30,
  D3DRS_FOGCOLOR = 34,
  D3DRS_FOGTABLEMODE = 35,
  D3DRS_FOGSTART = 36,
  D3DRS_FOGEND = 37,
  D3DRS_FOGDENSITY = 38,
  D3DRS_EDGEANTIALIAS = 40,
  D3DRS_ZBIAS = 47,
  D3DRS_RANGEFOGENABLE = 48,
  D3DRS_STENCILENABLE = 52,
  D3DRS_STENCILFAIL = 53,
  D3DRS_STENCILZFAIL = 54,
  D3DRS_STENCILPASS = 55,
  D3DRS_STENCILFUNC = 56,
  D3DRS_STENCILREF = 57,
  D3DRS_STENCILMASK = 58,
  D3DRS_STENCILWRITEMASK = 59,
  D3DRS_TEXTUREFACTOR = 60,
  D3DRS_WRAP0 = 128,
  D3DRS_WRAP1 = 129,
  D3DRS_WRAP2 = 130,
  D3DRS_WRAP3 = 131,
  D3DRS_WRAP4 = 132,
  D3DRS_WRAP5 = 133,
  D3DRS_WRAP6 = 134,
  D3DRS_WRAP7 = 135,
  D3DRS_CLIPPING = 136,
  D3DRS_LIGHTING = 137,
  D3DRS_AMBIENT = 139,
  D3DRS_FOGVERTEXMODE = 140,
  D3DRS_COLORVERTEX = 141,
  D3DRS_LOCALVIEWER = 142,
  D3DRS_NORMALIZENORMALS = 143,
  D3DRS_DIFFUSEMATERIALSOURCE = 145,
  D3DRS_SPECULARMATERIALSOURCE = 146,
  D3DRS_AMBIENTMATERIALSOURCE = 147,
  D3DRS_EMISSIVEMATERIALSOURCE = 148,
  D3DRS_VERTEXBLEND = 151,
  D3DRS_CLIPPLANEENABLE = 152,
  D3DRS_SOFTWAREVERTEXPROCESSING = 153,
  D3DRS_POINTSIZE = 154,
  D3DRS_POINTSIZE_MIN = 155,
  D3DRS_POINTSPRITEENABLE = 156,
  D3DRS_POINTSCALEENABLE = 157,
  D3DRS_POINTSCALE_A = 158,
  D3DRS_POINTSCALE_B = 159,
  D3DRS_POINTSCALE_C = 160,
  D3DRS_MULTISAMPLEANTIALIAS = 161,
  D3DRS_MULTISAMPLEMASK = 162,
  D3DRS_PATCHEDGESTYLE = 163,
  D3DRS_PATCHSEGMENTS = 164,
  D3DRS_DEBUGMONITORTOKEN = 165,
  D3DRS_POINTSIZE_MAX = 166,
  D3DRS_INDEXEDVERTEXBLENDENABLE = 167,
  D3DRS_COLORWRITEENABLE = 168,
  D3DRS_TWEENFACTOR = 170,
  D3DRS_BLENDOP = 171,
  D3DRS_POSITIONORDER = 172,
  D3DRS_NORMALORDER = 173,
};
// The shadow holds every render state number below this bound.
constexpr uint32_t D3DRS_STATE_COUNT = 256;

enum D3DTEXTURESTAGESTATETYPE : int32_t {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  D3DTSS_BUMPENVMAT00 = 7,
  D3DTSS_BUMPENVMAT01 = 8,
  D3DTSS_BUMPENVMAT10 = 9,
  D3DTSS_BUMPENVMAT11 = 10,
  D3DTSS_TEXCOORDINDEX = 11,
  D3DTSS_ADDRESSU = 13,
  D3DTSS_ADDRESSV = 14,
  D3DTSS_BORDERCOLOR = 15,
  D3DTSS_MAGFILTER = 16,
  D3DTSS_MINFILTER = 17,
  D3DTSS_MIPFILTER = 18,
  D3DTSS_MIPMAPLODBIAS = 19,
  D3DTSS_MAXMIPLEVEL = 20,
  D3DTSS_MAXANISOTROPY = 21,
  D3DTSS_BUMPENVLSCALE = 22,
  D3DTSS_BUMPENVLOFFSET = 23,
  D3DTSS_TEXTURETRANSFORMFLAGS = 24,
  D3DTSS_ADDRESSW = 25,
  D3DTSS_COLORARG0 = 26,
  D3DTSS_ALPHAARG0 = 27,
  D3DTSS_RESULTARG = 28,
};
constexpr uint32_t D3DTSS_STATE_COUNT = 32;  // per stage
constexpr uint32_t D3DMAX_TEXTURE_STAGES = 8;

// Texture operations (D3DTSS_COLOROP, D3DTSS_ALPHAOP).
enum D3DTEXTUREOP : int32_t {
  D3DTOP_DISABLE = 1,
  D3DTOP_SELECTARG1 = 2,
  D3DTOP_SELECTARG2 = 3,
  D3DTOP_MODULATE = 4,
  D3DTOP_MODULATE2X = 5,
  D3DTOP_MODULATE4X = 6,
  D3DTOP_ADD = 7,
  D3DTOP_ADDSIGNED = 8,
  D3DTOP_ADDSIGNED2X = 9,
  D3DTOP_SUBTRACT = 10,
  D3DTOP_ADDSMOOTH = 11,
  D3DTOP_BLENDDIFFUSEALPHA = 12,
  D3DTOP_BLENDTEXTUREALPHA = 13,
  D3DTOP_BLENDFACTORALPHA = 14,
  D3DTOP_BLENDTEXTUREALPHAPM = 15,
  D3DTOP_BLENDCURRENTALPHA = 16,
  D3DTOP_PREMODULATE = 17,
  D3DTOP_MODULATEALPHA_ADDCOLOR = 18,
  D3DTOP_MODULATECOLOR_ADDALPHA = 19,
  D3DTOP_MODULATEINVALPHA_ADDCOLOR = 20,
  D3DTOP_MODULATEINVCOLOR_ADDALPHA = 21,
  D3DTOP_BUMPENVMAP = 22,
  D3DTOP_BUMPENVMAPLUMINANCE = 23,
  D3DTOP_DOTPRODUCT3 = 24,
  D3DTOP_MULTIPLYADD = 25,
  D3DTOP_LERP = 26,
};

// Texture arguments (D3DTSS_COLORARGn, D3DTSS_ALPHAARGn).
constexpr uint32_t D3DTA_SELECTMASK = 0x0F;
constexpr uint32_t D3DTA_DIFFUSE = 0x00;
constexpr uint32_t D3DTA_CURRENT = 0x01;
constexpr uint32_t D3DTA_TEXTURE = 0x02;
constexpr uint32_t D3DTA_TFACTOR = 0x03;
constexpr uint32_t D3DTA_SPECULAR = 0x04;
constexpr uint32_t D3DTA_TEMP = 0x05;
constexpr uint32_t D3DTA_COMPLEMENT = 0x10;
constexpr uint32_t D3DTA_ALPHAREPLICATE = 0x20;

enum D3DTEXTUREFILTERTYPE : int32_t {
  D3DTEXF_NONE = 0,
  D3DTEXF_POINT = 1,
  D3DTEXF_LINEAR = 2,
  D3DTEXF_ANISOTROPIC = 3,
  D3DTEXF_FLATCUBIC = 4,
  D3DTEXF_GAUSSIANCUBIC = 5,
};

enum D3DTEXTUREADDRESS : int32_t {
  D3DTADDRESS_WRAP = 1,
  D3DTADDRESS_MIRROR = 2,
  D3DTADDRESS_CLAMP = 3,
  D3DTADDRESS_BORDER = 4,
  D3DTADDRESS_MIRRORONCE = 5,
};

enum D3DTEXTURETRANSFORMFLAGS : int32_t { D3DTTFF_DISABLE = 0 };

enum D3DBLEND : int32_t {
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_SRCCOLOR = 3,
  D3DBLEND_INVSRCCOLOR = 4,
  D3DBLEND_SRCALPHA = 5,
  D3DBLEND_INVSRCALPHA = 6,
  D3DBLEND_DESTALPHA = 7,
  D3DBLEND_INVDESTALPHA = 8,
  D3DBLEND_DESTCOLOR = 9,
  D3DBLEND_INVDESTCOLOR = 10,
  D3DBLEND_SRCALPHASAT = 11,
  D3DBLEND_BOTHSRCALPHA = 12,
  D3DBLEND_BOTHINVSRCALPHA = 13,
};

enum D3DBLENDOP : int32_t {
  D3DBLENDOP_ADD = 1,
  D3DBLENDOP_SUBTRACT = 2,
  D3DBLENDOP_REVSUBTRACT = 3,
  D3DBLENDOP_MIN = 4,
  D3DBLENDOP_MAX = 5,
};

enum D3DCMPFUNC : int32_t {
  D3DCMP_NEVER = 1,
  D3DCMP_LESS = 2,
  D3DCMP_EQUAL = 3,
  D3DCMP_LESSEQUAL = 4,
  D3DCMP_GREATER = 5,
  D3DCMP_NOTEQUAL = 6,
  D3DCMP_GREATEREQUAL = 7,
  D3DCMP_ALWAYS = 8,
};

enum D3DSHADEMODE : int32_t { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2, D3DSHADE_PHONG = 3 };
enum D3DFILLMODE : int32_t { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
enum D3DCULL : int32_t { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum D3DZBUFFERTYPE : int32_t { D3DZB_FALSE = 0, D3DZB_TRUE = 1, D3DZB_USEW = 2 };
enum D3DFOGMODE : int32_t { D3DFOG_NONE = 0, D3DFOG_EXP = 1, D3DFOG_EXP2 = 2, D3DFOG_LINEAR = 3 };
enum D3DSTENCILOP : int32_t {
  D3DSTENCILOP_KEEP = 1,
  D3DSTENCILOP_ZERO = 2,
  D3DSTENCILOP_REPLACE = 3,
};
enum D3DMATERIALCOLORSOURCE : int32_t {
  D3DMCS_MATERIAL = 0,
  D3DMCS_COLOR1 = 1,
  D3DMCS_COLOR2 = 2,
};
enum D3DLIGHTTYPE : int32_t {
  D3DLIGHT_POINT = 1,
  D3DLIGHT_SPOT = 2,
  D3DLIGHT_DIRECTIONAL = 3,
};

// Flexible vertex format bits (SetVertexShader, CreateVertexBuffer).
constexpr uint32_t D3DFVF_RESERVED0 = 0x001;
constexpr uint32_t D3DFVF_POSITION_MASK = 0x00E;
constexpr uint32_t D3DFVF_XYZ = 0x002;
constexpr uint32_t D3DFVF_XYZRHW = 0x004;
constexpr uint32_t D3DFVF_XYZB1 = 0x006;
constexpr uint32_t D3DFVF_XYZB2 = 0x008;
constexpr uint32_t D3DFVF_XYZB3 = 0x00A;
constexpr uint32_t D3DFVF_XYZB4 = 0x00C;
constexpr uint32_t D3DFVF_XYZB5 = 0x00E;
constexpr uint32_t D3DFVF_NORMAL = 0x010;
constexpr uint32_t D3DFVF_PSIZE = 0x020;
constexpr uint32_t D3DFVF_DIFFUSE = 0x040;
constexpr uint32_t D3DFVF_SPECULAR = 0x080;
constexpr uint32_t D3DFVF_TEXCOUNT_MASK = 0xF00;
constexpr uint32_t D3DFVF_TEXCOUNT_SHIFT = 8;
constexpr uint32_t D3DFVF_TEX0 = 0x000;
constexpr uint32_t D3DFVF_TEX1 = 0x100;
constexpr uint32_t D3DFVF_TEX2 = 0x200;
constexpr uint32_t D3DFVF_TEX3 = 0x300;
constexpr uint32_t D3DFVF_TEX4 = 0x400;
constexpr uint32_t D3DFVF_TEX5 = 0x500;
constexpr uint32_t D3DFVF_TEX6 = 0x600;
constexpr uint32_t D3DFVF_TEX7 = 0x700;
constexpr uint32_t D3DFVF_TEX8 = 0x800;
constexpr uint32_t D3DFVF_LASTBETA_UBYTE4 = 0x1000;
// Texture coordinate set sizes (bits 16 + 2 * set): 0 two floats, 1 three,
// 2 four, 3 one.
constexpr uint32_t D3DFVF_TEXTUREFORMAT2 = 0;
constexpr uint32_t D3DFVF_TEXTUREFORMAT1 = 3;
constexpr uint32_t D3DFVF_TEXTUREFORMAT3 = 1;
constexpr uint32_t D3DFVF_TEXTUREFORMAT4 = 2;

// Usage, lock, clear and creation flags.
constexpr uint32_t D3DUSAGE_RENDERTARGET = 0x0001;
constexpr uint32_t D3DUSAGE_DEPTHSTENCIL = 0x0002;
constexpr uint32_t D3DUSAGE_WRITEONLY = 0x0008;
constexpr uint32_t D3DUSAGE_SOFTWAREPROCESSING = 0x0010;
constexpr uint32_t D3DUSAGE_DONOTCLIP = 0x0020;
constexpr uint32_t D3DUSAGE_POINTS = 0x0040;
constexpr uint32_t D3DUSAGE_DYNAMIC = 0x0200;

constexpr uint32_t D3DLOCK_READONLY = 0x0010;
constexpr uint32_t D3DLOCK_NOSYSLOCK = 0x0800;
constexpr uint32_t D3DLOCK_NOOVERWRITE = 0x1000;
constexpr uint32_t D3DLOCK_DISCARD = 0x2000;
constexpr uint32_t D3DLOCK_NO_DIRTY_UPDATE = 0x8000;

constexpr uint32_t D3DCLEAR_TARGET = 0x1;
constexpr uint32_t D3DCLEAR_ZBUFFER = 0x2;
constexpr uint32_t D3DCLEAR_STENCIL = 0x4;

constexpr uint32_t D3DCREATE_FPU_PRESERVE = 0x02;
constexpr uint32_t D3DCREATE_MULTITHREADED = 0x04;
constexpr uint32_t D3DCREATE_PUREDEVICE = 0x10;
constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
constexpr uint32_t D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;

constexpr uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0x00000000;
constexpr uint32_t D3DPRESENT_INTERVAL_ONE = 0x00000001;
constexpr uint32_t D3DPRESENT_INTERVAL_TWO = 0x00000002;
constexpr uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000;
constexpr uint32_t D3DPRESENT_RATE_DEFAULT = 0;
constexpr uint32_t D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1;

// ---------------------------------------------------------------------------
// Capability bits (the fields of D3DCAPS8 they belong to in the name).

constexpr uint32_t D3DCAPS_READ_SCANLINE = 0x00020000;
constexpr uint32_t D3DCAPS2_NO2DDURING3DSCENE = 0x00000002;
constexpr uint32_t D3DCAPS2_FULLSCREENGAMMA = 0x00020000;
constexpr uint32_t D3DCAPS2_CANRENDERWINDOWED = 0x00080000;
constexpr uint32_t D3DCAPS2_CANCALIBRATEGAMMA = 0x00100000;
constexpr uint32_t D3DCAPS2_RESERVED = 0x02000000;
constexpr uint32_t D3DCAPS2_CANMANAGERESOURCE = 0x10000000;
constexpr uint32_t D3DCAPS2_DYNAMICTEXTURES = 0x20000000;
constexpr uint32_t D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD = 0x00000020;

constexpr uint32_t D3DCURSORCAPS_COLOR = 0x1;
constexpr uint32_t D3DCURSORCAPS_LOWRES = 0x2;

constexpr uint32_t D3DDEVCAPS_EXECUTESYSTEMMEMORY = 0x00000010;
constexpr uint32_t D3DDEVCAPS_EXECUTEVIDEOMEMORY = 0x00000020;
constexpr uint32_t D3DDEVCAPS_TLVERTEXSYSTEMMEMORY = 0x00000040;
constexpr uint32_t D3DDEVCAPS_TLVERTEXVIDEOMEMORY = 0x00000080;
constexpr uint32_t D3DDEVCAPS_TEXTURESYSTEMMEMORY = 0x00000100;
constexpr uint32_t D3DDEVCAPS_TEXTUREVIDEOMEMORY = 0x00000200;
constexpr uint32_t D3DDEVCAPS_DRAWPRIMTLVERTEX = 0x00000400;
constexpr uint32_t D3DDEVCAPS_CANRENDERAFTERFLIP = 0x00000800;
constexpr uint32_t D3DDEVCAPS_TEXTURENONLOCALVIDMEM = 0x00001000;
constexpr uint32_t D3DDEVCAPS_DRAWPRIMITIVES2 = 0x00002000;
constexpr uint32_t D3DDEVCAPS_DRAWPRIMITIVES2EX = 0x00008000;
constexpr uint32_t D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000;
constexpr uint32_t D3DDEVCAPS_CANBLTSYSTONONLOCAL = 0x00020000;
constexpr uint32_t D3DDEVCAPS_HWRASTERIZATION = 0x00080000;

constexpr uint32_t D3DPMISCCAPS_MASKZ = 0x00000002;
constexpr uint32_t D3DPMISCCAPS_LINEPATTERNREP = 0x00000004;
constexpr uint32_t D3DPMISCCAPS_CULLNONE = 0x00000010;
constexpr uint32_t D3DPMISCCAPS_CULLCW = 0x00000020;
constexpr uint32_t D3DPMISCCAPS_CULLCCW = 0x00000040;
constexpr uint32_t D3DPMISCCAPS_COLORWRITEENABLE = 0x00000080;
constexpr uint32_t D3DPMISCCAPS_CLIPPLANESCALEDPOINTS = 0x00000100;
constexpr uint32_t D3DPMISCCAPS_CLIPTLVERTS = 0x00000200;
constexpr uint32_t D3DPMISCCAPS_TSSARGTEMP = 0x00000400;
constexpr uint32_t D3DPMISCCAPS_BLENDOP = 0x00000800;
constexpr uint32_t D3DPMISCCAPS_NULLREFERENCE = 0x00001000;

constexpr uint32_t D3DPRASTERCAPS_DITHER = 0x00000001;
constexpr uint32_t D3DPRASTERCAPS_ZTEST = 0x00000010;
constexpr uint32_t D3DPRASTERCAPS_FOGVERTEX = 0x00000080;
constexpr uint32_t D3DPRASTERCAPS_FOGTABLE = 0x00000100;
constexpr uint32_t D3DPRASTERCAPS_MIPMAPLODBIAS = 0x00002000;
constexpr uint32_t D3DPRASTERCAPS_ZBIAS = 0x00004000;
constexpr uint32_t D3DPRASTERCAPS_FOGRANGE = 0x00010000;
constexpr uint32_t D3DPRASTERCAPS_ANISOTROPY = 0x00020000;
constexpr uint32_t D3DPRASTERCAPS_COLORPERSPECTIVE = 0x00400000;

constexpr uint32_t D3DPCMPCAPS_NEVER = 0x01;
constexpr uint32_t D3DPCMPCAPS_LESS = 0x02;
constexpr uint32_t D3DPCMPCAPS_EQUAL = 0x04;
constexpr uint32_t D3DPCMPCAPS_LESSEQUAL = 0x08;
constexpr uint32_t D3DPCMPCAPS_GREATER = 0x10;
constexpr uint32_t D3DPCMPCAPS_NOTEQUAL = 0x20;
constexpr uint32_t D3DPCMPCAPS_GREATEREQUAL = 0x40;
constexpr uint32_t D3DPCMPCAPS_ALWAYS = 0x80;

constexpr uint32_t D3DPBLENDCAPS_ZERO = 0x0001;
constexpr uint32_t D3DPBLENDCAPS_ONE = 0x0002;
constexpr uint32_t D3DPBLENDCAPS_SRCCOLOR = 0x0004;
constexpr uint32_t D3DPBLENDCAPS_INVSRCCOLOR = 0x0008;
constexpr uint32_t D3DPBLENDCAPS_SRCALPHA = 0x0010;
constexpr uint32_t D3DPBLENDCAPS_INVSRCALPHA = 0x0020;
constexpr uint32_t D3DPBLENDCAPS_DESTALPHA = 0x0040;
constexpr uint32_t D3DPBLENDCAPS_INVDESTALPHA = 0x0080;
constexpr uint32_t D3DPBLENDCAPS_DESTCOLOR = 0x0100;
constexpr uint32_t D3DPBLENDCAPS_INVDESTCOLOR = 0x0200;
constexpr uint32_t D3DPBLENDCAPS_SRCALPHASAT = 0x0400;
constexpr uint32_t D3DPBLENDCAPS_BOTHSRCALPHA = 0x0800;
constexpr uint32_t D3DPBLENDCAPS_BOTHINVSRCALPHA = 0x1000;

constexpr uint32_t D3DPSHADECAPS_COLORGOURAUDRGB = 0x00000008;
constexpr uint32_t D3DPSHADECAPS_SPECULARGOURAUDRGB = 0x00000200;
constexpr uint32_t D3DPSHADECAPS_ALPHAGOURAUDBLEND = 0x00004000;
constexpr uint32_t D3DPSHADECAPS_FOGGOURAUD = 0x00080000;

constexpr uint32_t D3DPTEXTURECAPS_PERSPECTIVE = 0x00000001;
constexpr uint32_t D3DPTEXTURECAPS_POW2 = 0x00000002;
constexpr uint32_t D3DPTEXTURECAPS_ALPHA = 0x00000004;
constexpr uint32_t D3DPTEXTURECAPS_SQUAREONLY = 0x00000020;
constexpr uint32_t D3DPTEXTURECAPS_TEXREPEATNOTSCALEDBYSIZE = 0x00000040;
constexpr uint32_t D3DPTEXTURECAPS_ALPHAPALETTE = 0x00000080;
constexpr uint32_t D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x00000100;
constexpr uint32_t D3DPTEXTURECAPS_PROJECTED = 0x00000400;
constexpr uint32_t D3DPTEXTURECAPS_CUBEMAP = 0x00000800;
constexpr uint32_t D3DPTEXTURECAPS_VOLUMEMAP = 0x00002000;
constexpr uint32_t D3DPTEXTURECAPS_MIPMAP = 0x00004000;

constexpr uint32_t D3DPTFILTERCAPS_MINFPOINT = 0x00000100;
constexpr uint32_t D3DPTFILTERCAPS_MINFLINEAR = 0x00000200;
constexpr uint32_t D3DPTFILTERCAPS_MINFANISOTROPIC = 0x00000400;
constexpr uint32_t D3DPTFILTERCAPS_MIPFPOINT = 0x00010000;
constexpr uint32_t D3DPTFILTERCAPS_MIPFLINEAR = 0x00020000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFPOINT = 0x01000000;
constexpr uint32_t D3DPTFILTERCAPS_MAGFLINEAR = 0x02000000;

constexpr uint32_t D3DPTADDRESSCAPS_WRAP = 0x01;
constexpr uint32_t D3DPTADDRESSCAPS_MIRROR = 0x02;
constexpr uint32_t D3DPTADDRESSCAPS_CLAMP = 0x04;
constexpr uint32_t D3DPTADDRESSCAPS_BORDER = 0x08;
constexpr uint32_t D3DPTADDRESSCAPS_INDEPENDENTUV = 0x10;
constexpr uint32_t D3DPTADDRESSCAPS_MIRRORONCE = 0x20;

constexpr uint32_t D3DLINECAPS_TEXTURE = 0x01;
constexpr uint32_t D3DLINECAPS_ZTEST = 0x02;
constexpr uint32_t D3DLINECAPS_BLEND = 0x04;
constexpr uint32_t D3DLINECAPS_ALPHACMP = 0x08;
constexpr uint32_t D3DLINECAPS_FOG = 0x10;

constexpr uint32_t D3DSTENCILCAPS_KEEP = 0x01;
constexpr uint32_t D3DSTENCILCAPS_ZERO = 0x02;
constexpr uint32_t D3DSTENCILCAPS_REPLACE = 0x04;
constexpr uint32_t D3DSTENCILCAPS_INCRSAT = 0x08;
constexpr uint32_t D3DSTENCILCAPS_DECRSAT = 0x10;
constexpr uint32_t D3DSTENCILCAPS_INVERT = 0x20;
constexpr uint32_t D3DSTENCILCAPS_INCR = 0x40;
constexpr uint32_t D3DSTENCILCAPS_DECR = 0x80;

constexpr uint32_t D3DFVFCAPS_TEXCOORDCOUNTMASK = 0x0000FFFF;
constexpr uint32_t D3DFVFCAPS_DONOTSTRIPELEMENTS = 0x00080000;

constexpr uint32_t D3DTEXOPCAPS_DISABLE = 0x00000001;
constexpr uint32_t D3DTEXOPCAPS_SELECTARG1 = 0x00000002;
constexpr uint32_t D3DTEXOPCAPS_SELECTARG2 = 0x00000004;
constexpr uint32_t D3DTEXOPCAPS_MODULATE = 0x00000008;
constexpr uint32_t D3DTEXOPCAPS_MODULATE2X = 0x00000010;
constexpr uint32_t D3DTEXOPCAPS_MODULATE4X = 0x00000020;
constexpr uint32_t D3DTEXOPCAPS_ADD = 0x00000040;
constexpr uint32_t D3DTEXOPCAPS_ADDSIGNED = 0x00000080;
constexpr uint32_t D3DTEXOPCAPS_SUBTRACT = 0x00000200;
constexpr uint32_t D3DTEXOPCAPS_BLENDDIFFUSEALPHA = 0x00000800;
constexpr uint32_t D3DTEXOPCAPS_BLENDTEXTUREALPHA = 0x00001000;
constexpr uint32_t D3DTEXOPCAPS_BLENDFACTORALPHA = 0x00002000;
constexpr uint32_t D3DTEXOPCAPS_BLENDCURRENTALPHA = 0x00008000;

constexpr uint32_t D3DVTXPCAPS_TEXGEN = 0x00000001;
constexpr uint32_t D3DVTXPCAPS_MATERIALSOURCE7 = 0x00000002;
constexpr uint32_t D3DVTXPCAPS_DIRECTIONALLIGHTS = 0x00000008;
constexpr uint32_t D3DVTXPCAPS_POSITIONALLIGHTS = 0x00000010;
constexpr uint32_t D3DVTXPCAPS_LOCALVIEWER = 0x00000020;

// ---------------------------------------------------------------------------
// Records

struct RECT {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct D3DRECT {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct D3DVECTOR {
  float x = 0, y = 0, z = 0;
};

struct D3DCOLORVALUE {
  float r = 0, g = 0, b = 0, a = 0;
};

// Sixteen floats, row-major: _41.._43 is the translation for row vectors.
struct D3DMATRIX {
  union {
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    float m[4][4];
  };
};
static_assert(sizeof(D3DMATRIX) == 64);

struct D3DVIEWPORT8 {
  uint32_t X = 0, Y = 0, Width = 0, Height = 0;
  float MinZ = 0, MaxZ = 1;
};

struct D3DMATERIAL8 {
  D3DCOLORVALUE Diffuse, Ambient, Specular, Emissive;
  float Power = 0;
};

struct D3DLIGHT8 {
  D3DLIGHTTYPE Type = D3DLIGHT_DIRECTIONAL;
  D3DCOLORVALUE Diffuse, Specular, Ambient;
  D3DVECTOR Position, Direction;
  float Range = 0, Falloff = 0;
  float Attenuation0 = 0, Attenuation1 = 0, Attenuation2 = 0;
  float Theta = 0, Phi = 0;
};

struct D3DDISPLAYMODE {
  uint32_t Width = 0, Height = 0, RefreshRate = 0;
  D3DFORMAT Format = D3DFMT_UNKNOWN;
};

struct D3DADAPTER_IDENTIFIER8 {
  char Driver[512];
  char Description[512];
  int64_t DriverVersion;  // four 16-bit parts, most significant first
  uint32_t VendorId, DeviceId, SubSysId, Revision;
  uint8_t DeviceIdentifier[16];
  uint32_t WHQLLevel;
};

struct D3DPRESENT_PARAMETERS {
  uint32_t BackBufferWidth = 0;
  uint32_t BackBufferHeight = 0;
  D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
  uint32_t BackBufferCount = 0;
  D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
  D3DSWAPEFFECT SwapEffect = D3DSWAPEFFECT_DISCARD;
  TPlatformWindow* hDeviceWindow = nullptr;
  int32_t Windowed = 0;
  int32_t EnableAutoDepthStencil = 0;
  D3DFORMAT AutoDepthStencilFormat = D3DFMT_UNKNOWN;
  uint32_t Flags = 0;
  uint32_t FullScreen_RefreshRateInHz = 0;
  uint32_t FullScreen_PresentationInterval = 0;
};

struct D3DLOCKED_RECT {
  int32_t Pitch = 0;
  void* pBits = nullptr;
};

struct D3DSURFACE_DESC {
  D3DFORMAT Format = D3DFMT_UNKNOWN;
  D3DRESOURCETYPE Type = D3DRTYPE_SURFACE;
  uint32_t Usage = 0;
  D3DPOOL Pool = D3DPOOL_DEFAULT;
  uint32_t Size = 0;
  D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
  uint32_t Width = 0, Height = 0;
};

struct D3DVERTEXBUFFER_DESC {
  D3DFORMAT Format = D3DFMT_VERTEXDATA;
  D3DRESOURCETYPE Type = D3DRTYPE_VERTEXBUFFER;
  uint32_t Usage = 0;
  D3DPOOL Pool = D3DPOOL_DEFAULT;
  uint32_t Size = 0;
  uint32_t FVF = 0;
};

// The device capabilities: 53 32-bit words (212 bytes) in Direct3D 8's
// order; the adapter survey writes them out word by word.
struct D3DCAPS8 {
  D3DDEVTYPE DeviceType;
  uint32_t AdapterOrdinal;
  uint32_t Caps, Caps2, Caps3;
  uint32_t PresentationIntervals;
  uint32_t CursorCaps;
  uint32_t DevCaps;
  uint32_t PrimitiveMiscCaps;
  uint32_t RasterCaps;
  uint32_t ZCmpCaps;
  uint32_t SrcBlendCaps, DestBlendCaps;
  uint32_t AlphaCmpCaps;
  uint32_t ShadeCaps;
  uint32_t TextureCaps;
  uint32_t TextureFilterCaps, CubeTextureFilterCaps, VolumeTextureFilterCaps;
  uint32_t TextureAddressCaps, VolumeTextureAddressCaps;
  uint32_t LineCaps;
  uint32_t MaxTextureWidth, MaxTextureHeight;
  uint32_t MaxVolumeExtent;
  uint32_t MaxTextureRepeat;
  uint32_t MaxTextureAspectRatio;
  uint32_t MaxAnisotropy;
  float MaxVertexW;
  float GuardBandLeft, GuardBandTop, GuardBandRight, GuardBandBottom;
  float ExtentsAdjust;
  uint32_t StencilCaps;
  uint32_t FVFCaps;
  uint32_t TextureOpCaps;
  uint32_t MaxTextureBlendStages;
  uint32_t MaxSimultaneousTextures;
  uint32_t VertexProcessingCaps;
  uint32_t MaxActiveLights;
  uint32_t MaxUserClipPlanes;
  uint32_t MaxVertexBlendMatrices;
  uint32_t MaxVertexBlendMatrixIndex;
  float MaxPointSize;
  uint32_t MaxPrimitiveCount;
  uint32_t MaxVertexIndex;
  uint32_t MaxStreams;
  uint32_t MaxStreamStride;
  uint32_t VertexShaderVersion;
  uint32_t MaxVertexShaderConst;
  uint32_t PixelShaderVersion;
  float MaxPixelShaderValue;
};
static_assert(sizeof(D3DCAPS8) == 212, "the survey dumps exactly 53 words");

// ---------------------------------------------------------------------------
// Interfaces. Every method returns a result code unless it says otherwise;
// null output pointers give D3DERR_INVALIDCALL.

class IDirect3DDevice8;

class IUnknown8 {
 public:
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;  // the object is freed when it returns 0

 protected:
  virtual ~IUnknown8() = default;
};

class IDirect3DResource8 : public IUnknown8 {
 public:
  virtual HRESULT GetDevice(IDirect3DDevice8** device) = 0;
  virtual D3DRESOURCETYPE GetType() = 0;
};

class IDirect3DSurface8 : public IUnknown8 {
 public:
  virtual HRESULT GetDevice(IDirect3DDevice8** device) = 0;
  virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
  // rect nullptr locks the whole surface. A second lock before the unlock
  // fails with D3DERR_INVALIDCALL.
  virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) = 0;
  virtual HRESULT UnlockRect() = 0;
};

class IDirect3DBaseTexture8 : public IDirect3DResource8 {
 public:
  virtual uint32_t GetLevelCount() = 0;  // a count, not a result
};

class IDirect3DTexture8 : public IDirect3DBaseTexture8 {
 public:
  virtual HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) = 0;
  virtual HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface8** surface) = 0;
  // Unlocking a level is when the picture reaches the video side.
  virtual HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                           uint32_t flags) = 0;
  virtual HRESULT UnlockRect(uint32_t level) = 0;
};

class IDirect3DVertexBuffer8 : public IDirect3DResource8 {
 public:
  // size 0 locks from offset to the end. Unlocking is when the vertices are
  // converted for the video side.
  virtual HRESULT Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) = 0;
  virtual HRESULT Unlock() = 0;
  virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;
};

class IDirect3DDevice8 : public IUnknown8 {
 public:
  // The device cycle. OpenGL never loses a device: TestCooperativeLevel
  // succeeds. Reset fails with D3DERR_INVALIDCALL while the caller still
  // holds surfaces of the default pool (render targets, the back buffer).
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual uint32_t GetAvailableTextureMem() = 0;  // bytes, not a result
  // Not a Direct3D 8 call: the video memory the driver reports, less what
  // this device's textures and surfaces hold, in bytes and not clamped to
  // 32 bits. False when the driver reports none (GetAvailableTextureMem
  // then answers an assumed card's figure).
  virtual bool GetReportedVideoMemoryLeft(uint64_t& left) = 0;
  virtual HRESULT GetDeviceCaps(D3DCAPS8* caps) = 0;
  virtual HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT GetCreationParameters(D3DPRESENT_PARAMETERS* params) = 0;
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* params) = 0;
  // Source and destination rectangles, override window and dirty region are
  // accepted and ignored: the whole back buffer goes to the whole window.
  virtual HRESULT Present(const RECT* source, const RECT* dest, TPlatformWindow* override,
                          const void* dirtyRegion) = 0;
  virtual HRESULT GetBackBuffer(uint32_t index, D3DBACKBUFFER_TYPE type,
                                IDirect3DSurface8** surface) = 0;

  // Resources.
  virtual HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) = 0;
  virtual HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                     IDirect3DVertexBuffer8** buffer) = 0;
  virtual HRESULT CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format,
                                     D3DMULTISAMPLE_TYPE multiSample, int32_t lockable,
                                     IDirect3DSurface8** surface) = 0;
  // depth: nullptr (no depth buffer) or the automatic one's surface; the
  // viewport becomes the whole target, as Direct3D 8 does.
  virtual HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) = 0;
  virtual HRESULT GetRenderTarget(IDirect3DSurface8** target) = 0;

  // Scenes and clearing. Clear works inside the viewport; rects (count of
  // them) narrow it further.
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  virtual HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color,
                        float z, uint32_t stencil) = 0;

  // Fixed-function state.
  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
  virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
  virtual HRESULT SetViewport(const D3DVIEWPORT8* viewport) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT8* viewport) = 0;
  virtual HRESULT SetMaterial(const D3DMATERIAL8* material) = 0;
  virtual HRESULT GetMaterial(D3DMATERIAL8* material) = 0;
  virtual HRESULT SetLight(uint32_t index, const D3DLIGHT8* light) = 0;
  virtual HRESULT GetLight(uint32_t index, D3DLIGHT8* light) = 0;
  virtual HRESULT LightEnable(uint32_t index, int32_t enable) = 0;
  virtual HRESULT GetLightEnable(uint32_t index, int32_t* enable) = 0;
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) = 0;
  virtual HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                       uint32_t value) = 0;
  virtual HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                       uint32_t* value) = 0;

  // State blocks. Between BeginStateBlock and EndStateBlock the Set calls
  // are recorded into the block and leave the device as it is. Tokens are
  // never 0; applying, capturing or deleting an unknown token fails.
  virtual HRESULT BeginStateBlock() = 0;
  virtual HRESULT EndStateBlock(uint32_t* token) = 0;
  virtual HRESULT ApplyStateBlock(uint32_t token) = 0;
  virtual HRESULT CaptureStateBlock(uint32_t token) = 0;
  virtual HRESULT DeleteStateBlock(uint32_t token) = 0;

  // Textures, streams, vertex formats, drawing. SetVertexShader takes a
  // flexible vertex format code (no programmable shaders exist).
  virtual HRESULT SetTexture(uint32_t stage, IDirect3DBaseTexture8* texture) = 0;
  virtual HRESULT GetTexture(uint32_t stage, IDirect3DBaseTexture8** texture) = 0;
  virtual HRESULT SetStreamSource(uint32_t stream, IDirect3DVertexBuffer8* buffer,
                                  uint32_t stride) = 0;
  virtual HRESULT GetStreamSource(uint32_t stream, IDirect3DVertexBuffer8** buffer,
                                  uint32_t* stride) = 0;
  virtual HRESULT SetVertexShader(uint32_t fvf) = 0;
  virtual HRESULT GetVertexShader(uint32_t* fvf) = 0;
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex,
                                uint32_t primitiveCount) = 0;
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount,
                                  const void* vertices, uint32_t stride) = 0;

  // Ours: the back buffer as 32-bit ARGB words, top row first (screenshots).
  virtual HRESULT ReadBackBuffer(std::vector<uint32_t>& argb, int32_t& width, int32_t& height) = 0;
};

class IDirect3D8 : public IUnknown8 {
 public:
  virtual uint32_t GetAdapterCount() = 0;  // a count, not a result
  virtual HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags,
                                       D3DADAPTER_IDENTIFIER8* identifier) = 0;
  virtual uint32_t GetAdapterModeCount(uint32_t adapter) = 0;  // 0 for an unknown adapter
  virtual HRESULT EnumAdapterModes(uint32_t adapter, uint32_t mode, D3DDISPLAYMODE* result) = 0;
  virtual HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                  D3DFORMAT backBufferFormat, int32_t windowed) = 0;
  virtual HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                    uint32_t usage, D3DRESOURCETYPE resourceType,
                                    D3DFORMAT checkFormat) = 0;
  virtual HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* caps) = 0;
  // The window is the focus window; params->hDeviceWindow, when set, is the
  // one drawn into. The null back end accepts no window at all.
  virtual HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, TPlatformWindow* focusWindow,
                               uint32_t behaviorFlags, D3DPRESENT_PARAMETERS* params,
                               IDirect3DDevice8** device) = 0;
  // Ours, in place of DirectDraw's total: the adapter's video memory in
  // bytes, as the driver reports it or a fixed estimate.
  virtual uint64_t GetAdapterVideoMemory(uint32_t adapter) = 0;
};

// The Direct3D object; nullptr when the SDK version is not 220 or when the
// back end cannot start (no display for OpenGL).
IDirect3D8* Direct3DCreate8(uint32_t sdkVersion);

// ---------------------------------------------------------------------------
// Back end and counters

enum class TGraphicsBackEnd { OpenGL, Null };

// The back end of the process: Null when WORMDRIFT_GRAPHICS=null, else
// OpenGL; a test may select one before the first Direct3DCreate8.
void SelectGraphicsBackEnd(TGraphicsBackEnd backEnd);
TGraphicsBackEnd GraphicsBackEnd();

// What the devices were asked to do, for tests (both back ends count).
struct TGraphicsCounters {
  uint64_t DrawCalls = 0;        // DrawPrimitive and DrawPrimitiveUP
  uint64_t Primitives = 0;       // primitives of those draws
  uint64_t RenderStateSets = 0;  // SetRenderState reaching the device (not recorded)
  uint64_t StageStateSets = 0;   // SetTextureStageState reaching the device
  uint64_t TextureSets = 0;      // SetTexture reaching the device
  uint64_t TextureBinds = 0;     // of those, the ones that changed a stage's texture
  uint64_t StateBlockApplies = 0;
  uint64_t TextureUploads = 0;  // texture levels unlocked
  uint64_t BufferUploads = 0;   // vertex buffers unlocked
  uint64_t Clears = 0;
  uint64_t Presents = 0;
  uint64_t Resets = 0;
};
const TGraphicsCounters& GraphicsCounters();
void ResetGraphicsCounters();

// The back buffer of a device as ARGB words, top row first; false when
// there is no device or it cannot be read.
bool ReadBackBufferPixels(IDirect3DDevice8* device, std::vector<uint32_t>& argb, int32_t& width,
                          int32_t& height);

// Bytes per pixel of the formats textures and surfaces can hold; 0 for the
// others.
uint32_t GraphicsFormatBytes(D3DFORMAT format);
