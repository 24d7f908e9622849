// GraphicsDevice: the device, its resources and its state blocks. Every
// call validates its arguments the way Direct3D 8 documents it and answers
// D3DERR_INVALIDCALL instead of touching memory it does not own, so bad
// data from files never turns into a crash here.
#include "platform/GraphicsDevice.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/Window.h"

namespace wdgfx {

namespace {

constexpr uint32_t kMaxBackBuffer = 8192;
constexpr uint32_t kMaxBufferBytes = 256u << 20;

template <class T>
void ReleaseRef(T*& p) {
  if (p) {
    p->Release();
    p = nullptr;
  }
}

template <class K, class V>
void Upsert(std::vector<std::pair<K, V>>& list, K key, const V& value) {
  for (auto& e : list)
    if (e.first == key) {
      e.second = value;
      return;
    }
  list.emplace_back(key, value);
}

bool ValidPrimitive(D3DPRIMITIVETYPE type) {
  return type >= D3DPT_POINTLIST && type <= D3DPT_TRIANGLEFAN;
}

// The part of rect inside the surface; false when nothing is left.
bool ClipRect(const RECT* rect, uint32_t width, uint32_t height, RECT& out) {
  if (!rect) {
    out = RECT{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    return true;
  }
  if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<int32_t>(width) ||
      rect->bottom > static_cast<int32_t>(height) || rect->left >= rect->right ||
      rect->top >= rect->bottom)
    return false;
  out = *rect;
  return true;
}

}  // namespace

void TStateBlock::ReleaseReferences() {
  for (auto& t : Textures)
    if (t.second) t.second->Release();
  Textures.clear();
  ReleaseRef(Stream);
}

// ---------------------------------------------------------------------------
// Surfaces

TSurface::TSurface(TDevice* device, TKind kind, uint32_t width, uint32_t height, D3DFORMAT format)
    : Device(device), Kind(kind), Width(width), Height(height), Format(format) {
  if (kind != TKind::TextureLevel) Resize(width, height, format);
}

TSurface::~TSurface() {
  if (Kind == TKind::TextureLevel) {
    if (Owner) Owner->Release();
    return;
  }
  if (Device) {
    if (Device->Renderer()) Device->Renderer()->DestroyTarget(*this);
    Device->Forget(this);
  }
}

void TSurface::Resize(uint32_t width, uint32_t height, D3DFORMAT format) {
  Width = width;
  Height = height;
  Format = format;
  Pitch = AlignedPitch(width, format);
  Bytes.assign(static_cast<size_t>(Pitch) * height, 0);
}

HRESULT GetResourceDevice(TDevice* device, IDirect3DDevice8** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = device;
  if (!device) return D3DERR_INVALIDCALL;
  device->AddRef();
  return D3D_OK;
}

HRESULT TSurface::GetDevice(IDirect3DDevice8** device) {
  // A texture's level belongs to the texture's device.
  return GetResourceDevice(Kind == TKind::TextureLevel ? (Owner ? Owner->Device : nullptr) : Device,
                           device);
}

HRESULT TSurface::GetDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  if (Kind == TKind::TextureLevel) {
    if (!Owner) return D3DERR_INVALIDCALL;
    return Owner->GetLevelDesc(Level, desc);
  }
  desc->Format = Format;
  desc->Type = D3DRTYPE_SURFACE;
  desc->Usage = D3DUSAGE_RENDERTARGET;
  desc->Pool = D3DPOOL_DEFAULT;
  desc->Size = static_cast<uint32_t>(Bytes.size());
  desc->MultiSampleType = D3DMULTISAMPLE_NONE;
  desc->Width = Width;
  desc->Height = Height;
  return D3D_OK;
}

HRESULT TSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) {
  if (!locked) return D3DERR_INVALIDCALL;
  if (Kind == TKind::TextureLevel) {
    if (!Owner) return D3DERR_INVALIDCALL;
    return Owner->LockRect(Level, locked, rect, flags);
  }
  RECT r;
  if (Locked || !Lockable || !ClipRect(rect, Width, Height, r)) return D3DERR_INVALIDCALL;
  if (Device && Device->Renderer()) Device->Renderer()->ReadTarget(*this);
  Locked = true;
  LockFlags = flags;
  locked->Pitch = static_cast<int32_t>(Pitch);
  locked->pBits = Bytes.data() + static_cast<size_t>(r.top) * Pitch +
                  static_cast<size_t>(r.left) * FormatBytes(Format);
  return D3D_OK;
}

HRESULT TSurface::UnlockRect() {
  if (Kind == TKind::TextureLevel) {
    if (!Owner) return D3DERR_INVALIDCALL;
    return Owner->UnlockRect(Level);
  }
  if (!Locked) return D3DERR_INVALIDCALL;
  Locked = false;
  if (Device) Device->SurfaceUnlocked(*this);
  return D3D_OK;
}

// ---------------------------------------------------------------------------
// Textures

