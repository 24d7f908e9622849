// GraphicsDevice: the inside of the graphics device, shared by the
// Graphics*.cpp files of platform/ only. The device keeps the whole state
// and every resource's bytes (that alone is the null back end); a renderer,
// when there is one, mirrors it into OpenGL.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Graphics.h"

namespace wdgfx {

extern TGraphicsCounters Counters;

uint32_t FormatBytes(D3DFORMAT format);
bool IsDisplayFormat(D3DFORMAT f);
bool IsBackBufferFormat(D3DFORMAT f);
bool IsTextureFormat(D3DFORMAT f);
bool IsDepthFormat(D3DFORMAT f);
uint32_t PixelToArgb(const uint8_t* p, D3DFORMAT format);
void ArgbToPixel(uint32_t argb, uint8_t* p, D3DFORMAT format);
uint32_t AlignedPitch(uint32_t width, D3DFORMAT format);
D3DMATRIX Identity();

// Where the parts of one vertex lie; offsets -1 when absent.
struct TVertexLayout {
  bool Valid = false;
  bool Pretransformed = false;  // D3DFVF_XYZRHW
  uint32_t Size = 0;
  int32_t Normal = -1, Diffuse = -1;
  int32_t Tex[2] = {-1, -1};
  uint32_t TexFloats[2] = {0, 0};
  uint32_t TexSets = 0;
};
TVertexLayout LayoutOf(uint32_t fvf);
uint32_t VertexCount(D3DPRIMITIVETYPE type, uint32_t primitives);

// One vertex as OpenGL takes it: homogeneous position, normal, RGBA bytes,
// the first two texture coordinate sets.
struct TGLVertex {
  float Pos[4];
  float Normal[3];
  uint8_t Color[4];
  float Tex[2][2];
};
static_assert(sizeof(TGLVertex) == 48);
void ConvertVertices(const uint8_t* src, uint32_t count, uint32_t stride,
                     const TVertexLayout& layout, std::vector<TGLVertex>& out);

struct TLightSlot {
  D3DLIGHT8 Light;
  bool Enabled = false;
};

// The fixed-function state the renderer reads at every draw.
struct TDeviceState {
  uint32_t RS[D3DRS_STATE_COUNT];
  uint32_t TSS[D3DMAX_TEXTURE_STAGES][D3DTSS_STATE_COUNT];
  D3DMATRIX Transforms[512];
  D3DVIEWPORT8 Viewport;
  D3DMATERIAL8 Material;
  std::map<uint32_t, TLightSlot> Lights;
  uint32_t FVF = 0;
};
void DefaultStates(TDeviceState& s, bool autoDepth);
int32_t TransformSlot(D3DTRANSFORMSTATETYPE state);  // -1 when not a transform
void FillCaps(D3DCAPS8& caps, uint32_t maxTexture);

class TDevice;
class TTexture;

// The reference count of every object the graphics layer hands out: one
// reference at creation, freed when Release takes the last one. A Release
// too many is ignored rather than freeing twice.
template <typename Interface>
class TRefCounted : public Interface {
 public:
  uint32_t AddRef() override { return ++Refs; }
  uint32_t Release() override {
    if (Refs == 0) return 0;
    const uint32_t left = --Refs;
    if (left == 0) delete this;
    return left;
  }

  uint32_t Refs = 1;
};

// GetDevice of a resource: its device with a reference for the caller, or
// D3DERR_INVALIDCALL once the device is gone.
HRESULT GetResourceDevice(TDevice* device, IDirect3DDevice8** out);

// The sampler settings last put on an OpenGL texture object.
struct TSamplerCache {
  bool Valid = false;
  uint32_t Min = 0, Mag = 0, Mip = 0, U = 0, V = 0, Border = 0;
};

// A surface: a render target, the back buffer, or one level of a texture
// (then the bytes live in the texture).
class TSurface final : public TRefCounted<IDirect3DSurface8> {
 public:
  enum class TKind { BackBuffer, RenderTarget, TextureLevel };
  TSurface(TDevice* device, TKind kind, uint32_t width, uint32_t height, D3DFORMAT format);
  ~TSurface() override;

  HRESULT GetDevice(IDirect3DDevice8** device) override;
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
  HRESULT UnlockRect() override;

  void Resize(uint32_t width, uint32_t height, D3DFORMAT format);

  TDevice* Device;
  TKind Kind;
  uint32_t Width, Height;
  D3DFORMAT Format;
  uint32_t Pitch = 0;
  std::vector<uint8_t> Bytes;  // render targets: the picture (null) or the last lock (GL)
  bool Locked = false;
  uint32_t LockFlags = 0;
  bool Lockable = true;
  bool HasDepth = false;
  TTexture* Owner = nullptr;  // TextureLevel: the texture and its level
  uint32_t Level = 0;
  // OpenGL objects of a render target.
  uint32_t GLFramebuffer = 0, GLColor = 0, GLDepth = 0;
};

class TTexture final : public TRefCounted<IDirect3DTexture8> {
 public:
  struct TLevel {
    uint32_t Width, Height, Pitch;
    std::vector<uint8_t> Bytes;
    bool Locked = false;
    uint32_t LockFlags = 0;
  };
  TTexture(TDevice* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
           D3DFORMAT format, D3DPOOL pool);
  ~TTexture() override;

