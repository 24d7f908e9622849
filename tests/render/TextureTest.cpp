// Pictures and textures: the TGA reader refusing damaged files, texture
// sizes and formats, the texture table and the first-start conversion.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "JpegFixture.h"
#include "RenderFixture.h"
#include "core/uUtil.h"

namespace {

using namespace rendertest;

TEST(TGAReader, RefusesDamagedHeadersWithTheReason) {
  const std::vector<uint8_t> good = SolidTGA(3, 2);
  struct Case {
    const char* What;
    size_t At;
    uint8_t Value;
    const char* Reason;
  };
  const Case cases[] = {
      {"run-length image type", 2, 10, "image type 10"},
      {"colour map", 1, 1, "colour map 1"},
      {"16 bits", 16, 16, "16 bits per pixel"},
      {"zero width", 12, 0, "outside 1 to 4096"},
      {"width past 4096", 13, 0x20, "outside 1 to 4096"},
      {"height past the data", 14, 3, "cut short"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    bad[c.At] = c.Value;
    TTGAImage image;
    std::string why;
    EXPECT_FALSE(DecodeTGA(bad.data(), bad.size(), false, false, image, why)) << c.What;
    EXPECT_NE(why.find(c.Reason), std::string::npos) << c.What << ": " << why;
    EXPECT_TRUE(image.Pixels.empty()) << c.What;
  }
  TTGAImage image;
  std::string why;
  EXPECT_FALSE(DecodeTGA(good.data(), 17, false, false, image, why));
  // The texture reader takes 32 bits alone; the general loader 24 too.
  std::vector<uint8_t> bits24 = MakeTGA(
      3, 2, [](int, int) { return 0x112233u; }, 24);
  EXPECT_TRUE(DecodeTGA(bits24.data(), bits24.size(), false, false, image, why)) << why;
  EXPECT_FALSE(DecodeTGA(bits24.data(), bits24.size(), false, true, image, why));
}

TEST(TGAReader, FlipReversesRows) {
  const std::vector<uint8_t> file = MakeTGA(1, 3, [](int, int y) { return uint32_t(y); });
  TTGAImage plain, flipped;
  std::string why;
  ASSERT_TRUE(DecodeTGA(file.data(), file.size(), false, false, plain, why));
  ASSERT_TRUE(DecodeTGA(file.data(), file.size(), true, false, flipped, why));
  EXPECT_EQ(plain.Pixels[0], 2);  // the file holds the bottom row first
  EXPECT_EQ(flipped.Pixels[0], 0);
}

TEST_F(RenderTest, MissingOrDamagedPicturesEndWithTheirName) {
  int32_t w = 0, h = 0;
  // Named within the program folder or with it: the message names the
  // real path once.
  for (const std::string& path :
       {std::string("\\Textures\\Nowhere.tga"), ProgramDir + "\\Textures\\Nowhere.tga"}) {
    try {
      ReadTGA32(path, w, h);
      ADD_FAILURE() << "a missing picture was read";
    } catch (const TFileError& e) {
      EXPECT_NE(e.Message.find("\"" + ProgramDir + "/Textures/Nowhere.tga\""), std::string::npos)
          << e.Message;
    }
  }
  std::vector<uint8_t> cut = SolidTGA(8, 8);
  cut.resize(100);
  WriteFile(Dir / "Textures" / "Cut.tga", cut);
  EXPECT_THROW(Table->CreateTex(3, ProgramDir + "\\Textures\\Cut.tga"), TFileError);
  EXPECT_EQ(Table->Tex[3].Texture, nullptr);
}

TEST_F(RenderTest, TextureSizesArePowersOfTwo) {
  struct Case {
    int W, H;
    uint8_t Square;
    int TW, TH;
  };
  for (const Case& c : {Case{100, 40, 0, 128, 64}, Case{100, 40, 1, 128, 128}, Case{1, 1, 0, 1, 1},
                        Case{64, 20, 0, 64, 32}}) {
    SquareTexturesOnly = c.Square;
    PutPicture(7, "Textures\\P.tga", c.W, c.H);
    const TTexRec& r = Table->Tex[7];
    EXPECT_EQ(r.TexWidth, c.TW) << c.W << "x" << c.H;
    EXPECT_EQ(r.TexHeight, c.TH) << c.W << "x" << c.H;
    D3DSURFACE_DESC d;
    ASSERT_EQ(r.Texture->GetLevelDesc(0, &d), D3D_OK);
    EXPECT_EQ(int(d.Width), c.TW);
    EXPECT_EQ(int(d.Height), c.TH);
  }
  EXPECT_FLOAT_EQ(float(100) / 128, 0.78125f);
}

// The picture lands top row first in the texture's top-left corner.
TEST_F(RenderTest, PicturesLandTopRowFirst) {
  WriteFile(Dir / "Textures" / "Rows.tga",
            MakeTGA(3, 2, [](int x, int y) { return 0xFF000000u | uint32_t(y * 16 + x); }));
  Table->CreateTex(9, ProgramDir + "\\Textures\\Rows.tga");
  IDirect3DTexture8* t = Table->Tex[9].Texture;
  D3DLOCKED_RECT l;
  ASSERT_EQ(t->LockRect(0, &l, nullptr, D3DLOCK_READONLY), D3D_OK);
  const auto* row0 = static_cast<const uint32_t*>(l.pBits);
  const auto* row1 =
      reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(l.pBits) + l.Pitch);
  EXPECT_EQ(row0[2], 0xFF000002u);
  EXPECT_EQ(row1[0], 0xFF000010u);
  t->UnlockRect(0);
}

TEST(Reformat, SixteenBitFormats) {
  struct Case {
    D3DFORMAT Format;
    uint32_t In;
    uint16_t Out;
  };
  const Case cases[] = {
      {D3DFMT_R5G6B5, 0xFF8040C0, 0x8218},   {D3DFMT_A1R5G5B5, 0x7FFFFFFF, 0x7FFF},
      {D3DFMT_A1R5G5B5, 0x80000000, 0x8000}, {D3DFMT_X1R5G5B5, 0x80FF0000, 0xFC00},
      {D3DFMT_A4R4G4B4, 0xF0F0F0F0, 0xFFFF}, {D3DFMT_X4R4G4B4, 0x12345678, 0x1357},
  };
  for (const Case& c : cases) {
    uint16_t out = 0;
    ReFormat32BitImage(&c.In, &out, 1, c.Format);
    EXPECT_EQ(out, c.Out) << c.Format;
  }
}

TEST(Noise, ThreeDrawsAPixelInItsOrderFromThePresentationGenerator) {
  RandSeed = 7;
  PresentationSeed = 500;
  uint32_t pixels[2] = {0xFF000000, 0x80FFFFFF};
  AddNoise(pixels, 2, 0);
  EXPECT_EQ(pixels[0], 0xFF000000u);
  uint32_t expected = 500;
  for (int i = 0; i < 6; ++i) expected = expected * 134775813u + 1;
  EXPECT_EQ(PresentationSeed, expected);
  EXPECT_EQ(RandSeed, 7u) << "the rules' generator is left alone";
  // Offsets clamp at the ends and leave alpha alone.
  AddNoise(pixels, 2, 100);
  EXPECT_EQ(pixels[1] >> 24, 0x80u);
}

TEST_F(RenderTest, SixteenBitTexturesAreNoisedAndReformatted) {
  TextureFormat = D3DFMT_R5G6B5;
  NoiseAmount = 0;
  WriteFile(Dir / "Textures" / "C.tga", SolidTGA(2, 1, 0xFF8040C0));
  Table->CreateTex(2, ProgramDir + "\\Textures\\C.tga");
  D3DLOCKED_RECT l;
  ASSERT_EQ(Table->Tex[2].Texture->LockRect(0, &l, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(static_cast<const uint16_t*>(l.pBits)[1], 0x8218);
  Table->Tex[2].Texture->UnlockRect(0);
  NoiseAmount = 8;
}

TEST_F(RenderTest, WrongExtensionIsReportedLowerCased) {
  Table->CreateTex(4, ProgramDir + "\\Textures\\X.BMP");
  EXPECT_EQ(Table->Tex[4].Texture, nullptr);
  EXPECT_NE(Log().find("TTexArr.CreateTex: Invalid file extension \""), std::string::npos);
  EXPECT_NE(Log().find("\\textures\\x.bmp\""), std::string::npos);
}

// Writes an 800 x 600 JPEG whose top half is white and bottom half black.
void WriteJpeg(const fs::path& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = 800;
  c.image_height = 600;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(800 * 3);
  while (c.next_scanline < 600) {
    std::fill(row.begin(), row.end(), c.next_scanline < 300 ? 255 : 0);
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

TEST_F(RenderTest, FirstStartConvertsTheShippedJpegs) {
  fs::remove(Dir / "Textures" / "Menu0Back.tga");
  WriteJpeg(Dir / "Textures" / "Menu0Back.jpg");
  WriteFile(Dir / "Textures" / "BackMask.tga", SolidTGA(800, 600, 0x40000000));
  { TTexArr table(0); }
  TexArr = Table;
  const std::vector<uint8_t> tga = ReadFile(Dir / "Textures" / "Menu0Back.tga");
  ASSERT_EQ(tga.size(), 18u + 800 * 600 * 4 + 26);
  EXPECT_EQ(tga[18], 0);                     // first stored row: the picture's bottom, black
  EXPECT_EQ(tga[18 + 3], 0x40);              // alpha from the mask
  EXPECT_GT(tga[tga.size() - 26 - 4], 200);  // last stored row: the white top
  EXPECT_EQ(std::string(tga.end() - 18, tga.end() - 1), "TRUEVISION-XFILE.");
  EXPECT_FALSE(fs::exists(Dir / "Textures" / "Menu0Back.jpg"));
  EXPECT_FALSE(fs::exists(Dir / "Textures" / "BackMask.tga"));
}

TEST_F(RenderTest, DamagedJpegIsRefusedAndLeavesNoPicture) {
  fs::remove(Dir / "Textures" / "Menu0Back.tga");
  WriteFile(Dir / "Textures" / "Menu0Back.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3});
  EXPECT_THROW({ TTexArr table(0); }, TFileError);
  TexArr = Table;
  EXPECT_FALSE(fs::exists(Dir / "Textures" / "Menu0Back.tga"));
}

// The sources of the first start are deleted only once the picture they
// make is whole and written: a failure keeps them for the next start.
TEST_F(RenderTest, FailedFirstStartConversionKeepsItsSources) {
  const fs::path textures = Dir / "Textures";
  WriteJpeg(textures / "Good.jpg");
  const std::vector<uint8_t> jpeg = ReadFile(textures / "Good.jpg");
  const std::vector<uint8_t> cutJpeg(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2));
  std::vector<uint8_t> cutMask = SolidTGA(800, 600, 0x40000000);
  cutMask.resize(cutMask.size() / 2);
  const struct {
    const char* Name;
    std::vector<uint8_t> Jpeg, Mask;  // no mask when empty
    const char* Blamed;
  } cases[] = {
      {"a JPEG cut in half", cutJpeg, {}, "Menu0Back.jpg"},
      {"a mask cut short", jpeg, cutMask, "BackMask.tga"},
      {"a mask of another size", jpeg, SolidTGA(80, 60, 0x40000000), "BackMask.tga"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove(textures / "Menu0Back.tga");
    fs::remove(textures / "BackMask.tga");
    WriteFile(textures / "Menu0Back.jpg", c.Jpeg);
    if (!c.Mask.empty()) WriteFile(textures / "BackMask.tga", c.Mask);
    try {
      TTexArr table(0);
      ADD_FAILURE() << "the conversion should fail";
    } catch (const TFileError& e) {
      EXPECT_NE(e.Message.find(c.Blamed), std::string::npos) << e.Message;
    }
    TexArr = Table;
    EXPECT_FALSE(fs::exists(textures / "Menu0Back.tga")) << "no picture without its mask";
    EXPECT_EQ(ReadFile(textures / "Menu0Back.jpg"), c.Jpeg);
    if (!c.Mask.empty()) {
      EXPECT_EQ(ReadFile(textures / "BackMask.tga"), c.Mask);
    }
  }
}

// A small progressive JPEG whose header claims width x height pixels.
std::vector<uint8_t> ProgressiveJpegClaiming(uint16_t width, uint16_t height) {
  std::vector<uint8_t> bytes = EncodeJpeg(16, 16, true);
  for (size_t i = 0; i + 9 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC2) {  // start of a progressive frame
      bytes[i + 5] = uint8_t(height >> 8), bytes[i + 6] = uint8_t(height);
      bytes[i + 7] = uint8_t(width >> 8), bytes[i + 8] = uint8_t(width);
      break;
    }
  return bytes;
}

// Judged by the header alone: such a picture once cost gigabytes before
// it was refused.
TEST_F(RenderTest, AJpegClaimingAHugeSizeIsRefusedFromItsHeader) {
  const struct { uint16_t W, H; } cases[] = {{65000, 65000}, {4097, 16}, {16, 60000}};
  for (const auto& c : cases) {
    const std::string size = std::to_string(c.W) + " x " + std::to_string(c.H);
    SCOPED_TRACE(size);
    WriteFile(Dir / "Textures" / "Huge.jpg", ProgressiveJpegClaiming(c.W, c.H));
    TTGAImage image;
    try {
      DecodeJpegFile(ProgramDir + "\\Textures\\Huge.jpg", image);
      ADD_FAILURE() << "the picture should be refused";
    } catch (const TFileError& e) {
      EXPECT_NE(e.Message.find("has a size of " + size + " pixels, outside 1 to 4096"),
                std::string::npos)
          << e.Message;
    }
  }
}

// The real texture table of the game folder, when it has been built. The
// first-start conversion writes beside the shipped pictures, so it runs on
// a private copy of them: the game folder stays as the build left it.
TEST_F(RenderTest, GameFolderLoadsGroupsTwoAndThree) {
  const fs::path game = WD_GAME_DIR;
  if (!fs::exists(game / "Textures" / "Cells" / "Bomb1.tga")) GTEST_SKIP() << "no game folder";
  fs::remove_all(Dir / "Textures");
  fs::copy(game / "Textures", Dir / "Textures", fs::copy_options::recursive);
  delete Table;
  Table = new TTexArr(0);
  EXPECT_TRUE(fs::exists(Dir / "Textures" / "Menu0Back.tga"));
  EXPECT_FALSE(fs::exists(Dir / "Textures" / "Menu0Back.jpg"));
  for (uint8_t group : {uint8_t(2), uint8_t(3)}) {
    Table->Group = group;
    Table->InvalidateDeviceObjects();
    ASSERT_EQ(Table->RestoreDeviceObjects(), 0);
    for (const TTexTableRow& row : TextureTable(group))
      for (int f = row.First; f <= std::max(row.First, row.Last); ++f)
        EXPECT_NE(Table->Tex[row.Slot + f - row.First].Texture, nullptr) << row.Path << " " << f;
  }
  for (int slot : {0, 2, 3, 4, 6, 7, 8, 9, 26, 27})
    EXPECT_EQ(Table->Tex[slot].Texture, nullptr) << slot;
  EXPECT_EQ(TexDiamondLast, Table->Tex[44].Texture);
  EXPECT_EQ(DiamondFrames[35], Table->Tex[44].Texture);
  EXPECT_EQ(JawzFrames[16], Table->Tex[64].Texture);
  EXPECT_EQ(LookieFrames[31], Table->Tex[70].Texture);
}

}  // namespace
