// uCaps7: the adapter survey of the options tool.
#include "options/uCaps7.h"

#include <algorithm>
#include <iterator>

#include "config/uCaps.h"
#include "config/uOptions.h"
#include "core/uT.h"

const char* const ExitText = "The application will now exit";
const char* const DepthNot16Or32Text = "Format pixel depth is not equal 16 or 32";
const char* const NoVideoMemoryText = "DirectX 7.0 is not available";

namespace {

// Back-buffer candidates, best first; a 16-bit search starts at R5G6B5 and
// a 32-bit one falls through into the 16-bit formats.
const D3DFORMAT ProbeCandidates[] = {
    D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5,
    D3DFMT_A1R5G5B5, D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4,
};
constexpr size_t First16BitCandidate = 2;
static_assert(std::size(ProbeCandidates) == 7);

}  // namespace

TDisplayData::TDisplayData() = default;

TDisplayData::~TDisplayData() {
  if (D3D) D3D->Release();
}

void TDisplayData::Show(const std::string& text) const {
  if (ShowMessage)
    ShowMessage(text);
  else
    ShowMessageBox(text);
}

bool TDisplayData::GatherFromAdapter() {
  IDirect3D8* d3d = CreateD3D([this](const std::string& text) { Show(text); });
  const bool ok = Gather(d3d);
  if (d3d) d3d->Release();  // Gather keeps a reference of its own
  return ok;
}

bool TDisplayData::Gather(IDirect3D8* d3d) {
  if (!d3d) {
    // CreateD3D has already said why; a fake-free caller may hand nullptr.
    Show(ExitText);
    return false;
  }
  if (D3D) D3D->Release();
  D3D = d3d;
  D3D->AddRef();
  Caps = D3DCAPS8{};
  D3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &Caps);
  Desktop = D3DDISPLAYMODE{};
  D3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &Desktop);
  MeasureVideoMemory();
  BuildModeTable();
  return true;
}

void TDisplayData::MeasureVideoMemory() {
  VideoMemory = D3D ? D3D->GetAdapterVideoMemory(D3DADAPTER_DEFAULT) : 0;
  if (VideoMemory == 0) Show(NoVideoMemoryText);
}

void TDisplayData::BuildModeTable() {
  Modes.clear();
  if (!D3D) return;
  const bool small = VideoMemory < SmallVideoMemory;
  const uint32_t maxWidth = small ? 800 : UINT32_MAX;
  const uint32_t maxHeight = small ? 600 : UINT32_MAX;
  const uint32_t count = D3D->GetAdapterModeCount(D3DADAPTER_DEFAULT);
  for (uint32_t i = 0; i < count; ++i) {
    D3DDISPLAYMODE m{};
    if (D3D->EnumAdapterModes(D3DADAPTER_DEFAULT, i, &m) < 0) continue;
    if (m.Width < 640 || m.Width > maxWidth || m.Height < 480 || m.Height > maxHeight) continue;
    const int32_t w = static_cast<int32_t>(std::min<uint32_t>(m.Width, INT32_MAX));
    const int32_t h = static_cast<int32_t>(std::min<uint32_t>(m.Height, INT32_MAX));
    auto mode = std::find_if(Modes.begin(), Modes.end(),
                             [&](const TModeEntry& e) { return e.Width == w && e.Height == h; });
    if (mode == Modes.end()) {
      if (static_cast<int32_t>(Modes.size()) >= MaxModes) continue;
      Modes.push_back({w, h, {}});
      mode = Modes.end() - 1;
    }
    // Formats of one depth (R5G6B5, X1R5G5B5) share an entry.
    const int32_t bits = FormatBits(m.Format);
    auto depth = std::find_if(mode->Depths.begin(), mode->Depths.end(),
                              [&](const TDepthEntry& d) { return d.Bits == bits; });
    if (depth == mode->Depths.end()) {
      if (static_cast<int32_t>(mode->Depths.size()) >= MaxDepths) continue;
      mode->Depths.push_back({bits, {}});
      depth = mode->Depths.end() - 1;
    }
    const int32_t rate = static_cast<int32_t>(std::min<uint32_t>(m.RefreshRate, INT32_MAX));
    if (std::find(depth->Rates.begin(), depth->Rates.end(), rate) == depth->Rates.end() &&
        static_cast<int32_t>(depth->Rates.size()) < MaxRates)
      depth->Rates.push_back(rate);
  }
}

int32_t TDisplayData::DesktopBits() const { return FormatBits(Desktop.Format); }

const TModeEntry* TDisplayData::FindMode(int32_t width, int32_t height) const {
  for (const TModeEntry& e : Modes)
    if (e.Width == width && e.Height == height) return &e;
  return nullptr;
}

const TDepthEntry* TDisplayData::FindDepth(int32_t width, int32_t height, int32_t bits) const {
  const TModeEntry* mode = FindMode(width, height);
  if (!mode) return nullptr;
  for (const TDepthEntry& d : mode->Depths)
    if (d.Bits == bits) return &d;
  return nullptr;
}

bool TDisplayData::ProbeFormat(int32_t depth, bool windowed, int32_t& format) {
  if (depth != 16 && depth != 32) {
    Show(DepthNot16Or32Text);
    return false;
  }
  format = D3DFMT_UNKNOWN;
  if (!D3D) return true;
  for (size_t i = depth == 32 ? 0 : First16BitCandidate; i < std::size(ProbeCandidates); ++i) {
    const D3DFORMAT c = ProbeCandidates[i];
    const HRESULT r =
        windowed ? D3D->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, Desktop.Format, c, 1)
                 : D3D->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, c, c, 0);
    if (r >= 0) {
      format = c;
      return true;
    }
  }
  return true;
}
