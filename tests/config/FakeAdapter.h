// A display adapter of the test's making: the modes, desktop mode,
// capabilities, video memory and format answers it reports are plain
// fields, and it records the device-type checks it was asked, in order.
#pragma once

#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Graphics.h"

class TFakeAdapter : public IDirect3D8 {
 public:
  struct TTypeCheck {
    D3DFORMAT Display, Back;
    int32_t Windowed;
    bool operator<(const TTypeCheck& o) const {
      return std::tie(Display, Back, Windowed) < std::tie(o.Display, o.Back, o.Windowed);
    }
    bool operator==(const TTypeCheck& o) const = default;
  };

  std::string Description = "Fake Adapter";
  std::string Driver = "fake.drv";
  int64_t DriverVersion = 0;
  std::vector<D3DDISPLAYMODE> Modes;
  D3DDISPLAYMODE Desktop{1024, 768, 60, D3DFMT_X8R8G8B8};
  D3DCAPS8 Caps{};
  uint64_t VideoMemory = 64u << 20;
  std::set<TTypeCheck> AcceptedTypes;  // CheckDeviceType succeeds for these
  std::set<std::pair<uint32_t, D3DFORMAT>> RenderTargets, Textures;  // (display, format)
  mutable std::vector<TTypeCheck> TypeChecks;                        // every CheckDeviceType asked
  int Refs = 1;

  TFakeAdapter() { Caps.Caps2 = D3DCAPS2_CANRENDERWINDOWED; }

  void AddMode(uint32_t w, uint32_t h, uint32_t rate, D3DFORMAT f) {
    Modes.push_back({w, h, rate, f});
  }
  void Accept(D3DFORMAT display, D3DFORMAT back, int32_t windowed) {
    AcceptedTypes.insert({display, back, windowed});
  }

  uint32_t AddRef() override { return ++Refs; }
  uint32_t Release() override { return --Refs; }  // owned by the test
  uint32_t GetAdapterCount() override { return 1; }
  HRESULT GetAdapterIdentifier(uint32_t, uint32_t, D3DADAPTER_IDENTIFIER8* id) override {
    std::memset(id, 0, sizeof *id);
    std::strncpy(id->Description, Description.c_str(), sizeof id->Description - 1);
    std::strncpy(id->Driver, Driver.c_str(), sizeof id->Driver - 1);
    id->DriverVersion = DriverVersion;
    return D3D_OK;
  }
  uint32_t GetAdapterModeCount(uint32_t) override { return static_cast<uint32_t>(Modes.size()); }
  HRESULT EnumAdapterModes(uint32_t, uint32_t i, D3DDISPLAYMODE* m) override {
    if (i >= Modes.size()) return D3DERR_INVALIDCALL;
    *m = Modes[i];
    return D3D_OK;
  }
  HRESULT GetAdapterDisplayMode(uint32_t, D3DDISPLAYMODE* m) override {
    *m = Desktop;
    return D3D_OK;
  }
  HRESULT CheckDeviceType(uint32_t, D3DDEVTYPE, D3DFORMAT d, D3DFORMAT b, int32_t w) override {
    TypeChecks.push_back({d, b, w});
    return AcceptedTypes.count({d, b, w}) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  HRESULT CheckDeviceFormat(uint32_t, D3DDEVTYPE, D3DFORMAT d, uint32_t usage, D3DRESOURCETYPE,
                            D3DFORMAT f) override {
    const auto& set = (usage & D3DUSAGE_RENDERTARGET) ? RenderTargets : Textures;
    return set.count({static_cast<uint32_t>(d), f}) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  HRESULT GetDeviceCaps(uint32_t, D3DDEVTYPE, D3DCAPS8* caps) override {
    *caps = Caps;
    return D3D_OK;
  }
  HRESULT CreateDevice(uint32_t, D3DDEVTYPE, TPlatformWindow*, uint32_t, D3DPRESENT_PARAMETERS*,
                       IDirect3DDevice8**) override {
    return D3DERR_NOTAVAILABLE;
  }
  uint64_t GetAdapterVideoMemory(uint32_t) override { return VideoMemory; }
};