TTexture::TTexture(TDevice* device, uint32_t width, uint32_t height, uint32_t levels,
                   uint32_t usage, D3DFORMAT format, D3DPOOL pool)
    : Device(device), Usage(usage), Format(format), Pool(pool) {
  uint32_t full = 1;
  for (uint32_t s = std::max(width, height); s > 1; s >>= 1) ++full;
  const uint32_t count = levels == 0 ? full : std::min(levels, full);
  uint32_t w = width, h = height;
  for (uint32_t i = 0; i < count; ++i) {
    TLevel l;
    l.Width = w;
    l.Height = h;
    l.Pitch = AlignedPitch(w, format);
    l.Bytes.assign(static_cast<size_t>(l.Pitch) * h, 0);
    Levels.push_back(std::move(l));
    w = std::max(1u, w / 2);
    h = std::max(1u, h / 2);
  }
}

TTexture::~TTexture() {
  if (Device) {
    if (Device->Renderer()) Device->Renderer()->DestroyTexture(*this);
    Device->Forget(this);
  }
}

uint64_t TTexture::ByteSize() const {
  uint64_t n = 0;
  for (const TLevel& l : Levels) n += l.Bytes.size();
  return n;
}

HRESULT TTexture::GetDevice(IDirect3DDevice8** device) { return GetResourceDevice(Device, device); }

HRESULT TTexture::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) {
  if (!desc || level >= Levels.size()) return D3DERR_INVALIDCALL;
  desc->Format = Format;
  desc->Type = D3DRTYPE_SURFACE;
  desc->Usage = Usage;
  desc->Pool = Pool;
  desc->Size = static_cast<uint32_t>(Levels[level].Bytes.size());
  desc->MultiSampleType = D3DMULTISAMPLE_NONE;
  desc->Width = Levels[level].Width;
  desc->Height = Levels[level].Height;
  return D3D_OK;
}

HRESULT TTexture::GetSurfaceLevel(uint32_t level, IDirect3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (level >= Levels.size()) return D3DERR_INVALIDCALL;
  auto* s = new (std::nothrow) TSurface(nullptr, TSurface::TKind::TextureLevel, Levels[level].Width,
                                        Levels[level].Height, Format);
  if (!s) return E_OUTOFMEMORY;
  s->Owner = this;
  s->Level = level;
  AddRef();
  *surface = s;
  return D3D_OK;
}

HRESULT TTexture::LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                           uint32_t flags) {
  if (!locked || level >= Levels.size()) return D3DERR_INVALIDCALL;
  TLevel& l = Levels[level];
  RECT r;
  if (l.Locked || !ClipRect(rect, l.Width, l.Height, r)) return D3DERR_INVALIDCALL;
  l.Locked = true;
  l.LockFlags = flags;
  locked->Pitch = static_cast<int32_t>(l.Pitch);
  locked->pBits = l.Bytes.data() + static_cast<size_t>(r.top) * l.Pitch +
                  static_cast<size_t>(r.left) * FormatBytes(Format);
  return D3D_OK;
}

HRESULT TTexture::UnlockRect(uint32_t level) {
  if (level >= Levels.size() || !Levels[level].Locked) return D3DERR_INVALIDCALL;
  Levels[level].Locked = false;
  if (Device && !(Levels[level].LockFlags & D3DLOCK_READONLY))
    Device->TextureLevelUnlocked(*this, level);
  return D3D_OK;
}

// ---------------------------------------------------------------------------
// Vertex buffers

TVertexBuffer::TVertexBuffer(TDevice* device, uint32_t length, uint32_t usage, uint32_t fvf,
                             D3DPOOL pool)
    : Device(device), Usage(usage), FVF(fvf), Pool(pool), Bytes(length, 0) {}

TVertexBuffer::~TVertexBuffer() {
  if (Device) {
    if (Device->Renderer()) Device->Renderer()->DestroyBuffer(*this);
    Device->Forget(this);
  }
}

HRESULT TVertexBuffer::GetDevice(IDirect3DDevice8** device) {
  return GetResourceDevice(Device, device);
}

HRESULT TVertexBuffer::Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t /*flags*/) {
  if (!data) return D3DERR_INVALIDCALL;
  *data = nullptr;
  const uint64_t end = size == 0 ? Bytes.size() : uint64_t{offset} + size;
  if (Locked || offset > Bytes.size() || end > Bytes.size()) return D3DERR_INVALIDCALL;
  Locked = true;
  *data = Bytes.data() + offset;
  return D3D_OK;
}

HRESULT TVertexBuffer::Unlock() {
  if (!Locked) return D3DERR_INVALIDCALL;
  Locked = false;
  ConvertedValid = false;
  if (Device) Device->BufferUnlocked(*this);
  return D3D_OK;
}

HRESULT TVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  desc->Format = D3DFMT_VERTEXDATA;
  desc->Type = D3DRTYPE_VERTEXBUFFER;
  desc->Usage = Usage;
  desc->Pool = Pool;
  desc->Size = static_cast<uint32_t>(Bytes.size());
  desc->FVF = FVF;
  return D3D_OK;
}

// ---------------------------------------------------------------------------
// The device

TDevice::TDevice(IDirect3D8* adapter, std::unique_ptr<TRenderer> renderer, TPlatformWindow* window,
                 const D3DCAPS8& caps, const D3DDISPLAYMODE& desktop, uint64_t videoMemory)
    : Adapter_(adapter),
      Renderer_(std::move(renderer)),
      Window_(window),
      Caps_(caps),
      Desktop_(desktop),
      VideoMemory_(videoMemory) {
  Adapter_->AddRef();
  DefaultStates(State_, false);
}

TDevice::~TDevice() { Destroy(); }

