// uCaps: the format table and the adapter survey.
#include "config/uCaps.h"

#include <cstring>
#include <iterator>

namespace {

constexpr int32_t FourCC(char a, char b, char c, char d) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(a)) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24));
}

struct TFormatInfo {
  int32_t Code;
  const char* Name;
  int32_t Bits;
};

// Every format Direct3D 8 defines, in the order of its numbering.
const TFormatInfo Formats[] = {
    {20, "R8G8B8", 24},
    {21, "A8R8G8B8", 32},
    {22, "X8R8G8B8", 32},
    {23, "R5G6B5", 16},
    {24, "X1R5G5B5", 16},
    {25, "A1R5G5B5", 16},
    {26, "A4R4G4B4", 16},
    {27, "R3G3B2", 8},
    {28, "A8", 8},
    {29, "A8R3G3B2", 16},
    {30, "X4R4G4B4", 16},
    {31, "A2B10G10R10", 32},
    {34, "G16R16", 32},
    {40, "A8P8", 16},
    {41, "P8", 8},
    {50, "L8", 8},
    {51, "A8L8", 16},
    {52, "A4L4", 8},
    {60, "V8U8", 16},
    {61, "L6V5U5", 16},
    {62, "X8L8V8U8", 32},
    {63, "Q8W8V8U8", 32},
    {64, "V16U16", 32},
    {65, "W11V11U10", 32},
    {67, "A2W10V10U10", 32},
    {FourCC('U', 'Y', 'V', 'Y'), "UYVY", 32},
    {FourCC('Y', 'U', 'Y', '2'), "YUY2", 32},
    {FourCC('D', 'X', 'T', '1'), "DXT1", 32},
    {FourCC('D', 'X', 'T', '2'), "DXT2", 32},
    {FourCC('D', 'X', 'T', '3'), "DXT3", 32},
    {FourCC('D', 'X', 'T', '4'), "DXT4", 32},
    {FourCC('D', 'X', 'T', '5'), "DXT5", 32},
    {70, "D16_LOCKABLE", 16},
    {71, "D32", 32},
    {73, "D15S1", 16},
    {75, "D24S8", 32},
    {77, "D24X8", 32},
    {79, "D24X4S4", 32},
    {80, "D16", 16},
    {100, "VERTEXDATA", 32},
    {101, "INDEX16", 16},
    {102, "INDEX32", 32},
};
static_assert(std::size(Formats) == 42, "every Direct3D 8 format has a row");

const TFormatInfo* Find(int32_t code) {
  for (const TFormatInfo& f : Formats)
    if (f.Code == code) return &f;
  return nullptr;
}

}  // namespace

std::string FormatName(int32_t format) {
  const TFormatInfo* f = Find(format);
  return f ? f->Name : "UNKNOWN";
}

int32_t FormatFromName(const std::string& name) {
  for (const TFormatInfo& f : Formats)
    if (name == f.Name) return f.Code;
  return 0;
}

int32_t FormatBits(int32_t format) {
  const TFormatInfo* f = Find(format);
  return f ? f->Bits : -99;
}

int32_t FormatBytes(int32_t format) { return FormatBits(format) / 8; }

// ---------------------------------------------------------------------------
// [SECTION] The adapter survey
// ---------------------------------------------------------------------------

#include <cstdio>
#include <fstream>
#include <vector>

#include "core/uT.h"
#include "core/uUtil.h"
#include "platform/Files.h"
#include "platform/Graphics.h"

namespace {

// The formats whose render-target and texture use the survey checks.
const int32_t SurveyFormats[] = {20,
                                 21,
                                 22,
                                 23,
                                 24,
                                 25,
                                 26,
                                 27,
                                 28,
                                 29,
                                 30,
                                 31,
                                 40,
                                 34,
                                 41,
                                 50,
                                 51,
                                 52,
                                 60,
                                 61,
                                 62,
                                 63,
                                 64,
                                 65,
                                 67,
                                 FourCC('U', 'Y', 'V', 'Y'),
                                 FourCC('Y', 'U', 'Y', '2'),
                                 FourCC('D', 'X', 'T', '1'),
                                 FourCC('D', 'X', 'T', '2'),
                                 FourCC('D', 'X', 'T', '3'),
                                 FourCC('D', 'X', 'T', '4'),
                                 FourCC('D', 'X', 'T', '5'),
                                 70,
                                 71,
                                 73,
                                 75,
                                 80,
                                 77,
                                 79,
                                 100,
                                 101,
                                 102};
static_assert(std::size(SurveyFormats) == 42, "the survey tries every format once");

// Text up to its first NUL, at most 512 characters, spaces trimmed.
std::string FixedText(const char* text, size_t size) {
  size_t n = 0;
  while (n < size && n < 512 && text[n] != 0) ++n;
  return TrimSpaces(std::string(text, n));
}

}  // namespace

