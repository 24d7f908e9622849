// uTex: textures from pictures, the texture table and its aliases.
#include "render/uTex.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <span>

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
  if (bits == 16)
    NoiseAmount = a;
  else if (bits == 32)
    NoiseAmount = 0;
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
        dst[i] = static_cast<uint16_t>((((p >> 16) & 0xFF) >> 3) << 11 |
                                       (((p >> 8) & 0xFF) >> 2) << 5 | ((p & 0xFF) >> 3));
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
    default: ReportError("ReFormat32BitImage: unknown format.  Format=" + FormatName(format));
  }
}

std::vector<uint8_t> ReadTGA32(const std::string& path, int32_t& width, int32_t& height) {
  // "\Textures\..." lies in the program folder; a path that names its folder
  // already is taken as it is, found or not.
  const std::string file = path.starts_with("\\") ? ProgramDir + path : path;
  const std::vector<uint8_t> bytes = ReadWholeFile(file, "uTex.ReadTGA32");
  TTGAImage image;
  std::string why;
  if (!DecodeTGA(bytes.data(), bytes.size(), true, true, image, why))
    throw TFileError{"uTex.ReadTGA32: \"" + ShownPath(file) + "\" " + why};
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
constexpr TTexTableRow ScrollRows[] = {
    {SlotScroll, "\\Textures\\Buttons\\Scroll 0-0.tga"},
    {SlotScroll + 1, "\\Textures\\Buttons\\Scroll 0-1.tga"},
    {SlotScroll + 2, "\\Textures\\Buttons\\Scroll 0-2.tga"},
    {SlotScroll + 3, "\\Textures\\Buttons\\Scroll 1-0.tga"},
    {SlotScroll + 4, "\\Textures\\Buttons\\Scroll 1-1.tga"},
    {SlotScroll + 5, "\\Textures\\Buttons\\Scroll 1-2.tga"},
};

constexpr TTexTableRow Group2Head[] = {
    {SlotMenu0Button, "\\Textures\\Buttons\\Menu0_Button.tga"},
    {SlotMenu1Button, "\\Textures\\Buttons\\Menu1_Button.tga"},
    {SlotMenu2Button, "\\Textures\\Buttons\\Menu2_Button.tga"},
    {SlotMenuSky, "\\Textures\\Menu\\Sky.tga", 0, -1, 6},
};
constexpr TTexTableRow Group2Tail[] = {
    {SlotTextInputCursor, "\\Textures\\Menu3\\TextInputCursor.tga"},
    {SlotPimpa, "\\Textures\\Menu3\\Pimpa.tga"},
};

constexpr TTexTableRow Group3Head[] = {
    {SlotGameButton, "\\Textures\\Buttons\\GameButton.tga"},
    {SlotPanelCenter, "\\Textures\\Game\\Panel_Center.tga"},
    {SlotSkyCloud, "\\Textures\\Game\\SkyCloud.tga"},
    {SlotStar, "\\Textures\\Game\\Star.tga"},
    {SlotHart, "\\Textures\\Game\\Hart.tga"},
    {SlotPlaneCloud, "\\Textures\\Game\\PlaneCloud.tga"},
};
constexpr TTexTableRow Group3Tail[] = {
    {SlotMenu1Button, "\\Textures\\Buttons\\Menu1_Button.tga"},
    {SlotMoon, "\\Textures\\Game\\Moon - %.2d.tga", 0, 2},
    {SlotSun, "\\Textures\\Game\\Sun - %.2d.tga", 0, 1},
    {SlotHeron, "\\Textures\\Game\\Heron - %.2d.tga", 0, 3},
    {SlotPlane, "\\Textures\\Game\\Plane - %.2d.tga", 0, 5},
    {SlotVolumes, "\\Textures\\Game\\Volumes.tga"},
    {SlotHelpScroller, "\\Textures\\Help\\Scroller.tga"},
    {SlotBomb, "\\Textures\\Cells\\Bomb1.tga"},
    {SlotRemoteBomb, "\\Textures\\Cells\\Bomb2.tga"},
    {SlotTimeBomb, "\\Textures\\Cells\\TimeBomb_%.2d.tga", 1, 16},
    {SlotExitClosed, "\\Textures\\Cells\\Exit - 00.tga"},
    {SlotExitOpen, "\\Textures\\Cells\\Exit - 06.tga"},
    {SlotGravPipe1, "\\Textures\\Cells\\GravPipe1.tga"},
    {SlotGravPipe2, "\\Textures\\Cells\\GravPipe2.tga"},
    {SlotGravPipe4, "\\Textures\\Cells\\GravPipe4.tga"},
    {SlotPipe1, "\\Textures\\Cells\\Pipe1.tga"},
    {SlotPipe2, "\\Textures\\Cells\\Pipe2.tga"},
    {SlotPipe4, "\\Textures\\Cells\\Pipe4.tga"},
    {SlotExploCloud, "\\Textures\\Cells\\ExploCloud.tga"},
    {SlotBlood, "\\Textures\\Cells\\Blood.tga"},
    {SlotSoftBlock, "\\Textures\\Cells\\SoftBlock - %.2d.tga", 0, 2},
    {SlotHardBlock, "\\Textures\\Cells\\HardBlock - %.2d.tga", 0, 10},
    {SlotJawz, "\\Textures\\Cells\\Enemy1 - %.2d.tga", 0, 4},
    {SlotLookie, "\\Textures\\Cells\\Enemy2 - %.2d.tga", 0, 4},
    {SlotExplo, "\\Textures\\Cells\\Explo - %.2d.tga", 0, 13},
    {SlotTerminal, "\\Textures\\Cells\\Terminal - %.2d.tga", 0, 12},
    {SlotExit, "\\Textures\\Cells\\Exit - %.2d.tga", 0, 6},
    {SlotCloud, "\\Textures\\Cells\\NewCloud_%.2d copy.tga", 1, 17},
    {SlotDiamond, "\\Textures\\Cells\\Diam - %.2d copy.tga", 1, 15},
    {SlotLightning, "\\Textures\\Cells\\Lightning - %.2d.tga", 0, 3},
    {SlotQuestion, "\\Textures\\Cells\\Question - %.2d.tga", 1, 15},
    {SlotDrop, "\\Textures\\Cells\\Drop.tga"},
    {SlotDrop + 1, "\\Textures\\Cells\\Drop@12.tga"},
    {SlotDrop + 2, "\\Textures\\Cells\\Drop@34.tga"},
    {SlotDrop + 3, "\\Textures\\Cells\\Drop@56.tga"},
    {SlotEatingHor12, "\\Textures\\Dite\\EatingHor@12.tga"},
    {SlotEatingHor34, "\\Textures\\Dite\\EatingHor@34.tga"},
    {SlotTurning12, "\\Textures\\Dite\\Turning@12.tga"},
    {SlotTurning3MovingHor0, "\\Textures\\Dite\\Turning@3_MovingHor@0.tga"},
    {SlotMovingHor12, "\\Textures\\Dite\\MovingHor@12.tga"},
    {SlotMovingVer01, "\\Textures\\Dite\\MovingVer@01.tga"},
    {SlotMovingVer23, "\\Textures\\Dite\\MovingVer@23.tga"},
    {SlotLickingHor12, "\\Textures\\Dite\\LickingHor@12.tga"},
    {SlotLickingHor34, "\\Textures\\Dite\\LickingHor@34.tga"},
    {SlotLickingVer12, "\\Textures\\Dite\\LickingVer@12.tga"},
    {SlotLickingVer3Exiting1, "\\Textures\\Dite\\LickingVer@3_Exiting@1.tga"},
    {SlotNibbitStill, "\\Textures\\Dite\\Stability - 000.tga"},
    {SlotPushingHor, "\\Textures\\Dite\\PushingHor - %.3d.tga", 1, 3},
    {SlotBlinking, "\\Textures\\Dite\\Blinking - %.3d.tga", 1, 3},
    {SlotExcrementing, "\\Textures\\Dite\\Excrementing - %.3d.tga", 0, 1},
    {SlotYawning, "\\Textures\\Dite\\Yawning - %.3d.tga", 1, 18},
    {SlotExiting, "\\Textures\\Dite\\Exiting - %.2d.tga", 2, 7},
    {SlotFalling, "\\Textures\\Dite\\Falling - %.3d.tga", 1, 3},
    {SlotTalking, "\\Textures\\Dite\\Talking - %.3d.tga", 1, 4},
};

// The parts of each group, in loading order.
using TTexTablePart = std::span<const TTexTableRow>;
constexpr TTexTablePart MenuGroupParts[] = {Group2Head, ScrollRows, Group2Tail};
constexpr TTexTablePart GameGroupParts[] = {Group3Head, ScrollRows, Group3Tail};

// How many rows of a group load each slot; false InRange when a row reaches
// outside the table or onto SlotNone, which stays empty.
struct TSlotUse {
  std::array<uint8_t, TexSlotCount> Rows{};
  bool InRange = true;
};
constexpr TSlotUse SlotUseOf(std::span<const TTexTablePart> parts) {
  TSlotUse use;
  for (const TTexTablePart& part : parts)
    for (const TTexTableRow& row : part) {
      const int32_t frames = row.First > row.Last ? 1 : row.Last - row.First + 1;
      if (row.Slot <= SlotNone || row.Slot + frames > TexSlotCount) {
        use.InRange = false;
        continue;
      }
      for (int32_t f = 0; f < frames; ++f) ++use.Rows[size_t(row.Slot + f)];
    }
  return use;
}
constexpr bool NoSlotTwice(const TSlotUse& use) {
  for (uint8_t n : use.Rows)
    if (n > 1) return false;
  return use.InRange;
}
constexpr TSlotUse MenuSlotUse = SlotUseOf(MenuGroupParts);
constexpr TSlotUse GameSlotUse = SlotUseOf(GameGroupParts);
static_assert(NoSlotTwice(MenuSlotUse), "a menu texture row is out of range or overlaps another");
static_assert(NoSlotTwice(GameSlotUse), "a game texture row is out of range or overlaps another");
// The frames the aliases take are all loaded with the game group.
static_assert(GameSlotUse.Rows[SlotDiamond + 14] != 0 && GameSlotUse.Rows[SlotExplo + 13] != 0 &&
                  GameSlotUse.Rows[SlotTerminal + 12] != 0 && GameSlotUse.Rows[SlotJawz + 4] != 0 &&
                  GameSlotUse.Rows[SlotLookie + 4] != 0,
              "an alias frame lies outside its row");

void Append(std::vector<TTexTableRow>& rows, std::span<const TTexTablePart> parts) {
  for (const TTexTablePart& part : parts) rows.insert(rows.end(), part.begin(), part.end());
}

// Jawz and Lookie: frames 0 to 4 and back, in 32 animation steps.
constexpr int32_t EnemyCycle[32] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4,
                                    4, 4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1, 0, 0, 0};

}  // namespace