void TDevice::Destroy() {
  for (TTexture*& t : Textures_) ReleaseRef(t);
  ReleaseRef(Stream_);
  ReleaseRef(RenderTarget_);
  if (Recording_) Recording_->ReleaseReferences();
  Recording_.reset();
  for (auto& b : Blocks_) b.second->ReleaseReferences();
  Blocks_.clear();
  ReleaseRef(BackBuffer_);
  // What the game still holds outlives the device as plain memory.
  for (TTexture* t : LiveTextures_) {
    if (Renderer_) Renderer_->DestroyTexture(*t);
    t->Device = nullptr;
  }
  for (TVertexBuffer* b : LiveBuffers_) {
    if (Renderer_) Renderer_->DestroyBuffer(*b);
    b->Device = nullptr;
  }
  for (TSurface* s : LiveSurfaces_) {
    if (Renderer_) Renderer_->DestroyTarget(*s);
    s->Device = nullptr;
  }
  LiveTextures_.clear();
  LiveBuffers_.clear();
  LiveSurfaces_.clear();
  Renderer_.reset();
  if (Adapter_) Adapter_->Release();
  Adapter_ = nullptr;
}

void TDevice::Forget(TTexture* texture) { LiveTextures_.erase(texture); }
void TDevice::Forget(TVertexBuffer* buffer) { LiveBuffers_.erase(buffer); }
void TDevice::Forget(TSurface* surface) { LiveSurfaces_.erase(surface); }

HRESULT TDevice::CheckPresentation(D3DPRESENT_PARAMETERS& p) {
  if (p.Windowed && (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) && Window_) {
    // Direct3D takes the client area for a zero size in a window.
    const TWindowRect client = GetPlatformClientRect(Window_);
    if (p.BackBufferWidth == 0) p.BackBufferWidth = static_cast<uint32_t>(client.Width());
    if (p.BackBufferHeight == 0) p.BackBufferHeight = static_cast<uint32_t>(client.Height());
  }
  if (p.BackBufferFormat == D3DFMT_UNKNOWN) p.BackBufferFormat = Desktop_.Format;
  const uint32_t maxSize =
      Renderer_ ? std::min(kMaxBackBuffer, Renderer_->MaxTextureSize()) : kMaxBackBuffer;
  if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 || p.BackBufferWidth > maxSize ||
      p.BackBufferHeight > maxSize)
    return D3DERR_INVALIDCALL;
  if (!IsBackBufferFormat(p.BackBufferFormat)) return D3DERR_INVALIDCALL;
  if (p.BackBufferCount == 0) p.BackBufferCount = 1;
  if (p.BackBufferCount > 3) return D3DERR_INVALIDCALL;
  if (p.MultiSampleType != D3DMULTISAMPLE_NONE) return D3DERR_INVALIDCALL;
  if (p.SwapEffect < D3DSWAPEFFECT_DISCARD || p.SwapEffect > D3DSWAPEFFECT_COPY_VSYNC)
    return D3DERR_INVALIDCALL;
  if (p.EnableAutoDepthStencil && !IsDepthFormat(p.AutoDepthStencilFormat))
    return D3DERR_INVALIDCALL;
  return D3D_OK;
}

HRESULT TDevice::Open(D3DPRESENT_PARAMETERS& params) {
  if (Renderer_) {
    const HRESULT hr = Renderer_->Open(Window_, params);
    if (hr != D3D_OK) return hr;
    Caps_.MaxTextureWidth = Caps_.MaxTextureHeight = Renderer_->MaxTextureSize();
    Caps_.MaxTextureAspectRatio = Caps_.MaxTextureWidth;
  }
  HRESULT hr = CheckPresentation(params);
  if (hr != D3D_OK) return hr;
  Params_ = params;
  if (Renderer_) Renderer_->Presentation(Params_);
  hr = CreateBackBuffer();
  if (hr != D3D_OK) return hr;
  ResetState();
  return D3D_OK;
}

HRESULT TDevice::CreateBackBuffer() {
  if (!BackBuffer_) {
    BackBuffer_ =
        new (std::nothrow) TSurface(this, TSurface::TKind::BackBuffer, Params_.BackBufferWidth,
                                    Params_.BackBufferHeight, Params_.BackBufferFormat);
    if (!BackBuffer_) return E_OUTOFMEMORY;
    LiveSurfaces_.insert(BackBuffer_);
  } else {
    if (Renderer_) Renderer_->DestroyTarget(*BackBuffer_);
    BackBuffer_->Resize(Params_.BackBufferWidth, Params_.BackBufferHeight,
                        Params_.BackBufferFormat);
  }
  BackBuffer_->HasDepth = Params_.EnableAutoDepthStencil != 0;
  if (Renderer_ && !Renderer_->CreateTarget(*BackBuffer_)) return D3DERR_OUTOFVIDEOMEMORY;
  return D3D_OK;
}

void TDevice::ResetState() {
  DefaultStates(State_, Params_.EnableAutoDepthStencil != 0);
  for (TTexture*& t : Textures_) ReleaseRef(t);
  ReleaseRef(Stream_);
  StreamStride_ = 0;
  BindRenderTarget(BackBuffer_);
  InScene_ = false;
}

void TDevice::BindRenderTarget(TSurface* target) {
  if (target) target->AddRef();
  ReleaseRef(RenderTarget_);
  RenderTarget_ = target;
  FullViewport();
}

