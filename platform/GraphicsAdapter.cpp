// GraphicsAdapter: the Direct3D object. One adapter answers the queries and
// makes devices the same way for both back ends; what it knows of the
// displays comes from one of two sources, each in its own section: the null
// adapter answers a fixed, plausible desktop card, the OpenGL adapter takes
// the display modes from SDL and the renderer's name and video memory from
// the GL driver, through a hidden probe window opened once.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "platform/GraphicsDevice.h"
#include "platform/Window.h"

namespace wdgfx {

namespace {

constexpr uint64_t kNullVideoMemory = 64ull << 20;
constexpr uint64_t kDefaultVideoMemory = 256ull << 20;
constexpr uint32_t kMaxTexture = 4096;  // where the driver does not say

void CopyText(char (&dest)[512], const std::string& text) {
  std::memset(dest, 0, sizeof dest);
  std::strncpy(dest, text.c_str(), sizeof dest - 1);
}

D3DFORMAT FormatOfSdl(uint32_t sdlFormat) {
  if (SDL_BYTESPERPIXEL(sdlFormat) == 2)
    return SDL_BITSPERPIXEL(sdlFormat) == 15 ? D3DFMT_X1R5G5B5 : D3DFMT_R5G6B5;
  if (SDL_BYTESPERPIXEL(sdlFormat) == 3) return D3DFMT_R8G8B8;
  return D3DFMT_X8R8G8B8;
}

// What an adapter knows of the displays behind it.
class TDisplays {
 public:
  virtual ~TDisplays() = default;
  // How many adapters there are; false when none can be used.
  virtual bool Start(uint32_t& adapters) = 0;
  // Fills the names and version of an identifier that starts all zeros.
  virtual void Identify(uint32_t adapter, D3DADAPTER_IDENTIFIER8& id) = 0;
  virtual D3DDISPLAYMODE DesktopMode(uint32_t adapter) = 0;
  virtual const std::vector<D3DDISPLAYMODE>& Modes(uint32_t adapter) = 0;
  virtual uint32_t MaxTextureSize() = 0;
  virtual uint64_t VideoMemory() = 0;
  // The renderer of a device drawing into window: none where the device
  // alone is the back end; false when no device can be made for window.
  virtual bool MakeRenderer(TPlatformWindow* window, std::unique_ptr<TRenderer>& renderer) = 0;
};

//-----------------------------------------------------------------------------
// [SECTION] Null adapter
//-----------------------------------------------------------------------------

// One fixed desktop card: a 1024 x 768 desktop, the common modes in both
// depths, 64 MB of video memory. Its devices draw into nothing; they keep
// every state and byte themselves (GraphicsDevice).
class TNullDisplays final : public TDisplays {
 public:
  bool Start(uint32_t& adapters) override {
    for (D3DFORMAT f : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8})
      for (auto [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}, {1280u, 1024u}})
        for (uint32_t rate : {60u, 75u}) Modes_.push_back(D3DDISPLAYMODE{w, h, rate, f});
    adapters = 1;
    return true;
  }
  void Identify(uint32_t, D3DADAPTER_IDENTIFIER8& id) override {
    CopyText(id.Description, "Wormdrift null display adapter");
    CopyText(id.Driver, "null");
    id.DriverVersion = (int64_t{1} << 48) | (int64_t{0} << 32);
  }
  D3DDISPLAYMODE DesktopMode(uint32_t) override {
    return D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8};
  }
  const std::vector<D3DDISPLAYMODE>& Modes(uint32_t) override { return Modes_; }
  uint32_t MaxTextureSize() override { return kMaxTexture; }
  uint64_t VideoMemory() override { return kNullVideoMemory; }
  bool MakeRenderer(TPlatformWindow*, std::unique_ptr<TRenderer>& renderer) override {
    renderer.reset();
    return true;
  }

 private:
  std::vector<D3DDISPLAYMODE> Modes_;
};

//-----------------------------------------------------------------------------
// [SECTION] OpenGL adapter
//-----------------------------------------------------------------------------