void DumpAdapterInfo(const std::string& fileName, IDirect3D8* d3d) {
  if (!d3d) return;  // no adapter, nothing to survey
  std::vector<std::string> lines;
  lines.push_back("");
  lines.push_back("//----------- START Adapter information -----------//");
  lines.push_back("");

  D3DADAPTER_IDENTIFIER8 id{};
  if (d3d->GetAdapterIdentifier(0, 2, &id) >= 0) {
    lines.push_back("####  Adapter identifier:");
    lines.push_back(FixedText(id.Description, sizeof id.Description));
    lines.push_back(FixedText(id.Driver, sizeof id.Driver));
    const uint64_t v = static_cast<uint64_t>(id.DriverVersion);
    lines.push_back("DriverVersion: " + std::to_string((v >> 48) & 0xFFFF) + "." +
                    std::to_string((v >> 32) & 0xFFFF) + "." + std::to_string((v >> 16) & 0xFFFF) +
                    "." + std::to_string(v & 0xFFFF));
  }

  lines.push_back("");
  lines.push_back("####  Display modes:");
  std::vector<D3DDISPLAYMODE> modes;
  const uint32_t count = d3d->GetAdapterModeCount(0);
  for (uint32_t i = 0; i < count && modes.size() < 1001; ++i) {
    D3DDISPLAYMODE m{};
    if (d3d->EnumAdapterModes(0, i, &m) < 0) continue;
    bool seen = false;
    for (const D3DDISPLAYMODE& k : modes)
      seen = seen || (k.Width == m.Width && k.Height == m.Height && k.Format == m.Format);
    if (!seen) modes.push_back(m);
  }
  for (const D3DDISPLAYMODE& m : modes)
    lines.push_back(PadRight(12, ' ', std::to_string(m.Width) + "x" + std::to_string(m.Height)) +
                    FormatName(m.Format));

  lines.push_back("");
  lines.push_back("####  D3D Caps:");
  D3DCAPS8 caps{};
  d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps);
  uint32_t words[53];
  static_assert(sizeof words == sizeof caps, "the caps record is 53 words");
  std::memcpy(words, &caps, sizeof words);
  std::string line;
  for (int i = 0; i < 53; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%08X", words[i]);
    line += buf;
    if ((i + 1) % 10 == 0 || i == 52) {
      lines.push_back(line);
      line.clear();
    } else {
      line += "  ";
    }
  }

  lines.push_back("");
  lines.push_back("####  Display formats:");
  lines.push_back("Adapter     = D3DADAPTER_DEFAULT");
  lines.push_back("Device type = D3DDEVTYPE_HAL");
  lines.push_back(PadRight(16, ' ', "  Display") + PadRight(16, ' ', "BackBuffer") +
                  PadRight(10, ' ', "Windowed") + PadRight(10, ' ', "Result"));
  const D3DFORMAT candidates[] = {D3DFMT_X4R4G4B4, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_X8R8G8B8};
  std::vector<D3DFORMAT> usable;
  for (D3DFORMAT d : candidates) {
    bool any = false;
    for (D3DFORMAT b : candidates) {
      for (int windowed = 0; windowed <= 1; ++windowed) {
        if (d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, d, b, windowed) < 0) continue;
        any = true;
        lines.push_back(PadRight(16, ' ', "  " + FormatName(d)) + PadRight(16, ' ', FormatName(b)) +
                        PadRight(10, ' ', windowed ? "  Win" : "  fs") + PadRight(10, ' ', "  Ok"));
      }
    }
    if (any) usable.push_back(d);
  }

  lines.push_back("");
  lines.push_back("####  Back buffer formats:");
  for (D3DFORMAT d : usable) {
    lines.push_back("  Back: " + FormatName(d));
    lines.push_back("    Render target formats:");
    for (int32_t f : SurveyFormats)
      if (d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, d, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE,
                                 static_cast<D3DFORMAT>(f)) >= 0)
        lines.push_back("      " + FormatName(f));
    lines.push_back("    Texture formats:");
    for (int32_t f : SurveyFormats)
      if (d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, d, 0, D3DRTYPE_TEXTURE,
                                 static_cast<D3DFORMAT>(f)) >= 0)
        lines.push_back("      " + FormatName(f));
  }

  lines.push_back("");
  lines.push_back("//------------- END Adapter information -----------//");
  lines.push_back("");

  std::ofstream out(ResolvePath(fileName), std::ios::binary | std::ios::app);
  for (const std::string& l : lines) out << l << "\r\n";
  out.flush();
  if (!out) throw TFileError{"Cannot write the adapter survey to \"" + fileName + "\""};
}