void TDevice::FullViewport() {
  State_.Viewport = D3DVIEWPORT8{};
  if (RenderTarget_) {
    State_.Viewport.Width = RenderTarget_->Width;
    State_.Viewport.Height = RenderTarget_->Height;
  }
}

uint32_t TDevice::InternalReferences(TSurface* surface) const {
  return (surface == BackBuffer_ ? 1u : 0u) + (surface == RenderTarget_ ? 1u : 0u);
}

HRESULT TDevice::TestCooperativeLevel() { return D3D_OK; }

uint64_t TDevice::MemoryHeld() const {
  uint64_t used = 0;
  for (TTexture* t : LiveTextures_) used += t->ByteSize();
  for (TSurface* s : LiveSurfaces_) used += s->Bytes.size();
  return used;
}

uint32_t TDevice::GetAvailableTextureMem() {
  const uint64_t used = MemoryHeld();
  const uint64_t left = VideoMemory_ > used ? VideoMemory_ - used : 0;
  return static_cast<uint32_t>(std::min<uint64_t>(left, 0xFFFFFFFFu));
}

bool TDevice::GetReportedVideoMemoryLeft(uint64_t& left) {
  // The null back end has no driver: its fixed card is what it reports.
  const uint64_t reported = Renderer_ ? Renderer_->VideoMemory() : VideoMemory_;
  left = 0;
  if (reported == 0) return false;
  const uint64_t used = MemoryHeld();
  left = reported > used ? reported - used : 0;
  return true;
}

HRESULT TDevice::GetDeviceCaps(D3DCAPS8* caps) {
  if (!caps) return D3DERR_INVALIDCALL;
  *caps = Caps_;
  return D3D_OK;
}

HRESULT TDevice::GetDisplayMode(D3DDISPLAYMODE* mode) {
  if (!mode) return D3DERR_INVALIDCALL;
  *mode = Desktop_;
  if (!Params_.Windowed) {
    mode->Width = Params_.BackBufferWidth;
    mode->Height = Params_.BackBufferHeight;
    mode->Format = Params_.BackBufferFormat;
  }
  return D3D_OK;
}

HRESULT TDevice::GetCreationParameters(D3DPRESENT_PARAMETERS* params) {
  if (!params) return D3DERR_INVALIDCALL;
  *params = Params_;
  return D3D_OK;
}

HRESULT TDevice::Reset(D3DPRESENT_PARAMETERS* params) {
  if (!params || Recording_) return D3DERR_INVALIDCALL;
  // As in Direct3D: the caller lets go of every render target first.
  for (TSurface* s : LiveSurfaces_)
    if (s->Refs > InternalReferences(s)) return D3DERR_INVALIDCALL;
  D3DPRESENT_PARAMETERS p = *params;
  HRESULT hr = CheckPresentation(p);
  if (hr != D3D_OK) return hr;
  ReleaseRef(RenderTarget_);
  Params_ = p;
  *params = p;
  if (Renderer_) Renderer_->Presentation(Params_);
  hr = CreateBackBuffer();
  ResetState();
  ++Counters.Resets;
  return hr;
}

HRESULT TDevice::Present(const RECT*, const RECT*, TPlatformWindow*, const void*) {
  if (!BackBuffer_) return D3DERR_INVALIDCALL;
  ++Counters.Presents;
  if (Renderer_) Renderer_->Present(*BackBuffer_, Window_);
  return D3D_OK;
}

HRESULT TDevice::GetBackBuffer(uint32_t index, D3DBACKBUFFER_TYPE type,
                               IDirect3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (index >= Params_.BackBufferCount || type != D3DBACKBUFFER_TYPE_MONO || !BackBuffer_)
    return D3DERR_INVALIDCALL;
  BackBuffer_->AddRef();
  *surface = BackBuffer_;
  return D3D_OK;
}

HRESULT TDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                               D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (width == 0 || height == 0 || width > Caps_.MaxTextureWidth ||
      height > Caps_.MaxTextureHeight || !IsTextureFormat(format))
    return D3DERR_INVALIDCALL;
  if (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) return D3DERR_NOTAVAILABLE;
  if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM)
    return D3DERR_INVALIDCALL;
  TTexture* t = nullptr;
  try {
    t = new TTexture(this, width, height, levels, usage, format, pool);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  LiveTextures_.insert(t);
  if (Renderer_ && !Renderer_->CreateTexture(*t)) {
    t->Release();
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  *texture = t;
  return D3D_OK;
}

HRESULT TDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                    IDirect3DVertexBuffer8** buffer) {
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  if (length == 0 || length > kMaxBufferBytes) return D3DERR_INVALIDCALL;
  if (fvf != 0) {
    const TVertexLayout layout = LayoutOf(fvf);
    if (!layout.Valid || length < layout.Size) return D3DERR_INVALIDCALL;
  }
  if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM)
    return D3DERR_INVALIDCALL;
  TVertexBuffer* b = nullptr;
  try {
    b = new TVertexBuffer(this, length, usage, fvf, pool);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  LiveBuffers_.insert(b);
  *buffer = b;
  return D3D_OK;
}

