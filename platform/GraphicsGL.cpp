// GraphicsGL: the OpenGL back end of the device (compatibility profile,
// fixed function, through SDL2). What the mapping has to get right:
// - Direct3D puts pixel centres on integers, OpenGL on halves: the
//   projection gets a shift of half a pixel, so a 64-texel texture drawn
//   over 64 pixels lands texel for pixel;
// - the back buffer is a framebuffer object of exactly the presentation
//   size; Present scales it into the window with black bars;
// - the device's state is a shadow, flushed into GL before each draw and
//   only where it differs from what GL already has;
// - render targets hold their rows top first (GL row 0 is the picture's
//   top row), so GL's fill rule breaks ties on pixel centres the way
//   Direct3D's top-left rule does, and reading back needs no turning;
// - Direct3D's clip z runs from 0 to w, GL's from -w to w.
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <algorithm>
#include <cstring>

#include "platform/GraphicsDevice.h"
#include "platform/Window.h"

#ifndef GL_MIRROR_CLAMP_TO_EDGE
#define GL_MIRROR_CLAMP_TO_EDGE 0x8743
#endif

namespace wdgfx {

namespace {

constexpr GLuint kUnknownBinding = ~0u;

struct TGLFunctions {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  PFNGLGENBUFFERSPROC GenBuffers = nullptr;
  PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
  PFNGLBINDBUFFERPROC BindBuffer = nullptr;
  PFNGLBUFFERDATAPROC BufferData = nullptr;
  PFNGLBLENDEQUATIONPROC BlendEquation = nullptr;
  PFNGLPROVOKINGVERTEXPROC ProvokingVertex = nullptr;  // optional

