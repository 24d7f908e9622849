// uTex: textures from pictures, the texture table and its aliases.
#include "render/uTex.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "config/uCaps.h"
#include "config/uOptions.h"
#include "core/uFrame.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "platform/Files.h"
#include "render/uDebug.h"
#include "render/uTGA.h"

int32_t NoiseAmount = 8;
TTexArr* TexArr = nullptr;

void SetNoiseForDepth(int32_t a) {
  const int32_t bits = FormatBits(Options.Format);
  if (bits == 16) NoiseAmount = a;
  else if (bits == 32) NoiseAmount = 0;
}

// ---------------------------------------------------------------------------
// [SECTION] Pixels

void AddNoise(uint32_t* pixels, int64_t count, int32_t amount) {
  const uint32_t span = static_cast<uint32_t>(2 * amount);
  for (int64_t i = 0; i < count; ++i) {
    uint32_t p = pixels[i];
    for (int shift : {16, 8, 0}) {  // red, green, blue
      int32_t c = static_cast<int32_t>((p >> shift) & 0xFF);
      c += static_cast<int32_t>(PresentationRandom(span)) - amount;
      c = std::clamp(c, 0, 255);
      p = (p & ~(0xFFu << shift)) | (static_cast<uint32_t>(c) << shift);
    }
    pixels[i] = p;
  }
}

void ReFormat32BitImage(const uint32_t* pixels, void* out, int64_t count, D3DFORMAT format) {
  auto* dst = static_cast<uint16_t*>(out);
  switch (format) {
    case D3DFMT_R5G6B5:
      for (int64_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        dst[i] = static_cast<uint16_t>((((p >> 16) & 0xFF) >> 3) << 11 | (((p >> 8) & 0xFF) >> 2) << 5 |
                                       ((p & 0xFF) >> 3));
      }
      return;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      for (int64_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        dst[i] = static_cast<uint16_t>((p >> 31) << 15 | (((p >> 16) & 0xFF) >> 3) << 10 |
                                       (((p >> 8) & 0xFF) >> 3) << 5 | ((p & 0xFF) >> 3));
      }
      return;
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
      for (int64_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        dst[i] = static_cast<uint16_t>((p >> 28) << 12 | (((p >> 16) & 0xFF) >> 4) << 8 |
                                       (((p >> 8) & 0xFF) >> 4) << 4 | ((p & 0xFF) >> 4));
      }
      return;
    default:
      ReportError("ReFormat32BitImage: unknown format.  Format=" + FormatName(format));
  }
}

std::vector<uint8_t> ReadTGA32(const std::string& path, int32_t& width, int32_t& height) {
  const std::string file = FileExists(path) ? path : ProgramDir + path;
  const std::vector<uint8_t> bytes = ReadWholeFile(file, "uTex.ReadTGA32");
  TTGAImage image;
  std::string why;
  if (!DecodeTGA(bytes.data(), bytes.size(), true, true, image, why))
    throw TFileError{"uTex.ReadTGA32: \"" + file + "\" " + why};
  width = image.Header.Width;
  height = image.Header.Height;
  const D3DFORMAT format = static_cast<D3DFORMAT>(TextureFormat);
  if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) return std::move(image.Pixels);
  // The bytes B, G, R, A of a pixel are its ARGB word in little-endian
  // order; copied out so the words are aligned.
  const int64_t count = int64_t{width} * height;
  std::vector<uint32_t> argb(static_cast<size_t>(count));
  std::memcpy(argb.data(), image.Pixels.data(), argb.size() * 4);
  FreeTGA(image);
  AddNoise(argb.data(), count, NoiseAmount);
  std::vector<uint8_t> out(static_cast<size_t>(count) * GraphicsFormatBytes(format));
  if (GraphicsFormatBytes(format) == 2)
    ReFormat32BitImage(argb.data(), out.data(), count, format);
  else
    ReportError("ReFormat32BitImage: unknown format.  Format=" + FormatName(format));
  return out;
}

// ---------------------------------------------------------------------------
// [SECTION] Textures