  HRESULT GetDevice(IDirect3DDevice8** device) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  uint32_t GetLevelCount() override { return static_cast<uint32_t>(Levels.size()); }
  HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface8** surface) override;
  HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                   uint32_t flags) override;
  HRESULT UnlockRect(uint32_t level) override;

  uint64_t ByteSize() const;

  TDevice* Device;
  uint32_t Usage;
  D3DFORMAT Format;
  D3DPOOL Pool;
  std::vector<TLevel> Levels;
  uint32_t GLTexture = 0;
  TSamplerCache Sampler;
};

class TVertexBuffer final : public TRefCounted<IDirect3DVertexBuffer8> {
 public:
  TVertexBuffer(TDevice* device, uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool);
  ~TVertexBuffer() override;

  HRESULT GetDevice(IDirect3DDevice8** device) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
  HRESULT Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

  TDevice* Device;
  uint32_t Usage, FVF;
  D3DPOOL Pool;
  std::vector<uint8_t> Bytes;
  bool Locked = false;
  // The converted copy on the OpenGL side, valid for one format and stride.
  bool ConvertedValid = false;
  uint32_t ConvertedFVF = 0, ConvertedStride = 0, ConvertedCount = 0;
  uint32_t GLBuffer = 0;
};

// A recorded state block: each state once, the last value recorded.
struct TStateBlock {
  std::vector<std::pair<uint32_t, uint32_t>> RenderStates;
  std::vector<std::pair<uint32_t, uint32_t>> StageStates;  // stage * 32 + type, value
  std::vector<std::pair<uint32_t, TTexture*>> Textures;    // held references
  std::vector<std::pair<int32_t, D3DMATRIX>> Transforms;
  std::vector<std::pair<uint32_t, D3DLIGHT8>> Lights;
  std::vector<std::pair<uint32_t, int32_t>> LightEnables;
  bool HasViewport = false, HasMaterial = false, HasFVF = false, HasStream = false;
  D3DVIEWPORT8 Viewport{};
  D3DMATERIAL8 Material{};
  uint32_t FVF = 0;
  TVertexBuffer* Stream = nullptr;  // held reference
  uint32_t StreamStride = 0;
  void ReleaseReferences();
};

// What the OpenGL back end does on behalf of the device.
class TRenderer {
 public:
  virtual ~TRenderer() = default;
  virtual HRESULT Open(TPlatformWindow* window, const D3DPRESENT_PARAMETERS& params) = 0;
  virtual void Presentation(const D3DPRESENT_PARAMETERS& params) = 0;
  virtual uint32_t MaxTextureSize() = 0;
  virtual uint64_t VideoMemory() = 0;
  virtual bool CreateTarget(TSurface& target) = 0;
  virtual void DestroyTarget(TSurface& target) = 0;
  virtual void ReadTarget(TSurface& target) = 0;   // picture into Bytes, in its format
  virtual void WriteTarget(TSurface& target) = 0;  // Bytes back into the picture
  virtual bool ReadTargetArgb(TSurface& target, std::vector<uint32_t>& argb) = 0;
  virtual bool CreateTexture(TTexture& texture) = 0;
  virtual void DestroyTexture(TTexture& texture) = 0;
  virtual void UploadLevel(TTexture& texture, uint32_t level) = 0;
  virtual void UploadBuffer(TVertexBuffer& buffer, const std::vector<TGLVertex>& vertices) = 0;
  virtual void DestroyBuffer(TVertexBuffer& buffer) = 0;
  virtual void Clear(const TDeviceState& state, TSurface& target, const D3DRECT& rect,
                     uint32_t flags, D3DCOLOR color, float z, uint32_t stencil) = 0;
  // Draws count vertices from first: from the buffer's converted copy, or
  // from vertices when buffer is nullptr.
  virtual void Draw(const TDeviceState& state, TSurface& target, TTexture* texture0,
                    D3DPRIMITIVETYPE type, TVertexBuffer* buffer, const TGLVertex* vertices,
                    uint32_t first, uint32_t count, bool pretransformed) = 0;
  virtual void Present(TSurface& backBuffer, TPlatformWindow* window) = 0;
};
std::unique_ptr<TRenderer> CreateGLRenderer();

class TDevice final : public TRefCounted<IDirect3DDevice8> {
 public:
  TDevice(IDirect3D8* adapter, std::unique_ptr<TRenderer> renderer, TPlatformWindow* window,
          const D3DCAPS8& caps, const D3DDISPLAYMODE& desktop, uint64_t videoMemory);
  ~TDevice() override;
  HRESULT Open(D3DPRESENT_PARAMETERS& params);