HRESULT TDevice::CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format,
                                    D3DMULTISAMPLE_TYPE multiSample, int32_t lockable,
                                    IDirect3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (width == 0 || height == 0 || width > kMaxBackBuffer || height > kMaxBackBuffer ||
      !IsBackBufferFormat(format) || multiSample != D3DMULTISAMPLE_NONE)
    return D3DERR_INVALIDCALL;
  TSurface* s = nullptr;
  try {
    s = new TSurface(this, TSurface::TKind::RenderTarget, width, height, format);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  s->Lockable = lockable != 0;
  LiveSurfaces_.insert(s);
  if (Renderer_ && !Renderer_->CreateTarget(*s)) {
    s->Release();
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  *surface = s;
  return D3D_OK;
}

HRESULT TDevice::SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* /*depth*/) {
  if (!target) {
    // Direct3D 8 keeps the current target when none is given.
    FullViewport();
    return D3D_OK;
  }
  auto* s = static_cast<TSurface*>(target);
  if (s->Kind == TSurface::TKind::TextureLevel || s->Device != this) return D3DERR_INVALIDCALL;
  BindRenderTarget(s);
  return D3D_OK;
}

HRESULT TDevice::GetRenderTarget(IDirect3DSurface8** target) {
  if (!target) return D3DERR_INVALIDCALL;
  *target = RenderTarget_;
  if (!RenderTarget_) return D3DERR_NOTFOUND;
  RenderTarget_->AddRef();
  return D3D_OK;
}

HRESULT TDevice::BeginScene() {
  if (InScene_) return D3DERR_INVALIDCALL;
  InScene_ = true;
  return D3D_OK;
}

HRESULT TDevice::EndScene() {
  if (!InScene_) return D3DERR_INVALIDCALL;
  InScene_ = false;
  return D3D_OK;
}

HRESULT TDevice::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color,
                       float z, uint32_t stencil) {
  if (!RenderTarget_ || (count > 0 && !rects)) return D3DERR_INVALIDCALL;
  if (!(flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))) return D3DERR_INVALIDCALL;
  if ((flags & D3DCLEAR_STENCIL) || ((flags & D3DCLEAR_ZBUFFER) && !RenderTarget_->HasDepth))
    return D3DERR_INVALIDCALL;
  ++Counters.Clears;
  const D3DVIEWPORT8& vp = State_.Viewport;
  const D3DRECT whole{static_cast<int32_t>(vp.X), static_cast<int32_t>(vp.Y),
                      static_cast<int32_t>(vp.X + vp.Width),
                      static_cast<int32_t>(vp.Y + vp.Height)};
  const uint32_t n = count == 0 ? 1 : count;
  for (uint32_t i = 0; i < n; ++i) {
    D3DRECT r = whole;
    if (count > 0) {
      r.x1 = std::max(r.x1, rects[i].x1);
      r.y1 = std::max(r.y1, rects[i].y1);
      r.x2 = std::min(r.x2, rects[i].x2);
      r.y2 = std::min(r.y2, rects[i].y2);
    }
    r.x2 = std::min(r.x2, static_cast<int32_t>(RenderTarget_->Width));
    r.y2 = std::min(r.y2, static_cast<int32_t>(RenderTarget_->Height));
    if (r.x1 >= r.x2 || r.y1 >= r.y2) continue;
    if (Renderer_) {
      Renderer_->Clear(State_, *RenderTarget_, r, flags, color, z, stencil);
    } else if (flags & D3DCLEAR_TARGET) {
      TSurface& t = *RenderTarget_;
      const uint32_t bpp = FormatBytes(t.Format);
      uint8_t pixel[4];
      ArgbToPixel(color, pixel, t.Format);
      for (int32_t y = r.y1; y < r.y2; ++y) {
        uint8_t* row = t.Bytes.data() + static_cast<size_t>(y) * t.Pitch;
        for (int32_t x = r.x1; x < r.x2; ++x) std::memcpy(row + x * bpp, pixel, bpp);
      }
    }
  }
  return D3D_OK;
}

HRESULT TDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  const int32_t slot = TransformSlot(state);
  if (slot < 0 || !matrix) return D3DERR_INVALIDCALL;
  if (Recording_) {
    Upsert(Recording_->Transforms, slot, *matrix);
    return D3D_OK;
  }
  State_.Transforms[slot] = *matrix;
  return D3D_OK;
}

HRESULT TDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  const int32_t slot = TransformSlot(state);
  if (slot < 0 || !matrix) return D3DERR_INVALIDCALL;
  *matrix = State_.Transforms[slot];
  return D3D_OK;
}

HRESULT TDevice::SetViewport(const D3DVIEWPORT8* viewport) {
  if (!viewport || !RenderTarget_) return D3DERR_INVALIDCALL;
  const uint64_t right = uint64_t{viewport->X} + viewport->Width;
  const uint64_t bottom = uint64_t{viewport->Y} + viewport->Height;
  if (viewport->Width == 0 || viewport->Height == 0 || right > RenderTarget_->Width ||
      bottom > RenderTarget_->Height || !(viewport->MinZ >= 0.0f) || !(viewport->MaxZ <= 1.0f) ||
      viewport->MinZ > viewport->MaxZ)
    return D3DERR_INVALIDCALL;
  if (Recording_) {
    Recording_->HasViewport = true;
    Recording_->Viewport = *viewport;
    return D3D_OK;
  }
  State_.Viewport = *viewport;
  return D3D_OK;
}

HRESULT TDevice::GetViewport(D3DVIEWPORT8* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = State_.Viewport;
  return D3D_OK;
}

