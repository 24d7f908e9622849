// GraphicsAdapter: the Direct3D object. The null adapter answers a fixed,
// plausible desktop card; the OpenGL adapter takes the display modes from
// SDL and the renderer's name and video memory from the GL driver, through
// a hidden probe window opened once.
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

class TAdapter final : public IDirect3D8 {
 public:
  explicit TAdapter(TGraphicsBackEnd backEnd) : BackEnd_(backEnd) {}
  ~TAdapter() override {
    if (VideoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Start() {
    if (BackEnd_ == TGraphicsBackEnd::Null) {
      Desktop_ = D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8};
      for (D3DFORMAT f : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8})
        for (auto [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}, {1280u, 1024u}})
          for (uint32_t rate : {60u, 75u}) Modes_.push_back(D3DDISPLAYMODE{w, h, rate, f});
      AdapterCount_ = 1;
      return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    VideoStarted_ = true;
    const int displays = SDL_GetNumVideoDisplays();
    AdapterCount_ = displays > 0 ? static_cast<uint32_t>(displays) : 0;
    return AdapterCount_ > 0;
  }

  uint32_t AddRef() override { return ++Refs_; }
  uint32_t Release() override {
    if (Refs_ == 0) return 0;
    const uint32_t left = --Refs_;
    if (left == 0) delete this;
    return left;
  }

  uint32_t GetAdapterCount() override { return AdapterCount_; }

  HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t /*flags*/,
                               D3DADAPTER_IDENTIFIER8* id) override {
    if (!id || adapter >= AdapterCount_) return D3DERR_INVALIDCALL;
    std::memset(id, 0, sizeof *id);
    if (BackEnd_ == TGraphicsBackEnd::Null) {
      CopyText(id->Description, "Wormdrift null display adapter");
      CopyText(id->Driver, "null");
      id->DriverVersion = (int64_t{1} << 48) | (int64_t{0} << 32);
      return D3D_OK;
    }
    const TDriverInfo& info = Driver();
    const char* display = SDL_GetDisplayName(static_cast<int>(adapter));
    CopyText(id->Description,
             info.Renderer.empty() ? std::string(display ? display : "OpenGL") : info.Renderer);
    CopyText(id->Driver, info.Vendor.empty() ? std::string("OpenGL") : info.Vendor + " OpenGL");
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
    id->DriverVersion =
        static_cast<int64_t>((uint64_t{parts[0]} << 48) | (uint64_t{parts[1]} << 32) |
                             (uint64_t{parts[2]} << 16) | parts[3]);
    id->VendorId = info.VendorId;
    id->DeviceId = info.DeviceId;
    return D3D_OK;
  }

  uint32_t GetAdapterModeCount(uint32_t adapter) override {
    if (adapter >= AdapterCount_) return 0;
    return static_cast<uint32_t>(Modes(adapter).size());
  }

  HRESULT EnumAdapterModes(uint32_t adapter, uint32_t mode, D3DDISPLAYMODE* result) override {
    if (!result || adapter >= AdapterCount_) return D3DERR_INVALIDCALL;
    const std::vector<D3DDISPLAYMODE>& modes = Modes(adapter);
    if (mode >= modes.size()) return D3DERR_INVALIDCALL;
    *result = modes[mode];
    return D3D_OK;
  }

  HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) override {
    if (!mode || adapter >= AdapterCount_) return D3DERR_INVALIDCALL;
    *mode = DesktopMode(adapter);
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
    if (windowed && displayFormat != DesktopMode(adapter).Format) return D3DERR_NOTAVAILABLE;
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
    uint32_t maxTexture = 4096;
    if (BackEnd_ == TGraphicsBackEnd::OpenGL && Driver().MaxTextureSize)
      maxTexture = std::min<uint32_t>(Driver().MaxTextureSize, 8192);
    FillCaps(*caps, maxTexture);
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
    if (BackEnd_ == TGraphicsBackEnd::OpenGL) {
      if (!window) return D3DERR_INVALIDCALL;
      renderer = CreateGLRenderer();
    }
    D3DCAPS8 caps;
    GetDeviceCaps(adapter, type, &caps);
    auto* d = new (std::nothrow) TDevice(this, std::move(renderer), window, caps,
                                         DesktopMode(adapter), VideoMemory(adapter));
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
    return VideoMemory(adapter);
  }

 private:
  D3DDISPLAYMODE DesktopMode(uint32_t adapter) {
    if (BackEnd_ == TGraphicsBackEnd::Null) return Desktop_;
    SDL_DisplayMode m{};
    if (SDL_GetDesktopDisplayMode(static_cast<int>(adapter), &m) != 0)
      return D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8};
    return D3DDISPLAYMODE{static_cast<uint32_t>(m.w), static_cast<uint32_t>(m.h),
                          m.refresh_rate > 0 ? static_cast<uint32_t>(m.refresh_rate) : 60u,
                          FormatOfSdl(m.format)};
  }

  // The display's modes, offered in both depths: the back buffer is drawn
  // offscreen, so a 16-bit picture can be shown on any desktop.
  const std::vector<D3DDISPLAYMODE>& Modes(uint32_t adapter) {
    if (BackEnd_ == TGraphicsBackEnd::Null || ModesAdapter_ == static_cast<int64_t>(adapter))
      return Modes_;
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

  const TDriverInfo& Driver() {
    if (!DriverProbed_) {
      DriverProbed_ = true;
      ProbeDriver(Driver_);
    }
    return Driver_;
  }

  uint64_t VideoMemory(uint32_t /*adapter*/) {
    if (BackEnd_ == TGraphicsBackEnd::Null) return kNullVideoMemory;
    return Driver().VideoMemory ? Driver().VideoMemory : kDefaultVideoMemory;
  }

  uint32_t Refs_ = 1;
  TGraphicsBackEnd BackEnd_;
  bool VideoStarted_ = false;
  uint32_t AdapterCount_ = 0;
  D3DDISPLAYMODE Desktop_{};
  std::vector<D3DDISPLAYMODE> Modes_;
  int64_t ModesAdapter_ = -1;
  bool DriverProbed_ = false;
  TDriverInfo Driver_;
};

}  // namespace

IDirect3D8* CreateAdapterObject(TGraphicsBackEnd backEnd) {
  auto* adapter = new (std::nothrow) TAdapter(backEnd);
  if (!adapter) return nullptr;
  if (!adapter->Start()) {
    adapter->Release();
    return nullptr;
  }
  return adapter;
}

}  // namespace wdgfx
