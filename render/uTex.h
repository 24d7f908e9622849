// uTex: pictures turned into textures, and TTexArr, the central texture
// table: 2048 numbered slots filled by screen group, through which every
// sprite names its picture. Group 0 loads nothing, 1 (splash and About)
// nothing either, 2 the menu screens, 3 the game and help screens.
// Depends on: uTGA, uDebug, uBasic, uT, uUtil (PresentationRandom), config/uOptions,
// config/uCaps, core/D3DApp (TextureFormat, SquareTexturesOnly).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/uBasic.h"
#include "platform/Graphics.h"

// Amplitude of the noise added to pictures reduced to 16 bits per pixel.
extern int32_t NoiseAmount;
// a when the settings' Format has 16 bits per pixel, 0 when 32, else
// unchanged.
void SetNoiseForDepth(int32_t a);

// Reads a 32-bit TGA (the path itself when such a file exists, else
// ProgramDir + path) top row first, in TextureFormat: returned as is for the
// 32-bit formats, else noised with NoiseAmount and reformatted. A damaged or
// missing file is refused with TFileError.
std::vector<uint8_t> ReadTGA32(const std::string& path, int32_t& width, int32_t& height);

// Offsets red, green and blue of each pixel, in this order, by
// PresentationRandom(2 x amount) - amount, clamped to 0..255; three draws
// per pixel even when amount is 0. Never touches the rules' generator.
void AddNoise(uint32_t* pixels, int64_t count, int32_t amount);

// 32-bit ARGB pixels to a 16-bit format; an unknown format is reported and
// out stays as it was.
void ReFormat32BitImage(const uint32_t* pixels, void* out, int64_t count, D3DFORMAT format);

// One slot: the picture's size, its texture's size (powers of two; square
// where the device requires it) and the texture, which holds the picture in
// its top-left corner.
struct TTexRec {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t TexWidth = 0;
  int32_t TexHeight = 0;
  IDirect3DTexture8* Texture = nullptr;
};

// Creates the texture and copies the picture (in TextureFormat) into it.
void MakeTexture(const uint8_t* pixels, int32_t width, int32_t height, TTexRec& rec);
// ReadTGA32, release what rec held, MakeTexture.
void LoadTextureFile(TTexRec& rec, const std::string& path);

constexpr int32_t TexSlotCount = 2048;

class TTexArr : public TBasic {
 public:
  uint8_t Group = 0;
  TTexRec Tex[TexSlotCount];

  // Makes itself the table of TexArr and converts the shipped JPEG
  // pictures on a fresh installation's first start.
  explicit TTexArr(uint8_t group = 0);
  ~TTexArr() override;

  // Lower-cases path; anything but ".tga" is reported and leaves the slot.
  void CreateTex(int32_t slot, const std::string& path);
  // Empties every slot, then loads those of Group; returns 0. Loading
  // group 3 also takes the aliases.
  int32_t RestoreDeviceObjects() override;
  void InvalidateDeviceObjects() override;
  std::string ClassName() const override;
};

extern TTexArr* TexArr;

// The texture of slot, or none (no table, empty or unknown slot).
IDirect3DTexture8* SlotTexture(int32_t slot);

// Aliases taken from the table right after group 3 has been loaded, each
// holding a reference of its own (ReleaseTextureAliases at program end).
extern IDirect3DTexture8* DiamondFrames[36];
extern IDirect3DTexture8* ExplosionFrames[36];
extern IDirect3DTexture8* TerminalFrames[13];
extern IDirect3DTexture8* JawzFrames[32];
extern IDirect3DTexture8* LookieFrames[32];
extern IDirect3DTexture8 *TexCloudFirst, *TexBomb, *TexRemoteBomb, *TexTimeBombFirst,
    *TexNibbitStill, *TexDiamondLast, *TexJawzLast, *TexLookieLast, *TexExitClosed, *TexExitOpen,
    *TexExploMiddle, *TexGravPipe1, *TexGravPipe2, *TexGravPipe4, *TexPipe1, *TexPipe2, *TexPipe4,
    *TexHardBlock, *TexSoftBlock, *TexDrop;
void ReleaseTextureAliases();

// One row of the texture table: slot (the first of a frame range), the path
// (a printf pattern for frame numbers when First <= Last) and the frames.
struct TTexTableRow {
  int32_t Slot;
  const char* Path;
  int32_t First = 0;
  int32_t Last = -1;
  int32_t Noise = 8;  // NoiseAmount while this row loads
};
// The rows of a group in loading order (empty for groups 0 and 1).
std::vector<TTexTableRow> TextureTable(uint8_t group);

// Texture slots of the map view's static cells and of Nibbit (group 3).
constexpr int32_t SlotBombCell = 1;
constexpr int32_t SlotRemoteBombCell = 5;
constexpr int32_t SlotMineCell = 10;
constexpr int32_t SlotBlood = 29;
constexpr int32_t SlotDiamondFirst = 30;   // 15 frames
constexpr int32_t SlotJawzCell = 64;
constexpr int32_t SlotLookieCell = 74;
constexpr int32_t SlotExitClosed = 80;
constexpr int32_t SlotExitOpen = 81;
constexpr int32_t SlotCellExplosion = 97;
constexpr int32_t SlotGravPipe1 = 120;
constexpr int32_t SlotGravPipe2 = 121;
constexpr int32_t SlotGravPipe4 = 122;
constexpr int32_t SlotPipe1 = 130;
constexpr int32_t SlotPipe2 = 131;
constexpr int32_t SlotPipe4 = 132;
constexpr int32_t SlotIceWallFirst = 140;  // 9 frames, one per Ice Wall code
constexpr int32_t SlotSnowflakeFirst = 160;  // 3
constexpr int32_t SlotQuestionFirst = 170;   // 15
constexpr int32_t SlotDropletCell = 200;
constexpr int32_t SlotTerminalFirst = 210;   // 13
constexpr int32_t SlotCloudFirst = 260;      // 17
constexpr int32_t SlotNibbit = 600;          // standing still
constexpr int32_t SlotNibbitPush = 610;      // 3 frames
constexpr int32_t SlotNibbitBlink = 620;     // 3
constexpr int32_t SlotNibbitEat = 640;       // 2 frames, halves
constexpr int32_t SlotNibbitCrawl = 740;     // 740..748, halves
constexpr int32_t SlotNibbitMine = 750;      // 2
constexpr int32_t SlotNibbitYawn = 900;      // 900..917: yawning to asleep
constexpr int32_t SlotNibbitExit = 950;      // 951..956: into the Exit
constexpr int32_t SlotNibbitHurt = 970;      // 970..972, also landing and falling
constexpr int32_t SlotNibbitMouth = 979;     // 980..983: mouth sizes 1..4