  HRESULT TestCooperativeLevel() override;
  uint32_t GetAvailableTextureMem() override;
  bool GetReportedVideoMemoryLeft(uint64_t& left) override;
  HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
  HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
  HRESULT GetCreationParameters(D3DPRESENT_PARAMETERS* params) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
  HRESULT Present(const RECT* source, const RECT* dest, TPlatformWindow* override,
                  const void* dirtyRegion) override;
  HRESULT GetBackBuffer(uint32_t index, D3DBACKBUFFER_TYPE type,
                        IDirect3DSurface8** surface) override;
  HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                        D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) override;
  HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** buffer) override;
  HRESULT CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format,
                             D3DMULTISAMPLE_TYPE multiSample, int32_t lockable,
                             IDirect3DSurface8** surface) override;
  HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) override;
  HRESULT GetRenderTarget(IDirect3DSurface8** target) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z,
                uint32_t stencil) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
  HRESULT SetMaterial(const D3DMATERIAL8* material) override;
  HRESULT GetMaterial(D3DMATERIAL8* material) override;
  HRESULT SetLight(uint32_t index, const D3DLIGHT8* light) override;
  HRESULT GetLight(uint32_t index, D3DLIGHT8* light) override;
  HRESULT LightEnable(uint32_t index, int32_t enable) override;
  HRESULT GetLightEnable(uint32_t index, int32_t* enable) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) override;
  HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                               uint32_t value) override;
  HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                               uint32_t* value) override;
  HRESULT BeginStateBlock() override;
  HRESULT EndStateBlock(uint32_t* token) override;
  HRESULT ApplyStateBlock(uint32_t token) override;
  HRESULT CaptureStateBlock(uint32_t token) override;
  HRESULT DeleteStateBlock(uint32_t token) override;
  HRESULT SetTexture(uint32_t stage, IDirect3DBaseTexture8* texture) override;
  HRESULT GetTexture(uint32_t stage, IDirect3DBaseTexture8** texture) override;
  HRESULT SetStreamSource(uint32_t stream, IDirect3DVertexBuffer8* buffer,
                          uint32_t stride) override;
  HRESULT GetStreamSource(uint32_t stream, IDirect3DVertexBuffer8** buffer,
                          uint32_t* stride) override;
  HRESULT SetVertexShader(uint32_t fvf) override;
  HRESULT GetVertexShader(uint32_t* fvf) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex,
                        uint32_t primitiveCount) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertices,
                          uint32_t stride) override;
  HRESULT ReadBackBuffer(std::vector<uint32_t>& argb, int32_t& width, int32_t& height) override;

  // Resource bookkeeping.
  void Forget(TTexture* texture);
  void Forget(TVertexBuffer* buffer);
  void Forget(TSurface* surface);
  TRenderer* Renderer() { return Renderer_.get(); }
  void SurfaceUnlocked(TSurface& surface);
  void TextureLevelUnlocked(TTexture& texture, uint32_t level);
  void BufferUnlocked(TVertexBuffer& buffer);

 private:
  HRESULT CheckPresentation(D3DPRESENT_PARAMETERS& params);
  HRESULT CreateBackBuffer();
  void ResetState();
  void BindRenderTarget(TSurface* target);
  void FullViewport();
  void Destroy();
  uint32_t InternalReferences(TSurface* surface) const;
  // Bytes the live textures and surfaces hold.
  uint64_t MemoryHeld() const;
  void RecordTexture(uint32_t stage, TTexture* texture);
  HRESULT DrawPrepared(D3DPRIMITIVETYPE type, TVertexBuffer* buffer,
                       const std::vector<TGLVertex>* vertices, uint32_t first, uint32_t count,
                       bool pretransformed);

  IDirect3D8* Adapter_;
  std::unique_ptr<TRenderer> Renderer_;
  TPlatformWindow* Window_;
  D3DCAPS8 Caps_;
  D3DDISPLAYMODE Desktop_;
  uint64_t VideoMemory_;
  D3DPRESENT_PARAMETERS Params_{};
  TDeviceState State_;
  TSurface* BackBuffer_ = nullptr;                  // one reference held
  TSurface* RenderTarget_ = nullptr;                // one reference held
  TTexture* Textures_[D3DMAX_TEXTURE_STAGES] = {};  // references held
  TVertexBuffer* Stream_ = nullptr;                 // reference held
  uint32_t StreamStride_ = 0;
  bool InScene_ = false;
  std::unique_ptr<TStateBlock> Recording_;
  std::map<uint32_t, std::unique_ptr<TStateBlock>> Blocks_;
  uint32_t NextToken_ = 1;
  std::set<TTexture*> LiveTextures_;
  std::set<TVertexBuffer*> LiveBuffers_;
  std::set<TSurface*> LiveSurfaces_;
  std::vector<TGLVertex> Scratch_;
};

// What the GL driver says about itself (GraphicsGL.cpp); false when no
// context can be made.
struct TDriverInfo {
  std::string Renderer, Vendor, Version;
  uint32_t VendorId = 0, DeviceId = 0;
  uint64_t VideoMemory = 0;  // 0 when the driver does not say
  uint32_t MaxTextureSize = 0;
};
bool ProbeDriver(TDriverInfo& info);

// The adapter object of the back end.
IDirect3D8* CreateAdapterObject(TGraphicsBackEnd backEnd);

}  // namespace wdgfx