namespace {
int32_t PowerOfTwoAtLeast(int32_t n) {
  int32_t p = 1;
  while (p < n && p < (1 << 30)) p <<= 1;
  return p;
}
}  // namespace

void MakeTexture(const uint8_t* pixels, int32_t width, int32_t height, TTexRec& rec) {
  int32_t tw = PowerOfTwoAtLeast(width), th = PowerOfTwoAtLeast(height);
  if (SquareTexturesOnly) tw = th = std::max(tw, th);
  const D3DFORMAT format = static_cast<D3DFORMAT>(TextureFormat);
  IDirect3DTexture8* texture = nullptr;
  CreateTextureDirect(static_cast<uint32_t>(tw), static_cast<uint32_t>(th), 0, 0, format,
                      D3DPOOL_MANAGED, texture);
  const uint32_t bytes = GraphicsFormatBytes(format);
  if (texture && pixels && bytes) {
    D3DLOCKED_RECT locked;
    HRESULT r = texture->LockRect(0, &locked, nullptr, 0);
    if (r < 0) {
      CheckD3D(r);
    } else {
      const size_t row = size_t{static_cast<uint32_t>(width)} * bytes;
      auto* dst = static_cast<uint8_t*>(locked.pBits);
      if (static_cast<size_t>(locked.Pitch) == row) {
        std::memcpy(dst, pixels, row * static_cast<size_t>(height));
      } else {
        for (int32_t y = 0; y < height; ++y)
          std::memcpy(dst + size_t(y) * size_t(locked.Pitch), pixels + size_t(y) * row, row);
      }
      r = texture->UnlockRect(0);
      if (r < 0) CheckD3D(r);
    }
  }
  rec.Width = width;
  rec.Height = height;
  rec.TexWidth = tw;
  rec.TexHeight = th;
  rec.Texture = texture;
}

void LoadTextureFile(TTexRec& rec, const std::string& path) {
  int32_t w = 0, h = 0;
  std::vector<uint8_t> pixels = ReadTGA32(path, w, h);
  ReleaseInterface(rec.Texture);
  MakeTexture(pixels.data(), w, h, rec);
}

IDirect3DTexture8* SlotTexture(int32_t slot) {
  if (!TexArr || slot < 0 || slot >= TexSlotCount) return nullptr;
  return TexArr->Tex[slot].Texture;
}

// ---------------------------------------------------------------------------
// [SECTION] The texture table

