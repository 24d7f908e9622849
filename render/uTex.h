// uTex: pictures turned into textures, and TTexArr, the central texture
// table: 2048 numbered slots filled by screen group, through which every
// sprite names its picture. Group 0 loads nothing, 1 (splash and About)
// nothing either, 2 the menu screens, 3 the game and help screens.
// Depends on: uTGA, uDebug, uBasic, uT, uUtil (PresentationRandom), config/uOptions,
// config/uCaps, core/uFrame (TextureFormat, SquareTexturesOnly), core/uScreenCodes
// (the group names).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/uBasic.h"
#include "core/uScreenCodes.h"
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

// Texture slots, by the section of the table that loads them. A name with
// frames names the first; the frames follow in consecutive slots.
constexpr int32_t SlotNone = 0;  // never loaded: draws without a texture

// Buttons and the menu screens (group 2; SlotMenu1Button and the scroll
// buttons also group 3).
constexpr int32_t SlotMenu0Button = 400;
constexpr int32_t SlotMenu1Button = 401;
constexpr int32_t SlotMenu2Button = 402;
constexpr int32_t SlotMenuSky = 405;
constexpr int32_t SlotScroll = 410;  // 6: "Scroll 0-0" to "0-2", "1-0" to "1-2"
constexpr int32_t SlotTextInputCursor = 420;
constexpr int32_t SlotPimpa = 421;

// The game and Help screens (group 3).
constexpr int32_t SlotGameButton = 403;
constexpr int32_t SlotHelpScroller = 422;
constexpr int32_t SlotVolumes = 423;
constexpr int32_t SlotHart = 424;
constexpr int32_t SlotSkyCloud = 425;
constexpr int32_t SlotStar = 426;
constexpr int32_t SlotPanelCenter = 427;
constexpr int32_t SlotPlaneCloud = 428;
constexpr int32_t SlotSun = 430;    // 2 frames
constexpr int32_t SlotMoon = 435;   // 3 frames
constexpr int32_t SlotHeron = 440;  // 4 frames
constexpr int32_t SlotPlane = 450;  // 6 frames

// The level's cells and objects (group 3, folder "Cells").
constexpr int32_t SlotBomb = 1;
constexpr int32_t SlotRemoteBomb = 5;
constexpr int32_t SlotTimeBomb = 10;  // 16 fuse frames of the Mine
constexpr int32_t SlotExploCloud = 28;
constexpr int32_t SlotBlood = 29;
constexpr int32_t SlotDiamond = 30;  // 15 frames
constexpr int32_t SlotJawz = 60;     // 5 frames ("Enemy1")
constexpr int32_t SlotLookie = 70;   // 5 frames ("Enemy2")
constexpr int32_t SlotExitClosed = 80;
constexpr int32_t SlotExitOpen = 81;
constexpr int32_t SlotExplo = 90;  // 14 frames
constexpr int32_t SlotGravPipe1 = 120;
constexpr int32_t SlotGravPipe2 = 121;
constexpr int32_t SlotGravPipe4 = 122;
constexpr int32_t SlotPipe1 = 130;
constexpr int32_t SlotPipe2 = 131;
constexpr int32_t SlotPipe4 = 132;
constexpr int32_t SlotHardBlock = 140;  // 11 frames: the Ice Walls
constexpr int32_t SlotSoftBlock = 160;  // 3 frames: the Snowflakes
constexpr int32_t SlotQuestion = 170;   // 15 frames
constexpr int32_t SlotDrop = 200;       // 201..203: the falling trail
constexpr int32_t SlotTerminal = 210;   // 13 frames
constexpr int32_t SlotExit = 250;       // 7 frames: the Exit opening
constexpr int32_t SlotCloud = 260;      // 17 frames
constexpr int32_t SlotLightning = 280;  // 4 pictures

// Nibbit (group 3, folder "Dite").
constexpr int32_t SlotNibbitStill = 600;
constexpr int32_t SlotPushingHor = 610;  // 3 frames
constexpr int32_t SlotBlinking = 620;    // 3 frames
constexpr int32_t SlotEatingHor12 = 640;
constexpr int32_t SlotEatingHor34 = 641;
constexpr int32_t SlotTurning12 = 740;
constexpr int32_t SlotTurning3MovingHor0 = 741;
constexpr int32_t SlotMovingHor12 = 742;
constexpr int32_t SlotMovingVer01 = 743;
constexpr int32_t SlotMovingVer23 = 744;
constexpr int32_t SlotLickingVer12 = 745;
constexpr int32_t SlotLickingVer3Exiting1 = 746;
constexpr int32_t SlotLickingHor12 = 747;
constexpr int32_t SlotLickingHor34 = 748;
constexpr int32_t SlotExcrementing = 750;  // 2 frames
constexpr int32_t SlotYawning = 900;       // 18 frames
constexpr int32_t SlotExiting = 951;       // 6 frames
constexpr int32_t SlotFalling = 970;       // 3 frames
constexpr int32_t SlotTalking = 980;       // 4 frames

class TTexArr : public TBasic {
 public:
  uint8_t Group = TexGroupNone;
  TTexRec Tex[TexSlotCount];

  // Makes itself the table of TexArr and converts the shipped JPEG
  // pictures on a fresh installation's first start.
  explicit TTexArr(uint8_t group = TexGroupNone);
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