HRESULT TDevice::SetMaterial(const D3DMATERIAL8* material) {
  if (!material) return D3DERR_INVALIDCALL;
  if (Recording_) {
    Recording_->HasMaterial = true;
    Recording_->Material = *material;
    return D3D_OK;
  }
  State_.Material = *material;
  return D3D_OK;
}

HRESULT TDevice::GetMaterial(D3DMATERIAL8* material) {
  if (!material) return D3DERR_INVALIDCALL;
  *material = State_.Material;
  return D3D_OK;
}

HRESULT TDevice::SetLight(uint32_t index, const D3DLIGHT8* light) {
  if (!light || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL)
    return D3DERR_INVALIDCALL;
  if (Recording_) {
    Upsert(Recording_->Lights, index, *light);
    return D3D_OK;
  }
  State_.Lights[index].Light = *light;
  return D3D_OK;
}

HRESULT TDevice::GetLight(uint32_t index, D3DLIGHT8* light) {
  auto it = State_.Lights.find(index);
  if (!light || it == State_.Lights.end()) return D3DERR_INVALIDCALL;
  *light = it->second.Light;
  return D3D_OK;
}

HRESULT TDevice::LightEnable(uint32_t index, int32_t enable) {
  if (Recording_) {
    Upsert(Recording_->LightEnables, index, enable);
    return D3D_OK;
  }
  auto it = State_.Lights.find(index);
  if (it == State_.Lights.end()) {
    // Enabling a light never set gives Direct3D's default light: white,
    // directional, pointing along +z.
    TLightSlot slot;
    slot.Light.Type = D3DLIGHT_DIRECTIONAL;
    slot.Light.Diffuse = D3DCOLORVALUE{1, 1, 1, 0};
    slot.Light.Direction = D3DVECTOR{0, 0, 1};
    it = State_.Lights.emplace(index, slot).first;
  }
  it->second.Enabled = enable != 0;
  return D3D_OK;
}

HRESULT TDevice::GetLightEnable(uint32_t index, int32_t* enable) {
  auto it = State_.Lights.find(index);
  if (!enable || it == State_.Lights.end()) return D3DERR_INVALIDCALL;
  *enable = it->second.Enabled ? 1 : 0;
  return D3D_OK;
}

HRESULT TDevice::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  const int32_t s = static_cast<int32_t>(state);
  if (s <= 0 || s >= static_cast<int32_t>(D3DRS_STATE_COUNT)) return D3DERR_INVALIDCALL;
  if (Recording_) {
    Upsert(Recording_->RenderStates, static_cast<uint32_t>(s), value);
    return D3D_OK;
  }
  ++Counters.RenderStateSets;
  State_.RS[s] = value;
  return D3D_OK;
}

HRESULT TDevice::GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) {
  const int32_t s = static_cast<int32_t>(state);
  if (!value || s <= 0 || s >= static_cast<int32_t>(D3DRS_STATE_COUNT)) return D3DERR_INVALIDCALL;
  *value = State_.RS[s];
  return D3D_OK;
}

HRESULT TDevice::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                      uint32_t value) {
  const int32_t t = static_cast<int32_t>(type);
  if (stage >= D3DMAX_TEXTURE_STAGES || t <= 0 || t >= static_cast<int32_t>(D3DTSS_STATE_COUNT))
    return D3DERR_INVALIDCALL;
  if (Recording_) {
    Upsert(Recording_->StageStates, stage * D3DTSS_STATE_COUNT + static_cast<uint32_t>(t), value);
    return D3D_OK;
  }
  ++Counters.StageStateSets;
  State_.TSS[stage][t] = value;
  return D3D_OK;
}

HRESULT TDevice::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                      uint32_t* value) {
  const int32_t t = static_cast<int32_t>(type);
  if (!value || stage >= D3DMAX_TEXTURE_STAGES || t <= 0 ||
      t >= static_cast<int32_t>(D3DTSS_STATE_COUNT))
    return D3DERR_INVALIDCALL;
  *value = State_.TSS[stage][t];
  return D3D_OK;
}

HRESULT TDevice::BeginStateBlock() {
  if (Recording_) return D3DERR_INVALIDCALL;
  Recording_ = std::make_unique<TStateBlock>();
  return D3D_OK;
}

HRESULT TDevice::EndStateBlock(uint32_t* token) {
  if (!token || !Recording_) return D3DERR_INVALIDCALL;
  *token = NextToken_++;
  Blocks_[*token] = std::move(Recording_);
  return D3D_OK;
}

HRESULT TDevice::ApplyStateBlock(uint32_t token) {
  auto it = Blocks_.find(token);
  if (Recording_ || it == Blocks_.end()) return D3DERR_INVALIDCALL;
  ++Counters.StateBlockApplies;
  const TStateBlock& b = *it->second;
  for (const auto& e : b.RenderStates)
    SetRenderState(static_cast<D3DRENDERSTATETYPE>(e.first), e.second);
  for (const auto& e : b.StageStates)
    SetTextureStageState(e.first / D3DTSS_STATE_COUNT,
                         static_cast<D3DTEXTURESTAGESTATETYPE>(e.first % D3DTSS_STATE_COUNT),
                         e.second);
  for (const auto& e : b.Textures) SetTexture(e.first, e.second);
  for (const auto& e : b.Transforms)
    SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(e.first), &e.second);
  for (const auto& e : b.Lights) SetLight(e.first, &e.second);
  for (const auto& e : b.LightEnables) LightEnable(e.first, e.second);
  if (b.HasViewport) SetViewport(&b.Viewport);
  if (b.HasMaterial) SetMaterial(&b.Material);
  if (b.HasFVF) SetVertexShader(b.FVF);
  if (b.HasStream) SetStreamSource(0, b.Stream, b.StreamStride);
  return D3D_OK;
}