namespace {

// The six scroll buttons of both groups.
const TTexTableRow ScrollRows[] = {
    {410, "\\Textures\\Buttons\\Scroll 0-0.tga"}, {411, "\\Textures\\Buttons\\Scroll 0-1.tga"},
    {412, "\\Textures\\Buttons\\Scroll 0-2.tga"}, {413, "\\Textures\\Buttons\\Scroll 1-0.tga"},
    {414, "\\Textures\\Buttons\\Scroll 1-1.tga"}, {415, "\\Textures\\Buttons\\Scroll 1-2.tga"},
};

const TTexTableRow Group2Head[] = {
    {400, "\\Textures\\Buttons\\Menu0_Button.tga"},
    {401, "\\Textures\\Buttons\\Menu1_Button.tga"},
    {402, "\\Textures\\Buttons\\Menu2_Button.tga"},
    {405, "\\Textures\\Menu\\Sky.tga", 0, -1, 6},
};
const TTexTableRow Group2Tail[] = {
    {420, "\\Textures\\Menu3\\TextInputCursor.tga"},
    {421, "\\Textures\\Menu3\\Pimpa.tga"},
};

const TTexTableRow Group3Head[] = {
    {403, "\\Textures\\Buttons\\GameButton.tga"},
    {427, "\\Textures\\Game\\Panel_Center.tga"},
    {425, "\\Textures\\Game\\SkyCloud.tga"},
    {426, "\\Textures\\Game\\Star.tga"},
    {424, "\\Textures\\Game\\Hart.tga"},
    {428, "\\Textures\\Game\\PlaneCloud.tga"},
};
const TTexTableRow Group3Tail[] = {
    {401, "\\Textures\\Buttons\\Menu1_Button.tga"},
    {435, "\\Textures\\Game\\Moon - %.2d.tga", 0, 2},
    {430, "\\Textures\\Game\\Sun - %.2d.tga", 0, 1},
    {440, "\\Textures\\Game\\Heron - %.2d.tga", 0, 3},
    {450, "\\Textures\\Game\\Plane - %.2d.tga", 0, 5},
    {423, "\\Textures\\Game\\Volumes.tga"},
    {422, "\\Textures\\Help\\Scroller.tga"},
    {1, "\\Textures\\Cells\\Bomb1.tga"},
    {5, "\\Textures\\Cells\\Bomb2.tga"},
    {10, "\\Textures\\Cells\\TimeBomb_%.2d.tga", 1, 16},
    {80, "\\Textures\\Cells\\Exit - 00.tga"},
    {81, "\\Textures\\Cells\\Exit - 06.tga"},
    {120, "\\Textures\\Cells\\GravPipe1.tga"},
    {121, "\\Textures\\Cells\\GravPipe2.tga"},
    {122, "\\Textures\\Cells\\GravPipe4.tga"},
    {130, "\\Textures\\Cells\\Pipe1.tga"},
    {131, "\\Textures\\Cells\\Pipe2.tga"},
    {132, "\\Textures\\Cells\\Pipe4.tga"},
    {28, "\\Textures\\Cells\\ExploCloud.tga"},
    {29, "\\Textures\\Cells\\Blood.tga"},
    {160, "\\Textures\\Cells\\SoftBlock - %.2d.tga", 0, 2},
    {140, "\\Textures\\Cells\\HardBlock - %.2d.tga", 0, 10},
    {60, "\\Textures\\Cells\\Enemy1 - %.2d.tga", 0, 4},
    {70, "\\Textures\\Cells\\Enemy2 - %.2d.tga", 0, 4},
    {90, "\\Textures\\Cells\\Explo - %.2d.tga", 0, 13},
    {210, "\\Textures\\Cells\\Terminal - %.2d.tga", 0, 12},
    {250, "\\Textures\\Cells\\Exit - %.2d.tga", 0, 6},
    {260, "\\Textures\\Cells\\NewCloud_%.2d copy.tga", 1, 17},
    {30, "\\Textures\\Cells\\Diam - %.2d copy.tga", 1, 15},
    {280, "\\Textures\\Cells\\Lightning - %.2d.tga", 0, 3},
    {170, "\\Textures\\Cells\\Question - %.2d.tga", 1, 15},
    {200, "\\Textures\\Cells\\Drop.tga"},
    {201, "\\Textures\\Cells\\Drop@12.tga"},
    {202, "\\Textures\\Cells\\Drop@34.tga"},
    {203, "\\Textures\\Cells\\Drop@56.tga"},
    {640, "\\Textures\\Dite\\EatingHor@12.tga"},
    {641, "\\Textures\\Dite\\EatingHor@34.tga"},
    {740, "\\Textures\\Dite\\Turning@12.tga"},
    {741, "\\Textures\\Dite\\Turning@3_MovingHor@0.tga"},
    {742, "\\Textures\\Dite\\MovingHor@12.tga"},
    {743, "\\Textures\\Dite\\MovingVer@01.tga"},
    {744, "\\Textures\\Dite\\MovingVer@23.tga"},
    {747, "\\Textures\\Dite\\LickingHor@12.tga"},
    {748, "\\Textures\\Dite\\LickingHor@34.tga"},
    {745, "\\Textures\\Dite\\LickingVer@12.tga"},
    {746, "\\Textures\\Dite\\LickingVer@3_Exiting@1.tga"},
    {600, "\\Textures\\Dite\\Stability - 000.tga"},
    {610, "\\Textures\\Dite\\PushingHor - %.3d.tga", 1, 3},
    {620, "\\Textures\\Dite\\Blinking - %.3d.tga", 1, 3},
    {750, "\\Textures\\Dite\\Excrementing - %.3d.tga", 0, 1},
    {900, "\\Textures\\Dite\\Yawning - %.3d.tga", 1, 18},
    {951, "\\Textures\\Dite\\Exiting - %.2d.tga", 2, 7},
    {970, "\\Textures\\Dite\\Falling - %.3d.tga", 1, 3},
    {980, "\\Textures\\Dite\\Talking - %.3d.tga", 1, 4},
};

template <size_t N>
void Append(std::vector<TTexTableRow>& rows, const TTexTableRow (&part)[N]) {
  rows.insert(rows.end(), part, part + N);
}

// Jawz and Lookie: frames 0 to 4 and back, in 32 animation steps.
constexpr int32_t EnemyCycle[32] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4,
                                    4, 4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1, 0, 0, 0};

}  // namespace