  template <class T>
  static void Load(T& f, const char* name) {
    f = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
  }
  bool LoadAll() {
    Load(GenFramebuffers, "glGenFramebuffers");
    Load(DeleteFramebuffers, "glDeleteFramebuffers");
    Load(BindFramebuffer, "glBindFramebuffer");
    Load(FramebufferTexture2D, "glFramebufferTexture2D");
    Load(CheckFramebufferStatus, "glCheckFramebufferStatus");
    Load(BlitFramebuffer, "glBlitFramebuffer");
    Load(GenRenderbuffers, "glGenRenderbuffers");
    Load(DeleteRenderbuffers, "glDeleteRenderbuffers");
    Load(BindRenderbuffer, "glBindRenderbuffer");
    Load(RenderbufferStorage, "glRenderbufferStorage");
    Load(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    Load(GenBuffers, "glGenBuffers");
    Load(DeleteBuffers, "glDeleteBuffers");
    Load(BindBuffer, "glBindBuffer");
    Load(BufferData, "glBufferData");
    Load(BlendEquation, "glBlendEquation");
    if (SDL_GL_ExtensionSupported("GL_ARB_provoking_vertex") ||
        SDL_GL_ExtensionSupported("GL_EXT_provoking_vertex"))
      Load(ProvokingVertex, "glProvokingVertex");
    return GenFramebuffers && DeleteFramebuffers && BindFramebuffer && FramebufferTexture2D &&
           CheckFramebufferStatus && BlitFramebuffer && GenRenderbuffers && DeleteRenderbuffers &&
           BindRenderbuffer && RenderbufferStorage && FramebufferRenderbuffer && GenBuffers &&
           DeleteBuffers && BindBuffer && BufferData && BlendEquation;
  }
};

struct TPixelType {
  GLint Internal;
  GLenum Format, Type;
};

TPixelType PixelTypeOf(D3DFORMAT f) {
  switch (f) {
    case D3DFMT_A8R8G8B8: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case D3DFMT_X8R8G8B8: return {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    // 16-bit pictures are held in 8-bit channels: drivers may store GL_RGB5
    // with five bits of green, which would lose R5G6B5's sixth.
    case D3DFMT_R5G6B5: return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case D3DFMT_X1R5G5B5: return {GL_RGB8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case D3DFMT_A1R5G5B5: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case D3DFMT_A4R4G4B4: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case D3DFMT_X4R4G4B4: return {GL_RGB8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    default: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
  }
}

bool HasAlpha(D3DFORMAT f) {
  return f == D3DFMT_A8R8G8B8 || f == D3DFMT_A1R5G5B5 || f == D3DFMT_A4R4G4B4;
}

GLenum BlendFactor(uint32_t b) {
  switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

GLenum BlendEquationOf(uint32_t op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

GLenum CompareOf(uint32_t c) {
  switch (c) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

GLint AddressOf(uint32_t a) {
  switch (a) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
  }
}

GLenum PrimitiveOf(D3DPRIMITIVETYPE t) {
  switch (t) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST: return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    default: return GL_TRIANGLE_FAN;
  }
}

// One half of a texture-environment combine: RGB or alpha.
struct TCombine {
  GLint Mode = GL_MODULATE;
  GLint Source[3] = {GL_TEXTURE, GL_PRIMARY_COLOR, GL_CONSTANT};
  GLint Operand[3] = {GL_SRC_COLOR, GL_SRC_COLOR, GL_SRC_ALPHA};
  GLint Scale = 1;
  bool operator==(const TCombine&) const = default;
};

GLint SourceOf(uint32_t arg) {
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_TEXTURE: return GL_TEXTURE;
    case D3DTA_TFACTOR: return GL_CONSTANT;
    default: return GL_PRIMARY_COLOR;  // diffuse, and "current" on stage 0
  }
}

GLint OperandOf(uint32_t arg, bool alpha) {
  const bool complement = (arg & D3DTA_COMPLEMENT) != 0;
  if (alpha || (arg & D3DTA_ALPHAREPLICATE))
    return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
  return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

TCombine CombineOf(uint32_t op, uint32_t arg1, uint32_t arg2, bool alpha) {
  TCombine c;
  const GLint own = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
  c.Source[0] = SourceOf(arg1);
  c.Operand[0] = OperandOf(arg1, alpha);
  c.Source[1] = SourceOf(arg2);
  c.Operand[1] = OperandOf(arg2, alpha);
  c.Source[2] = GL_PRIMARY_COLOR;
  c.Operand[2] = GL_SRC_ALPHA;
  switch (op) {
    case D3DTOP_DISABLE:
      // A disabled stage 0 passes the diffuse colour on.
      c.Mode = GL_REPLACE;
      c.Source[0] = GL_PRIMARY_COLOR;
      c.Operand[0] = own;
      break;
    case D3DTOP_SELECTARG1: c.Mode = GL_REPLACE; break;
    case D3DTOP_SELECTARG2:
      c.Mode = GL_REPLACE;
      c.Source[0] = c.Source[1];
      c.Operand[0] = c.Operand[1];
      break;
    case D3DTOP_MODULATE2X:
      c.Mode = GL_MODULATE;
      c.Scale = 2;
      break;
    case D3DTOP_MODULATE4X:
      c.Mode = GL_MODULATE;
      c.Scale = 4;
      break;
    case D3DTOP_ADD: c.Mode = GL_ADD; break;
    case D3DTOP_ADDSIGNED: c.Mode = GL_ADD_SIGNED; break;
    case D3DTOP_ADDSIGNED2X:
      c.Mode = GL_ADD_SIGNED;
      c.Scale = 2;
      break;
    case D3DTOP_SUBTRACT: c.Mode = GL_SUBTRACT; break;
    case D3DTOP_BLENDDIFFUSEALPHA:
      c.Mode = GL_INTERPOLATE;
      c.Source[2] = GL_PRIMARY_COLOR;
      break;
    case D3DTOP_BLENDTEXTUREALPHA:
      c.Mode = GL_INTERPOLATE;
      c.Source[2] = GL_TEXTURE;
      break;
    case D3DTOP_BLENDFACTORALPHA:
      c.Mode = GL_INTERPOLATE;
      c.Source[2] = GL_CONSTANT;
      break;
    case D3DTOP_BLENDCURRENTALPHA:
      c.Mode = GL_INTERPOLATE;
      c.Source[2] = GL_PREVIOUS;
      break;
    default: c.Mode = GL_MODULATE; break;  // modulate, and what stage 0 cannot do
  }
  return c;
}

// What GL currently has, so a flush touches only what changed.
struct TApplied {
  bool Valid = false;
  bool Blend = false;
  GLenum Src = GL_ONE, Dst = GL_ZERO, Equation = GL_FUNC_ADD;
  bool AlphaTest = false;
  GLenum AlphaFunc = GL_ALWAYS;
  uint32_t AlphaRef = 0;
  bool Smooth = true;
  uint32_t Cull = D3DCULL_NONE;
  uint32_t Fill = D3DFILL_SOLID;
  bool DepthTest = false, DepthWrite = true;
  GLenum DepthFunc = GL_LEQUAL;
  uint32_t ColorMask = 0xF;
  TCombine Rgb, Alpha;
  uint32_t Factor = 0;
  GLuint Texture = kUnknownBinding;
};

void QueryDriver(TDriverInfo& info) {
  auto text = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
  };
  info.Renderer = text(GL_RENDERER);
  info.Vendor = text(GL_VENDOR);
  info.Version = text(GL_VERSION);
  GLint maxTexture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  info.MaxTextureSize = maxTexture > 0 ? static_cast<uint32_t>(maxTexture) : 0;
  if (SDL_GL_ExtensionSupported("GL_NVX_gpu_memory_info")) {
    GLint kb = 0;
    glGetIntegerv(0x9048, &kb);  // total available memory, KB
    if (kb > 0) info.VideoMemory = static_cast<uint64_t>(kb) * 1024;
  } else if (SDL_GL_ExtensionSupported("GL_ATI_meminfo")) {
    GLint kb[4] = {0, 0, 0, 0};
    glGetIntegerv(0x87FC, kb);  // free texture memory, KB
    if (kb[0] > 0) info.VideoMemory = static_cast<uint64_t>(kb[0]) * 1024;
  }
  // Mesa under X11 answers GLX_MESA_query_renderer (every Mesa since 10).
  const char* driver = SDL_GetCurrentVideoDriver();
  if (info.VideoMemory == 0 && driver && std::strcmp(driver, "x11") == 0 &&
      info.Version.find("Mesa") != std::string::npos) {
    using TQuery = int (*)(int attribute, unsigned int* value);
    auto query =
        reinterpret_cast<TQuery>(SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
    if (query) {
      unsigned int v[3] = {0, 0, 0};
      if (query(0x8187, v) && v[0] > 0) info.VideoMemory = uint64_t{v[0]} << 20;  // MB
      if (query(0x8183, v)) info.VendorId = v[0];
      if (query(0x8184, v)) info.DeviceId = v[0];
    }
  }
}

void SetContextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

class TGLRenderer final : public TRenderer {
 public:
  ~TGLRenderer() override {
    if (Context_) {
      MakeCurrent();
      if (White_) glDeleteTextures(1, &White_);
      SDL_GL_DeleteContext(Context_);
    }
  }

  HRESULT Open(TPlatformWindow* window, const D3DPRESENT_PARAMETERS&) override {
    Window_ = window;
    Sdl_ = PlatformWindowSdl(window);
    if (!Sdl_) return D3DERR_INVALIDCALL;
    SetContextAttributes();
    Context_ = SDL_GL_CreateContext(Sdl_);
    if (!Context_) return D3DERR_NOTAVAILABLE;
    SDL_GL_MakeCurrent(Sdl_, Context_);
    if (!F_.LoadAll()) return D3DERR_NOTAVAILABLE;
    TDriverInfo info;
    QueryDriver(info);
    MaxTexture_ = std::max<uint32_t>(64, std::min<uint32_t>(info.MaxTextureSize, 8192));
    VideoMemory_ = info.VideoMemory;
    glDisable(GL_DITHER);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    // Flat shading takes the first vertex's colour, as Direct3D does.
    if (F_.ProvokingVertex) F_.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    // Stage 0 without a texture samples white, so "texture" arguments give
    // the untextured look.
    glGenTextures(1, &White_);
    glBindTexture(GL_TEXTURE_2D, White_);
    const uint32_t white = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    Applied_ = TApplied{};
    return D3D_OK;
  }

  void Presentation(const D3DPRESENT_PARAMETERS& p) override {
    MakeCurrent();
    const bool vsync =
        p.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC ||
        (!p.Windowed && p.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_ONE);
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    SetPlatformWindowFullscreen(Window_, p.Windowed == 0);
  }

  uint32_t MaxTextureSize() override { return MaxTexture_; }
  uint64_t VideoMemory() override { return VideoMemory_; }

  bool CreateTarget(TSurface& t) override {
    MakeCurrent();
    DestroyTarget(t);
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &t.GLColor);
    glBindTexture(GL_TEXTURE_2D, t.GLColor);
    Applied_.Texture = kUnknownBinding;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(t.Width),
                 static_cast<GLsizei>(t.Height), 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    F_.GenFramebuffers(1, &t.GLFramebuffer);
    F_.BindFramebuffer(GL_FRAMEBUFFER, t.GLFramebuffer);
    Bound_ = t.GLFramebuffer;
    F_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.GLColor, 0);
    if (t.HasDepth) {
      F_.GenRenderbuffers(1, &t.GLDepth);
      F_.BindRenderbuffer(GL_RENDERBUFFER, t.GLDepth);
      F_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(t.Width),
                             static_cast<GLsizei>(t.Height));
      F_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                 t.GLDepth);
    }
    const bool ok = F_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
                    glGetError() == GL_NO_ERROR;
    if (!ok) {
      DestroyTarget(t);
      return false;
    }
    // A new target starts black rather than with whatever memory held.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Applied_.ColorMask = 0xF;
    glClearColor(0, 0, 0, HasAlpha(t.Format) ? 0.0f : 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
  }

  void DestroyTarget(TSurface& t) override {
    if (!t.GLFramebuffer && !t.GLColor && !t.GLDepth) return;
    MakeCurrent();
    if (t.GLFramebuffer) {
      if (Bound_ == t.GLFramebuffer) {
        F_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        Bound_ = 0;
      }
      F_.DeleteFramebuffers(1, &t.GLFramebuffer);
    }
    if (t.GLColor) {
      glDeleteTextures(1, &t.GLColor);
      Applied_.Texture = kUnknownBinding;
    }
    if (t.GLDepth) F_.DeleteRenderbuffers(1, &t.GLDepth);
    t.GLFramebuffer = t.GLColor = t.GLDepth = 0;
  }

  bool ReadTargetArgb(TSurface& t, std::vector<uint32_t>& argb) override {
    if (!t.GLFramebuffer) return false;
    MakeCurrent();
    Bind(t);
    std::vector<uint32_t> rows(static_cast<size_t>(t.Width) * t.Height);
    glReadPixels(0, 0, static_cast<GLsizei>(t.Width), static_cast<GLsizei>(t.Height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    argb.resize(rows.size());
    const uint32_t force = HasAlpha(t.Format) ? 0u : 0xFF000000u;
    for (size_t i = 0; i < rows.size(); ++i) argb[i] = rows[i] | force;
    return true;
  }

  void ReadTarget(TSurface& t) override {
    std::vector<uint32_t> argb;
    if (!ReadTargetArgb(t, argb)) return;
    const uint32_t bpp = FormatBytes(t.Format);
    for (uint32_t y = 0; y < t.Height; ++y)
      for (uint32_t x = 0; x < t.Width; ++x)
        ArgbToPixel(argb[static_cast<size_t>(y) * t.Width + x],
                    t.Bytes.data() + static_cast<size_t>(y) * t.Pitch + x * bpp, t.Format);
  }

  void WriteTarget(TSurface& t) override {
    if (!t.GLColor) return;
    MakeCurrent();
    std::vector<uint32_t> rows(static_cast<size_t>(t.Width) * t.Height);
    const uint32_t bpp = FormatBytes(t.Format);
    for (uint32_t y = 0; y < t.Height; ++y)
      for (uint32_t x = 0; x < t.Width; ++x)
        rows[static_cast<size_t>(y) * t.Width + x] =
            PixelToArgb(t.Bytes.data() + static_cast<size_t>(y) * t.Pitch + x * bpp, t.Format);
    glBindTexture(GL_TEXTURE_2D, t.GLColor);
    Applied_.Texture = kUnknownBinding;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(t.Width),
                    static_cast<GLsizei>(t.Height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    rows.data());
  }

  bool CreateTexture(TTexture& t) override {
    MakeCurrent();
    while (glGetError() != GL_NO_ERROR) {
    }
    const TPixelType p = PixelTypeOf(t.Format);
    glGenTextures(1, &t.GLTexture);
    glBindTexture(GL_TEXTURE_2D, t.GLTexture);
    Applied_.Texture = kUnknownBinding;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (size_t i = 0; i < t.Levels.size(); ++i)
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), p.Internal,
                   static_cast<GLsizei>(t.Levels[i].Width),
                   static_cast<GLsizei>(t.Levels[i].Height), 0, p.Format, p.Type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(t.Levels.size() - 1));
    t.Sampler = TSamplerCache{};
    if (glGetError() != GL_NO_ERROR) {
      DestroyTexture(t);
      return false;
    }
    return true;
  }

  void DestroyTexture(TTexture& t) override {
    if (!t.GLTexture) return;
    MakeCurrent();
    glDeleteTextures(1, &t.GLTexture);
    t.GLTexture = 0;
    Applied_.Texture = kUnknownBinding;
  }

  void UploadLevel(TTexture& t, uint32_t level) override {
    if (!t.GLTexture || level >= t.Levels.size()) return;
    MakeCurrent();
    const TTexture::TLevel& l = t.Levels[level];
    const TPixelType p = PixelTypeOf(t.Format);
    glBindTexture(GL_TEXTURE_2D, t.GLTexture);
    Applied_.Texture = kUnknownBinding;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(l.Pitch / FormatBytes(t.Format)));
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(l.Width),
                    static_cast<GLsizei>(l.Height), p.Format, p.Type, l.Bytes.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }

  void UploadBuffer(TVertexBuffer& b, const std::vector<TGLVertex>& v) override {
    MakeCurrent();
    if (!b.GLBuffer) F_.GenBuffers(1, &b.GLBuffer);
    F_.BindBuffer(GL_ARRAY_BUFFER, b.GLBuffer);
    F_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(TGLVertex)), v.data(),
                  GL_DYNAMIC_DRAW);
    F_.BindBuffer(GL_ARRAY_BUFFER, 0);
  }