HRESULT TDevice::CaptureStateBlock(uint32_t token) {
  auto it = Blocks_.find(token);
  if (Recording_ || it == Blocks_.end()) return D3DERR_INVALIDCALL;
  TStateBlock& b = *it->second;
  for (auto& e : b.RenderStates) e.second = State_.RS[e.first];
  for (auto& e : b.StageStates)
    e.second = State_.TSS[e.first / D3DTSS_STATE_COUNT][e.first % D3DTSS_STATE_COUNT];
  for (auto& e : b.Textures) {
    TTexture* now = Textures_[e.first];
    if (now) now->AddRef();
    if (e.second) e.second->Release();
    e.second = now;
  }
  for (auto& e : b.Transforms) e.second = State_.Transforms[e.first];
  for (auto& e : b.Lights) {
    auto l = State_.Lights.find(e.first);
    if (l != State_.Lights.end()) e.second = l->second.Light;
  }
  for (auto& e : b.LightEnables) {
    auto l = State_.Lights.find(e.first);
    e.second = (l != State_.Lights.end() && l->second.Enabled) ? 1 : 0;
  }
  if (b.HasViewport) b.Viewport = State_.Viewport;
  if (b.HasMaterial) b.Material = State_.Material;
  if (b.HasFVF) b.FVF = State_.FVF;
  if (b.HasStream) {
    if (Stream_) Stream_->AddRef();
    ReleaseRef(b.Stream);
    b.Stream = Stream_;
    b.StreamStride = StreamStride_;
  }
  return D3D_OK;
}

HRESULT TDevice::DeleteStateBlock(uint32_t token) {
  auto it = Blocks_.find(token);
  if (Recording_ || it == Blocks_.end()) return D3DERR_INVALIDCALL;
  it->second->ReleaseReferences();
  Blocks_.erase(it);
  return D3D_OK;
}

void TDevice::RecordTexture(uint32_t stage, TTexture* texture) {
  for (auto& e : Recording_->Textures)
    if (e.first == stage) {
      if (texture) texture->AddRef();
      if (e.second) e.second->Release();
      e.second = texture;
      return;
    }
  if (texture) texture->AddRef();
  Recording_->Textures.emplace_back(stage, texture);
}

HRESULT TDevice::SetTexture(uint32_t stage, IDirect3DBaseTexture8* texture) {
  if (stage >= D3DMAX_TEXTURE_STAGES) return D3DERR_INVALIDCALL;
  auto* t = static_cast<TTexture*>(texture);
  if (t && t->Device != this) return D3DERR_INVALIDCALL;
  if (Recording_) {
    RecordTexture(stage, t);
    return D3D_OK;
  }
  ++Counters.TextureSets;
  if (Textures_[stage] == t) return D3D_OK;
  ++Counters.TextureBinds;
  if (t) t->AddRef();
  ReleaseRef(Textures_[stage]);
  Textures_[stage] = t;
  return D3D_OK;
}

HRESULT TDevice::GetTexture(uint32_t stage, IDirect3DBaseTexture8** texture) {
  if (!texture || stage >= D3DMAX_TEXTURE_STAGES) return D3DERR_INVALIDCALL;
  *texture = Textures_[stage];
  if (Textures_[stage]) Textures_[stage]->AddRef();
  return D3D_OK;
}

HRESULT TDevice::SetStreamSource(uint32_t stream, IDirect3DVertexBuffer8* buffer, uint32_t stride) {
  if (stream != 0 || stride > 255) return D3DERR_INVALIDCALL;
  auto* b = static_cast<TVertexBuffer*>(buffer);
  if (b && b->Device != this) return D3DERR_INVALIDCALL;
  if (Recording_) {
    if (b) b->AddRef();
    ReleaseRef(Recording_->Stream);
    Recording_->HasStream = true;
    Recording_->Stream = b;
    Recording_->StreamStride = stride;
    return D3D_OK;
  }
  if (b) b->AddRef();
  ReleaseRef(Stream_);
  Stream_ = b;
  StreamStride_ = stride;
  return D3D_OK;
}

HRESULT TDevice::GetStreamSource(uint32_t stream, IDirect3DVertexBuffer8** buffer,
                                 uint32_t* stride) {
  if (stream != 0 || !buffer || !stride) return D3DERR_INVALIDCALL;
  *buffer = Stream_;
  *stride = StreamStride_;
  if (Stream_) Stream_->AddRef();
  return D3D_OK;
}

HRESULT TDevice::SetVertexShader(uint32_t fvf) {
  if (!LayoutOf(fvf).Valid) return D3DERR_INVALIDCALL;
  if (Recording_) {
    Recording_->HasFVF = true;
    Recording_->FVF = fvf;
    return D3D_OK;
  }
  State_.FVF = fvf;
  return D3D_OK;
}

