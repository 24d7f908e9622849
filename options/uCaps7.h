// uCaps7: what the options tool knows of the display adapter (the desktop
// mode, the capabilities, the video memory total and the table of usable
// modes) and the probe for the game's back-buffer format. No window: the
// dialog asks, this answers. Always the default adapter, hardware device.
// Depends on: config/uCaps (format bits and names), platform/Graphics.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Graphics.h"

// Limits of the table; data beyond them is not stored.
constexpr int32_t MaxModes = 128;
constexpr int32_t MaxDepths = 16;
constexpr int32_t MaxRates = 128;

struct TDepthEntry {
  int32_t Bits = 0;
  std::vector<int32_t> Rates;  // Hz, in the order first reported
};

struct TModeEntry {
  int32_t Width = 0, Height = 0;
  std::vector<TDepthEntry> Depths;  // in the order first reported
};

class TDisplayData {
 public:
  // Where the messages of the display survey go (a message box in the tool).
  std::function<void(const std::string&)> ShowMessage;

  D3DDISPLAYMODE Desktop{};
  D3DCAPS8 Caps{};
  uint64_t VideoMemory = 0;  // bytes; 0 when unknown
  std::vector<TModeEntry> Modes;

  TDisplayData();
  ~TDisplayData();
  TDisplayData(const TDisplayData&) = delete;
  TDisplayData& operator=(const TDisplayData&) = delete;

  // Gathers everything from d3d (one reference is taken and kept for the
  // format probe). d3d nullptr (CreateD3D has shown why): "The application
  // will now exit" is shown and false returned; the tool then closes.
  bool Gather(IDirect3D8* d3d);
  // Gather(CreateD3D()).
  bool GatherFromAdapter();

  // The table from the adapter's mode list: 640x480 up to, on an adapter
  // with less than 4 MB, 800x600; equal sizes merged, equal depths merged,
  // rates listed once each.
  void BuildModeTable();
  // Video memory total; 0 (and a message) when the adapter gives none.
  void MeasureVideoMemory();

  bool CanRenderWindowed() const { return (Caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED) != 0; }
  int32_t DesktopBits() const;
  // The entry of that size; nullptr when the table has none.
  const TModeEntry* FindMode(int32_t width, int32_t height) const;
  const TDepthEntry* FindDepth(int32_t width, int32_t height, int32_t bits) const;

  // The back-buffer format for a colour depth: the first candidate the
  // adapter accepts, against the desktop format when windowed, 0 when none
  // does. depth other than 16 or 32: the message, and false (the format
  // shown stays as it was).
  bool ProbeFormat(int32_t depth, bool windowed, int32_t& format);

 private:
  void Show(const std::string& text) const;
  IDirect3D8* D3D = nullptr;
};

// The messages of the display survey.
extern const char* const ExitText;            // "The application will now exit"
extern const char* const DepthNot16Or32Text;  // "Format pixel depth is not equal 16 or 32"
extern const char* const NoVideoMemoryText;   // "DirectX 7.0 is not available"