std::vector<TTexTableRow> TextureTable(uint8_t group) {
  std::vector<TTexTableRow> rows;
  if (group == TexGroupMenus)
    Append(rows, MenuGroupParts);
  else if (group == TexGroupGame)
    Append(rows, GameGroupParts);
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
constexpr TAliasRow SingleAliases[] = {
    {&TexCloudFirst, SlotCloud},
    {&TexBomb, SlotBomb},
    {&TexRemoteBomb, SlotRemoteBomb},
    {&TexTimeBombFirst, SlotTimeBomb},
    {&TexNibbitStill, SlotNibbitStill},
    {&TexDiamondLast, SlotDiamond + 14},
    {&TexJawzLast, SlotJawz + 4},
    {&TexLookieLast, SlotLookie + 4},
    {&TexExitClosed, SlotExitClosed},
    {&TexExitOpen, SlotExitOpen},
    {&TexExploMiddle, SlotExplo + 7},
    {&TexGravPipe1, SlotGravPipe1},
    {&TexGravPipe2, SlotGravPipe2},
    {&TexGravPipe4, SlotGravPipe4},
    {&TexPipe1, SlotPipe1},
    {&TexPipe2, SlotPipe2},
    {&TexPipe4, SlotPipe4},
    {&TexHardBlock, SlotHardBlock},
    {&TexSoftBlock, SlotSoftBlock},
    {&TexDrop, SlotDrop},
};
static_assert(std::size(SingleAliases) == 20);
// Each alias names a slot the game group loads, and each alias once.
constexpr bool AliasesAreSound() {
  for (size_t i = 0; i < std::size(SingleAliases); ++i) {
    if (!GameSlotUse.Rows[size_t(SingleAliases[i].Slot)]) return false;
    for (size_t j = i + 1; j < std::size(SingleAliases); ++j)
      if (SingleAliases[i].Alias == SingleAliases[j].Alias) return false;
  }
  return true;
}
static_assert(AliasesAreSound(), "an alias names a slot the game group does not load, or twice");

void TakeAlias(IDirect3DTexture8*& alias, int32_t slot) {
  IDirect3DTexture8* t = SlotTexture(slot);
  if (t) t->AddRef();
  ReleaseInterface(alias);
  alias = t;
}

void TakeAliases() {
  for (int i = 0; i < 36; ++i) TakeAlias(DiamondFrames[i], SlotDiamond + i * 15 / 36);
  for (int i = 0; i < 36; ++i) TakeAlias(ExplosionFrames[i], SlotExplo + i * 14 / 36);
  for (int i = 0; i < 13; ++i) TakeAlias(TerminalFrames[i], SlotTerminal + i);
  for (int i = 0; i < 32; ++i) TakeAlias(JawzFrames[i], SlotJawz + EnemyCycle[i]);
  for (int i = 0; i < 32; ++i) TakeAlias(LookieFrames[i], SlotLookie + EnemyCycle[i]);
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

// The picture is made whole in memory and written once; only then are its
// sources deleted. A failure leaves them for the next start.
void ConvertShippedPictures(const std::string& textures) {
  if (!FileExists(textures + "\\Menu0Back.tga")) {
    TTGAImage back;
    DecodeJpegFile(textures + "\\Menu0Back.jpg", back);
    const bool masked = FileExists(textures + "\\BackMask.tga");
    if (masked) ApplyAlphaMask(back, textures + "\\BackMask.tga");
    SaveTGA(textures + "\\Menu0Back.tga", back, true);
    DeleteSource(textures + "\\Menu0Back.jpg");
    if (masked) DeleteSource(textures + "\\BackMask.tga");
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
  if (Group == TexGroupGame) TakeAliases();
  return 0;
}

void TTexArr::InvalidateDeviceObjects() {
  for (TTexRec& rec : Tex) ReleaseInterface(rec.Texture);
}

std::string TTexArr::ClassName() const { return "TTexArr"; }