// The displays SDL sees, one adapter each, and the GL driver's renderer.
class TGLDisplays final : public TDisplays {
 public:
  ~TGLDisplays() override {
    if (VideoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Start(uint32_t& adapters) override {
    if (!StartVideo()) return false;
    VideoStarted_ = true;
    const int displays = SDL_GetNumVideoDisplays();
    adapters = displays > 0 ? static_cast<uint32_t>(displays) : 0;
    return adapters > 0;
  }

  void Identify(uint32_t adapter, D3DADAPTER_IDENTIFIER8& id) override {
    const TDriverInfo& info = Driver();
    const char* display = SDL_GetDisplayName(static_cast<int>(adapter));
    CopyText(id.Description,
             info.Renderer.empty() ? std::string(display ? display : "OpenGL") : info.Renderer);
    CopyText(id.Driver, info.Vendor.empty() ? std::string("OpenGL") : info.Vendor + " OpenGL");
    // The first four numbers of the version string, most significant first.
    uint32_t parts[4] = {0, 0, 0, 0};
    int n = 0;
    for (const char* p = info.Version.c_str(); *p && n < 4;) {
      if (*p >= '0' && *p <= '9') {
        parts[n++] = static_cast<uint32_t>(std::strtoul(p, const_cast<char**>(&p), 10)) & 0xFFFF;
      } else {
        ++p;
      }
    }
    id.DriverVersion =
        static_cast<int64_t>((uint64_t{parts[0]} << 48) | (uint64_t{parts[1]} << 32) |
                             (uint64_t{parts[2]} << 16) | parts[3]);
    id.VendorId = info.VendorId;
    id.DeviceId = info.DeviceId;
  }

  D3DDISPLAYMODE DesktopMode(uint32_t adapter) override {
    SDL_DisplayMode m{};
    if (SDL_GetDesktopDisplayMode(static_cast<int>(adapter), &m) != 0)
      return D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8};
    return D3DDISPLAYMODE{static_cast<uint32_t>(m.w), static_cast<uint32_t>(m.h),
                          m.refresh_rate > 0 ? static_cast<uint32_t>(m.refresh_rate) : 60u,
                          FormatOfSdl(m.format)};
  }

  // The display's modes, offered in both depths: the back buffer is drawn
  // offscreen, so a 16-bit picture can be shown on any desktop.
  const std::vector<D3DDISPLAYMODE>& Modes(uint32_t adapter) override {
    if (ModesAdapter_ == static_cast<int64_t>(adapter)) return Modes_;
    Modes_.clear();
    ModesAdapter_ = adapter;
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> sizes;
    const int count = SDL_GetNumDisplayModes(static_cast<int>(adapter));
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode m{};
      if (SDL_GetDisplayMode(static_cast<int>(adapter), i, &m) != 0 || m.w <= 0 || m.h <= 0)
        continue;
      sizes.emplace_back(m.w, m.h, m.refresh_rate > 0 ? m.refresh_rate : 60);
    }
    const D3DDISPLAYMODE desktop = DesktopMode(adapter);
    sizes.emplace_back(desktop.Width, desktop.Height, desktop.RefreshRate);
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    for (D3DFORMAT f : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8})
      for (auto [w, h, rate] : sizes) Modes_.push_back(D3DDISPLAYMODE{w, h, rate, f});
    return Modes_;
  }

  uint32_t MaxTextureSize() override {
    return Driver().MaxTextureSize ? std::min<uint32_t>(Driver().MaxTextureSize, 8192)
                                   : kMaxTexture;
  }
  uint64_t VideoMemory() override {
    return Driver().VideoMemory ? Driver().VideoMemory : kDefaultVideoMemory;
  }
  bool MakeRenderer(TPlatformWindow* window, std::unique_ptr<TRenderer>& renderer) override {
    if (!window) return false;
    renderer = CreateGLRenderer();
    return true;
  }

 private:
  const TDriverInfo& Driver() {
    if (!DriverProbed_) {
      DriverProbed_ = true;
      ProbeDriver(Driver_);
    }
    return Driver_;
  }

  bool VideoStarted_ = false;
  std::vector<D3DDISPLAYMODE> Modes_;
  int64_t ModesAdapter_ = -1;
  bool DriverProbed_ = false;
  TDriverInfo Driver_;
};

//-----------------------------------------------------------------------------
// [SECTION] The adapter
//-----------------------------------------------------------------------------

class TAdapter final : public TRefCounted<IDirect3D8> {
 public:
  explicit TAdapter(std::unique_ptr<TDisplays> displays) : Displays_(std::move(displays)) {}

  bool Start() { return Displays_->Start(AdapterCount_); }

  uint32_t GetAdapterCount() override { return AdapterCount_; }

  HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t /*flags*/,
                               D3DADAPTER_IDENTIFIER8* id) override {
    if (!id || adapter >= AdapterCount_) return D3DERR_INVALIDCALL;
    std::memset(id, 0, sizeof *id);
    Displays_->Identify(adapter, *id);
    return D3D_OK;
  }

  uint32_t GetAdapterModeCount(uint32_t adapter) override {
    if (adapter >= AdapterCount_) return 0;
    return static_cast<uint32_t>(Displays_->Modes(adapter).size());
  }

  HRESULT EnumAdapterModes(uint32_t adapter, uint32_t mode, D3DDISPLAYMODE* result) override {
    if (!result || adapter >= AdapterCount_) return D3DERR_INVALIDCALL;
    const std::vector<D3DDISPLAYMODE>& modes = Displays_->Modes(adapter);
    if (mode >= modes.size()) return D3DERR_INVALIDCALL;
    *result = modes[mode];
    return D3D_OK;
  }

  HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) override {
    if (!mode || adapter >= AdapterCount_) return D3DERR_INVALIDCALL;
    *mode = Displays_->DesktopMode(adapter);
    return D3D_OK;
  }
  HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                          D3DFORMAT backBufferFormat, int32_t windowed) override {
    if (adapter >= AdapterCount_) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    if (!IsDisplayFormat(displayFormat) || !IsBackBufferFormat(backBufferFormat))
      return D3DERR_NOTAVAILABLE;
    // The back buffer lives offscreen, so any pairing can be shown; in a
    // window the display format is the desktop's.
    if (windowed && displayFormat != Displays_->DesktopMode(adapter).Format)
      return D3DERR_NOTAVAILABLE;
    return D3D_OK;
  }

  HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                            uint32_t usage, D3DRESOURCETYPE resourceType,
                            D3DFORMAT checkFormat) override {
    if (adapter >= AdapterCount_) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL || !IsDisplayFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
    switch (resourceType) {
      case D3DRTYPE_TEXTURE:
        if (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) return D3DERR_NOTAVAILABLE;
        return IsTextureFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
      case D3DRTYPE_SURFACE:
        if (usage & D3DUSAGE_DEPTHSTENCIL)
          return IsDepthFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
        if (usage & D3DUSAGE_RENDERTARGET)
          return IsBackBufferFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
        return IsTextureFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
      case D3DRTYPE_VERTEXBUFFER:
        return checkFormat == D3DFMT_VERTEXDATA ? D3D_OK : D3DERR_NOTAVAILABLE;
      default: return D3DERR_NOTAVAILABLE;
    }
  }

  HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* caps) override {
    if (!caps || adapter >= AdapterCount_) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    FillCaps(*caps, Displays_->MaxTextureSize());
    caps->AdapterOrdinal = adapter;
    return D3D_OK;
  }

  HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, TPlatformWindow* focusWindow,
                       uint32_t /*behaviorFlags*/, D3DPRESENT_PARAMETERS* params,
                       IDirect3DDevice8** device) override {
    if (!device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (!params || adapter >= AdapterCount_) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    TPlatformWindow* window = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
    std::unique_ptr<TRenderer> renderer;
    if (!Displays_->MakeRenderer(window, renderer)) return D3DERR_INVALIDCALL;
    D3DCAPS8 caps;
    GetDeviceCaps(adapter, type, &caps);
    auto* d = new (std::nothrow) TDevice(this, std::move(renderer), window, caps,
                                         Displays_->DesktopMode(adapter), Displays_->VideoMemory());
    if (!d) return E_OUTOFMEMORY;
    const HRESULT hr = d->Open(*params);
    if (hr != D3D_OK) {
      d->Release();
      return hr;
    }
    *device = d;
    return D3D_OK;
  }

  uint64_t GetAdapterVideoMemory(uint32_t adapter) override {
    if (adapter >= AdapterCount_) return 0;
    return Displays_->VideoMemory();
  }

 private:
  std::unique_ptr<TDisplays> Displays_;
  uint32_t AdapterCount_ = 0;
};

}  // namespace

IDirect3D8* CreateAdapterObject(TGraphicsBackEnd backEnd) {
  std::unique_ptr<TDisplays> displays;
  if (backEnd == TGraphicsBackEnd::Null)
    displays = std::make_unique<TNullDisplays>();
  else
    displays = std::make_unique<TGLDisplays>();
  auto* adapter = new (std::nothrow) TAdapter(std::move(displays));
  if (!adapter) return nullptr;
  if (!adapter->Start()) {
    adapter->Release();
    return nullptr;
  }
  return adapter;
}

}  // namespace wdgfx