  void DestroyBuffer(TVertexBuffer& b) override {
    if (!b.GLBuffer) return;
    MakeCurrent();
    F_.DeleteBuffers(1, &b.GLBuffer);
    b.GLBuffer = 0;
  }

  void Clear(const TDeviceState&, TSurface& t, const D3DRECT& r, uint32_t flags, D3DCOLOR color,
             float z, uint32_t) override {
    if (!t.GLFramebuffer) return;
    MakeCurrent();
    Bind(t);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET) {
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      Applied_.ColorMask = 0xF;
      glClearColor(((color >> 16) & 255) / 255.0f, ((color >> 8) & 255) / 255.0f,
                   (color & 255) / 255.0f, (color >> 24) / 255.0f);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_ZBUFFER) && t.GLDepth) {
      glDepthMask(GL_TRUE);
      Applied_.DepthWrite = true;
      glClearDepth(std::clamp(z, 0.0f, 1.0f));
      bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
    glDisable(GL_SCISSOR_TEST);
  }

  void Draw(const TDeviceState& s, TSurface& t, TTexture* texture0, D3DPRIMITIVETYPE type,
            TVertexBuffer* buffer, const TGLVertex* vertices, uint32_t first, uint32_t count,
            bool pretransformed) override {
    if (!t.GLFramebuffer || (buffer && !buffer->GLBuffer)) return;
    MakeCurrent();
    Bind(t);
    const D3DVIEWPORT8& vp = s.Viewport;
    glViewport(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width),
               static_cast<GLsizei>(vp.Height));
    const float w = static_cast<float>(vp.Width), h = static_cast<float>(vp.Height);
    glMatrixMode(GL_PROJECTION);
    if (pretransformed) {
      // Screen pixels of the target straight to GL's clip space, pixel
      // centres moved onto GL's.
      const float m[16] = {2.0f / w,
                           0,
                           0,
                           0,
                           0,
                           2.0f / h,
                           0,
                           0,
                           0,
                           0,
                           2,
                           0,
                           2.0f * (0.5f - static_cast<float>(vp.X)) / w - 1.0f,
                           2.0f * (0.5f - static_cast<float>(vp.Y)) / h - 1.0f,
                           -1,
                           1};
      glLoadMatrixf(m);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glDepthRange(0, 1);
    } else {
      // After the game's projection: y turned over (the targets hold their
      // rows top first), the half-pixel shift, and Direct3D's z range.
      const float m[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, 1.0f / w, 1.0f / h, -1, 1};
      glLoadMatrixf(m);
      // Row-major row-vector matrices read column-major are GL's own.
      glMultMatrixf(&s.Transforms[D3DTS_PROJECTION].m[0][0]);
      glMatrixMode(GL_MODELVIEW);
      glLoadMatrixf(&s.Transforms[D3DTS_VIEW].m[0][0]);
      glMultMatrixf(&s.Transforms[D3DTS_WORLD].m[0][0]);
      glDepthRange(vp.MinZ, vp.MaxZ);
    }
    ApplyStates(s, t, texture0);
    F_.BindBuffer(GL_ARRAY_BUFFER, buffer ? buffer->GLBuffer : 0);
    // With a buffer bound GL takes byte offsets dressed as pointers; they
    // are made from the number, never by arithmetic on a null pointer.
    const auto at = [&](size_t offset) -> const void* {
      if (buffer) return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset));
      return reinterpret_cast<const uint8_t*>(vertices) + offset;
    };
    const uint32_t set = std::min<uint32_t>(s.TSS[0][D3DTSS_TEXCOORDINDEX] & 0xFFFF, 1);
    const GLsizei stride = sizeof(TGLVertex);
    glVertexPointer(4, GL_FLOAT, stride, at(offsetof(TGLVertex, Pos)));
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, at(offsetof(TGLVertex, Color)));
    glTexCoordPointer(2, GL_FLOAT, stride, at(offsetof(TGLVertex, Tex) + set * 8));
    glDrawArrays(PrimitiveOf(type), static_cast<GLint>(first), static_cast<GLsizei>(count));
    if (buffer) F_.BindBuffer(GL_ARRAY_BUFFER, 0);
  }

  void Present(TSurface& b, TPlatformWindow*) override {
    if (!b.GLFramebuffer) return;
    MakeCurrent();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(Sdl_, &dw, &dh);
    const TWindowRect r =
        PresentRect(dw, dh, static_cast<int32_t>(b.Width), static_cast<int32_t>(b.Height));
    F_.BindFramebuffer(GL_READ_FRAMEBUFFER, b.GLFramebuffer);
    F_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    Bound_ = kUnknownBinding;
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Applied_.ColorMask = 0xF;
    glViewport(0, 0, dw, dh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (r.Width() > 0 && r.Height() > 0) {
      const bool same = r.Width() == static_cast<int32_t>(b.Width) &&
                        r.Height() == static_cast<int32_t>(b.Height);
      // The back buffer's rows run top first: turn them over on the way.
      F_.BlitFramebuffer(0, 0, static_cast<GLint>(b.Width), static_cast<GLint>(b.Height), r.Left,
                         dh - r.Top, r.Right, dh - r.Bottom, GL_COLOR_BUFFER_BIT,
                         same ? GL_NEAREST : GL_LINEAR);
    }
    SDL_GL_SwapWindow(Sdl_);
  }

 private:
  void MakeCurrent() {
    if (Context_ && SDL_GL_GetCurrentContext() != Context_) SDL_GL_MakeCurrent(Sdl_, Context_);
  }

  void Bind(TSurface& t) {
    if (Bound_ != t.GLFramebuffer) {
      F_.BindFramebuffer(GL_FRAMEBUFFER, t.GLFramebuffer);
      Bound_ = t.GLFramebuffer;
    }
  }

  void ApplyStates(const TDeviceState& s, TSurface& target, TTexture* texture0) {
    TApplied& a = Applied_;
    const bool all = !a.Valid;
    a.Valid = true;
    const uint32_t* rs = s.RS;

    const bool blend = rs[D3DRS_ALPHABLENDENABLE] != 0;
    if (all || blend != a.Blend) {
      blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
      a.Blend = blend;
    }
    if (blend) {
      GLenum src = BlendFactor(rs[D3DRS_SRCBLEND]), dst = BlendFactor(rs[D3DRS_DESTBLEND]);
      if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA) {
        src = GL_SRC_ALPHA;
        dst = GL_ONE_MINUS_SRC_ALPHA;
      } else if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA) {
        src = GL_ONE_MINUS_SRC_ALPHA;
        dst = GL_SRC_ALPHA;
      }
      if (all || src != a.Src || dst != a.Dst) {
        glBlendFunc(src, dst);
        a.Src = src;
        a.Dst = dst;
      }
      const GLenum eq = BlendEquationOf(rs[D3DRS_BLENDOP]);
      if (all || eq != a.Equation) {
        F_.BlendEquation(eq);
        a.Equation = eq;
      }
    }

    const bool alphaTest = rs[D3DRS_ALPHATESTENABLE] != 0;
    if (all || alphaTest != a.AlphaTest) {
      alphaTest ? glEnable(GL_ALPHA_TEST) : glDisable(GL_ALPHA_TEST);
      a.AlphaTest = alphaTest;
    }
    if (alphaTest) {
      const GLenum func = CompareOf(rs[D3DRS_ALPHAFUNC]);
      const uint32_t ref = rs[D3DRS_ALPHAREF] & 0xFF;
      if (all || func != a.AlphaFunc || ref != a.AlphaRef) {
        glAlphaFunc(func, ref / 255.0f);
        a.AlphaFunc = func;
        a.AlphaRef = ref;
      }
    }

    const bool smooth = rs[D3DRS_SHADEMODE] != D3DSHADE_FLAT;
    if (all || smooth != a.Smooth) {
      glShadeModel(smooth ? GL_SMOOTH : GL_FLAT);
      a.Smooth = smooth;
    }

    const uint32_t cull = rs[D3DRS_CULLMODE];
    if (all || cull != a.Cull) {
      // Direct3D names the winding it removes, as seen on the screen; with
      // the rows turned over GL sees every winding mirrored.
      if (cull == D3DCULL_CW || cull == D3DCULL_CCW) {
        glEnable(GL_CULL_FACE);
        glFrontFace(cull == D3DCULL_CCW ? GL_CCW : GL_CW);
        glCullFace(GL_BACK);
      } else {
        glDisable(GL_CULL_FACE);
      }
      a.Cull = cull;
    }

    const uint32_t fill = rs[D3DRS_FILLMODE];
    if (all || fill != a.Fill) {
      glPolygonMode(GL_FRONT_AND_BACK, fill == D3DFILL_POINT       ? GL_POINT
                                       : fill == D3DFILL_WIREFRAME ? GL_LINE
                                                                   : GL_FILL);
      a.Fill = fill;
    }

    const bool depthTest = rs[D3DRS_ZENABLE] != 0 && target.GLDepth != 0;
    if (all || depthTest != a.DepthTest) {
      depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
      a.DepthTest = depthTest;
    }
    const bool depthWrite = rs[D3DRS_ZWRITEENABLE] != 0;
    if (all || depthWrite != a.DepthWrite) {
      glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
      a.DepthWrite = depthWrite;
    }
    const GLenum depthFunc = CompareOf(rs[D3DRS_ZFUNC]);
    if (all || depthFunc != a.DepthFunc) {
      glDepthFunc(depthFunc);
      a.DepthFunc = depthFunc;
    }

    const uint32_t mask = rs[D3DRS_COLORWRITEENABLE] & 0xF;
    if (all || mask != a.ColorMask) {
      glColorMask(mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1);
      a.ColorMask = mask;
    }

    const uint32_t* t0 = s.TSS[0];
    uint32_t alphaOp = t0[D3DTSS_ALPHAOP];
    uint32_t alphaArg1 = t0[D3DTSS_ALPHAARG1];
    if (t0[D3DTSS_COLOROP] != D3DTOP_DISABLE && alphaOp == D3DTOP_DISABLE) {
      // Alpha of a disabled alpha stage is the diffuse alpha.
      alphaOp = D3DTOP_SELECTARG1;
      alphaArg1 = D3DTA_DIFFUSE;
    }
    const TCombine rgb =
        CombineOf(t0[D3DTSS_COLOROP], t0[D3DTSS_COLORARG1], t0[D3DTSS_COLORARG2], false);
    const TCombine alpha =
        CombineOf(t0[D3DTSS_COLOROP] == D3DTOP_DISABLE ? uint32_t{D3DTOP_DISABLE} : alphaOp,
                  alphaArg1, t0[D3DTSS_ALPHAARG2], true);
    if (all || !(rgb == a.Rgb)) {
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, rgb.Mode);
      glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, rgb.Source[0]);
      glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, rgb.Source[1]);
      glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_RGB, rgb.Source[2]);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, rgb.Operand[0]);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, rgb.Operand[1]);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, rgb.Operand[2]);
      glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE, rgb.Scale);
      a.Rgb = rgb;
    }
    if (all || !(alpha == a.Alpha)) {
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, alpha.Mode);
      glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, alpha.Source[0]);
      glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, alpha.Source[1]);
      glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_ALPHA, alpha.Source[2]);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, alpha.Operand[0]);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, alpha.Operand[1]);
      glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_ALPHA, alpha.Operand[2]);
      glTexEnvi(GL_TEXTURE_ENV, GL_ALPHA_SCALE, alpha.Scale);
      a.Alpha = alpha;
    }
    const uint32_t factor = rs[D3DRS_TEXTUREFACTOR];
    if (all || factor != a.Factor) {
      const float c[4] = {((factor >> 16) & 255) / 255.0f, ((factor >> 8) & 255) / 255.0f,
                          (factor & 255) / 255.0f, (factor >> 24) / 255.0f};
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
      a.Factor = factor;
    }

    const GLuint name = (texture0 && texture0->GLTexture) ? texture0->GLTexture : White_;
    if (name != a.Texture) {
      glBindTexture(GL_TEXTURE_2D, name);
      a.Texture = name;
    }
    if (texture0 && texture0->GLTexture) ApplySampler(*texture0, t0);
  }

  // Filtering and addressing belong to the texture object in GL: set them
  // when binding, and only when they differ from what it has.
  void ApplySampler(TTexture& t, const uint32_t* t0) {
    TSamplerCache want;
    want.Valid = true;
    want.Min = t0[D3DTSS_MINFILTER];
    want.Mag = t0[D3DTSS_MAGFILTER];
    want.Mip = t.Levels.size() > 1 ? t0[D3DTSS_MIPFILTER] : uint32_t{D3DTEXF_NONE};
    want.U = t0[D3DTSS_ADDRESSU];
    want.V = t0[D3DTSS_ADDRESSV];
    want.Border = t0[D3DTSS_BORDERCOLOR];
    TSamplerCache& have = t.Sampler;
    const bool all = !have.Valid;
    if (all || want.Min != have.Min || want.Mip != have.Mip) {
      const bool linear = want.Min != D3DTEXF_POINT && want.Min != D3DTEXF_NONE;
      GLint min = linear ? GL_LINEAR : GL_NEAREST;
      if (want.Mip == D3DTEXF_POINT)
        min = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
      else if (want.Mip != D3DTEXF_NONE)
        min = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    }
    if (all || want.Mag != have.Mag)
      glTexParameteri(
          GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
          (want.Mag == D3DTEXF_POINT || want.Mag == D3DTEXF_NONE) ? GL_NEAREST : GL_LINEAR);
    if (all || want.U != have.U)
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, AddressOf(want.U));
    if (all || want.V != have.V)
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, AddressOf(want.V));
    if (all || want.Border != have.Border) {
      const uint32_t b = want.Border;
      const float c[4] = {((b >> 16) & 255) / 255.0f, ((b >> 8) & 255) / 255.0f, (b & 255) / 255.0f,
                          (b >> 24) / 255.0f};
      glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, c);
    }
    have = want;
  }

  TPlatformWindow* Window_ = nullptr;
  SDL_Window* Sdl_ = nullptr;
  SDL_GLContext Context_ = nullptr;
  TGLFunctions F_;
  TApplied Applied_;
  GLuint Bound_ = kUnknownBinding;
  GLuint White_ = 0;
  uint32_t MaxTexture_ = 4096;
  uint64_t VideoMemory_ = 0;
};

}  // namespace

std::unique_ptr<TRenderer> CreateGLRenderer() { return std::make_unique<TGLRenderer>(); }

// The adapter asks before any device exists: a hidden window with a
// context of its own answers, and whatever context was current stays so.
bool ProbeDriver(TDriverInfo& info) {
  SDL_Window* oldWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext oldContext = SDL_GL_GetCurrentContext();
  SetContextAttributes();
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return false;
  SDL_GLContext context = SDL_GL_CreateContext(probe);
  bool ok = false;
  if (context) {
    SDL_GL_MakeCurrent(probe, context);
    QueryDriver(info);
    ok = true;
    SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  if (oldContext) SDL_GL_MakeCurrent(oldWindow, oldContext);
  return ok;
}

}  // namespace wdgfx