HRESULT TDevice::GetVertexShader(uint32_t* fvf) {
  if (!fvf) return D3DERR_INVALIDCALL;
  *fvf = State_.FVF;
  return D3D_OK;
}

HRESULT TDevice::DrawPrepared(D3DPRIMITIVETYPE type, TVertexBuffer* buffer,
                              const std::vector<TGLVertex>* vertices, uint32_t first,
                              uint32_t count, bool pretransformed) {
  if (!RenderTarget_) return D3DERR_INVALIDCALL;
  if (Renderer_)
    Renderer_->Draw(State_, *RenderTarget_, Textures_[0], type, buffer,
                    vertices ? vertices->data() : nullptr, first, count, pretransformed);
  return D3D_OK;
}

HRESULT TDevice::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex,
                               uint32_t primitiveCount) {
  if (!ValidPrimitive(type) || !Stream_ || StreamStride_ == 0) return D3DERR_INVALIDCALL;
  const TVertexLayout layout = LayoutOf(State_.FVF);
  if (!layout.Valid || StreamStride_ < layout.Size) return D3DERR_INVALIDCALL;
  if (primitiveCount == 0) return D3D_OK;
  const uint64_t count = VertexCount(type, primitiveCount);
  if ((uint64_t{startVertex} + count) * StreamStride_ > Stream_->Bytes.size())
    return D3DERR_INVALIDCALL;
  ++Counters.DrawCalls;
  Counters.Primitives += primitiveCount;
  if (Renderer_) {
    TVertexBuffer& b = *Stream_;
    if (!b.ConvertedValid || b.ConvertedFVF != State_.FVF || b.ConvertedStride != StreamStride_) {
      const uint32_t n = static_cast<uint32_t>(b.Bytes.size() / StreamStride_);
      ConvertVertices(b.Bytes.data(), n, StreamStride_, layout, Scratch_);
      Renderer_->UploadBuffer(b, Scratch_);
      b.ConvertedValid = true;
      b.ConvertedFVF = State_.FVF;
      b.ConvertedStride = StreamStride_;
      b.ConvertedCount = n;
    }
  }
  return DrawPrepared(type, Stream_, nullptr, startVertex, static_cast<uint32_t>(count),
                      layout.Pretransformed);
}

HRESULT TDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount,
                                 const void* vertices, uint32_t stride) {
  if (!ValidPrimitive(type) || !vertices || stride == 0) return D3DERR_INVALIDCALL;
  const TVertexLayout layout = LayoutOf(State_.FVF);
  if (!layout.Valid || stride < layout.Size) return D3DERR_INVALIDCALL;
  // As Direct3D 8 documents: stream 0 is unset afterwards.
  ReleaseRef(Stream_);
  StreamStride_ = 0;
  if (primitiveCount == 0) return D3D_OK;
  const uint32_t count = VertexCount(type, primitiveCount);
  ++Counters.DrawCalls;
  Counters.Primitives += primitiveCount;
  if (!Renderer_) return D3D_OK;
  ConvertVertices(static_cast<const uint8_t*>(vertices), count, stride, layout, Scratch_);
  return DrawPrepared(type, nullptr, &Scratch_, 0, count, layout.Pretransformed);
}

HRESULT TDevice::ReadBackBuffer(std::vector<uint32_t>& argb, int32_t& width, int32_t& height) {
  if (!BackBuffer_) return D3DERR_INVALIDCALL;
  TSurface& b = *BackBuffer_;
  width = static_cast<int32_t>(b.Width);
  height = static_cast<int32_t>(b.Height);
  if (Renderer_) return Renderer_->ReadTargetArgb(b, argb) ? D3D_OK : E_FAIL;
  argb.resize(static_cast<size_t>(b.Width) * b.Height);
  const uint32_t bpp = FormatBytes(b.Format);
  for (uint32_t y = 0; y < b.Height; ++y)
    for (uint32_t x = 0; x < b.Width; ++x)
      argb[static_cast<size_t>(y) * b.Width + x] =
          PixelToArgb(b.Bytes.data() + static_cast<size_t>(y) * b.Pitch + x * bpp, b.Format);
  return D3D_OK;
}

void TDevice::SurfaceUnlocked(TSurface& surface) {
  if (Renderer_ && !(surface.LockFlags & D3DLOCK_READONLY)) Renderer_->WriteTarget(surface);
}

void TDevice::TextureLevelUnlocked(TTexture& texture, uint32_t level) {
  ++Counters.TextureUploads;
  if (Renderer_) Renderer_->UploadLevel(texture, level);
}

void TDevice::BufferUnlocked(TVertexBuffer& buffer) {
  ++Counters.BufferUploads;
  if (!Renderer_ || buffer.FVF == 0) return;
  // Convert now, for the format the buffer was made for; a draw with
  // another format or stride converts again.
  const TVertexLayout layout = LayoutOf(buffer.FVF);
  const uint32_t n = static_cast<uint32_t>(buffer.Bytes.size() / layout.Size);
  ConvertVertices(buffer.Bytes.data(), n, layout.Size, layout, Scratch_);
  Renderer_->UploadBuffer(buffer, Scratch_);
  buffer.ConvertedValid = true;
  buffer.ConvertedFVF = buffer.FVF;
  buffer.ConvertedStride = layout.Size;
  buffer.ConvertedCount = n;
}

}  // namespace wdgfx