std::vector<TTexTableRow> TextureTable(uint8_t group) {
  std::vector<TTexTableRow> rows;
  if (group == 2) {
    Append(rows, Group2Head);
    Append(rows, ScrollRows);
    Append(rows, Group2Tail);
  } else if (group == 3) {
    Append(rows, Group3Head);
    Append(rows, ScrollRows);
    Append(rows, Group3Tail);
  }
  return rows;
}

IDirect3DTexture8* DiamondFrames[36] = {};
IDirect3DTexture8* ExplosionFrames[36] = {};
IDirect3DTexture8* TerminalFrames[13] = {};
IDirect3DTexture8* JawzFrames[32] = {};
IDirect3DTexture8* LookieFrames[32] = {};
IDirect3DTexture8 *TexCloudFirst = nullptr, *TexBomb = nullptr, *TexRemoteBomb = nullptr,
                  *TexTimeBombFirst = nullptr, *TexNibbitStill = nullptr, *TexDiamondLast = nullptr,
                  *TexJawzLast = nullptr, *TexLookieLast = nullptr, *TexExitClosed = nullptr,
                  *TexExitOpen = nullptr, *TexExploMiddle = nullptr, *TexGravPipe1 = nullptr,
                  *TexGravPipe2 = nullptr, *TexGravPipe4 = nullptr, *TexPipe1 = nullptr,
                  *TexPipe2 = nullptr, *TexPipe4 = nullptr, *TexHardBlock = nullptr,
                  *TexSoftBlock = nullptr, *TexDrop = nullptr;

