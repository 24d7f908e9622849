// uTex: pictures turned into textures, and TTexArr, the central texture
// table: 2048 numbered slots filled by screen group, through which every
// sprite names its picture. Group 0 loads nothing, 1 (splash and About)
// nothing either, 2 the menu screens, 3 the game and help screens.
// Depends on: uTGA, uDebug, uBasic, uT, uUtil (PresentationRandom), config/uOptions,
// config/uCaps, core/uFrame (TextureFormat, SquareTexturesOnly).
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

// The one-time conversion of the pictures shipped as JPEG (the menu
// background with its mask, the publisher logos) into TGA files beside
// them, in the folder textures; the sources go once converted. The table
// runs it at its creation; an installation runs it before it is packed,
// so an installed game never writes into its data.
void ConvertShippedPictures(const std::string& textures);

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