namespace {

// Every single alias with its slot.
struct TAliasRow {
  IDirect3DTexture8** Alias;
  int32_t Slot;
};
const TAliasRow SingleAliases[] = {
    {&TexCloudFirst, 260}, {&TexBomb, 1},         {&TexRemoteBomb, 5},  {&TexTimeBombFirst, 10},
    {&TexNibbitStill, 600}, {&TexDiamondLast, 44}, {&TexJawzLast, 64},   {&TexLookieLast, 74},
    {&TexExitClosed, 80},  {&TexExitOpen, 81},    {&TexExploMiddle, 97}, {&TexGravPipe1, 120},
    {&TexGravPipe2, 121},  {&TexGravPipe4, 122},  {&TexPipe1, 130},     {&TexPipe2, 131},
    {&TexPipe4, 132},      {&TexHardBlock, 140},  {&TexSoftBlock, 160}, {&TexDrop, 200},
};
static_assert(std::size(SingleAliases) == 20);

void TakeAlias(IDirect3DTexture8*& alias, int32_t slot) {
  IDirect3DTexture8* t = SlotTexture(slot);
  if (t) t->AddRef();
  ReleaseInterface(alias);
  alias = t;
}

void TakeAliases() {
  for (int i = 0; i < 36; ++i) TakeAlias(DiamondFrames[i], 30 + i * 15 / 36);
  for (int i = 0; i < 36; ++i) TakeAlias(ExplosionFrames[i], 90 + i * 14 / 36);
  for (int i = 0; i < 13; ++i) TakeAlias(TerminalFrames[i], 210 + i);
  for (int i = 0; i < 32; ++i) TakeAlias(JawzFrames[i], 60 + EnemyCycle[i]);
  for (int i = 0; i < 32; ++i) TakeAlias(LookieFrames[i], 70 + EnemyCycle[i]);
  for (const TAliasRow& row : SingleAliases) TakeAlias(*row.Alias, row.Slot);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void DeleteSource(const std::string& path) {
  if (!IsDeveloperMachine()) std::remove(ResolvePath(path).c_str());
}

}  // namespace

void ReleaseTextureAliases() {
  for (auto* arr : {DiamondFrames, ExplosionFrames})
    for (int i = 0; i < 36; ++i) ReleaseInterface(arr[i]);
  for (auto& t : TerminalFrames) ReleaseInterface(t);
  for (auto& t : JawzFrames) ReleaseInterface(t);
  for (auto& t : LookieFrames) ReleaseInterface(t);
  for (const TAliasRow& row : SingleAliases) ReleaseInterface(*row.Alias);
}

TTexArr::TTexArr(uint8_t group) {
  Group = group;
  TexArr = this;
  SetNoiseForDepth(8);
  ConvertShippedPictures(ProgramDir + "\\Textures");
}

void ConvertShippedPictures(const std::string& textures) {
  if (!FileExists(textures + "\\Menu0Back.tga")) {
    Convert_JPEG_to_TGA(textures + "\\Menu0Back.jpg", textures + "\\Menu0Back.tga");
    DeleteSource(textures + "\\Menu0Back.jpg");
    if (FileExists(textures + "\\BackMask.tga")) {
      CombineAlpha(textures + "\\Menu0Back.tga", textures + "\\BackMask.tga",
                   textures + "\\Menu0Back.tga");
      DeleteSource(textures + "\\BackMask.tga");
    }
  }
  if (!FileExists(textures + "\\Tarvik\\Publisher1_logo.tga")) {
    Convert_JPEG_to_TGA(textures + "\\Tarvik\\Publisher1_logo.jpg",
                        textures + "\\Tarvik\\Publisher1_logo.tga");
    DeleteSource(textures + "\\Tarvik\\Publisher1_logo.jpg");
  }
  if (!FileExists(textures + "\\Tarvik\\Publisher2_logo.tga") &&
      FileExists(textures + "\\Tarvik\\Publisher2_logo.jpg")) {
    Convert_JPEG_to_TGA(textures + "\\Tarvik\\Publisher2_logo.jpg",
                        textures + "\\Tarvik\\Publisher2_logo.tga");
    DeleteSource(textures + "\\Tarvik\\Publisher2_logo.jpg");
  }
}

TTexArr::~TTexArr() {
  InvalidateDeviceObjects();
  if (TexArr == this) TexArr = nullptr;
}

void TTexArr::CreateTex(int32_t slot, const std::string& path) {
  const std::string lower = Lower(path);
  if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".tga") != 0) {
    ReportError("TTexArr.CreateTex: Invalid file extension \"" + lower + "\"");
    return;
  }
  if (slot < 0 || slot >= TexSlotCount) {
    ReportError("TTexArr.CreateTex: Invalid slot " + std::to_string(slot));
    return;
  }
  LoadTextureFile(Tex[slot], lower);
}

int32_t TTexArr::RestoreDeviceObjects() {
  InvalidateDeviceObjects();
  for (TTexRec& rec : Tex) rec = TTexRec{};
  char path[256];
  for (const TTexTableRow& row : TextureTable(Group)) {
    if (row.Noise != 8) SetNoiseForDepth(row.Noise);
    if (row.First > row.Last) {
      CreateTex(row.Slot, ProgramDir + row.Path);
    } else {
      for (int32_t frame = row.First; frame <= row.Last; ++frame) {
        std::snprintf(path, sizeof path, row.Path, frame);
        CreateTex(row.Slot + frame - row.First, ProgramDir + path);
      }
    }
    if (row.Noise != 8) SetNoiseForDepth(8);
  }
  if (Group == 3) TakeAliases();
  return 0;
}

void TTexArr::InvalidateDeviceObjects() {
  for (TTexRec& rec : Tex) ReleaseInterface(rec.Texture);
}

std::string TTexArr::ClassName() const { return "TTexArr"; }
