// uTGA: the subset of the Truevision TGA format the game reads and writes
// (uncompressed true colour, bytes B, G, R, A, rows bottom first, 26-byte
// footer), the one-time JPEG to TGA conversion and the combining of a
// picture with an alpha mask.
//
// Every reader checks what it reads: image type, bits per pixel, width and
// height (1 to 4096) against the bytes present. A damaged or missing file
// is refused with TFileError, whose text names the file; the game's own
// pictures must be whole, so the program body shows the text and ends.
// Depends on: uT (TFileError, ShowMessageBox), platform/Files, libjpeg.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t TGAHeaderSize = 18;
constexpr int32_t TGAFooterSize = 26;
constexpr int32_t TGAMaxSide = 4096;

struct TTGAHeader {
  uint8_t IDLength = 0;
  uint8_t ColorMapType = 0;
  uint8_t ImageType = 2;  // uncompressed true colour
  uint8_t ColorMapInfo[5] = {};
  uint16_t XOrigin = 0;
  uint16_t YOrigin = 0;
  uint16_t Width = 0;
  uint16_t Height = 0;
  uint8_t Bits = 32;
  uint8_t Descriptor = 0;
};

// A picture in memory: its header and Width x Height x Bits / 8 bytes, in
// the file's pixel order unless loaded flipped.
struct TTGAImage {
  TTGAHeader Header;
  std::vector<uint8_t> Pixels;
};

// Reads the 18 header bytes from memory; false when there are fewer.
bool DecodeTGAHeader(const uint8_t* data, size_t size, TTGAHeader& header);

// Why a header cannot be read as a picture of the game with dataSize bytes
// in the whole file, or "" when it can. only32 admits 32 bits per pixel
// alone; otherwise 24 is accepted too.
std::string CheckTGAHeader(const TTGAHeader& header, uint64_t dataSize, bool only32);

// Decodes a whole TGA file held in memory. With flip the file's first row
// becomes the last one in memory. On failure returns false with the reason
// in error and image untouched.
bool DecodeTGA(const uint8_t* data, size_t size, bool flip, bool only32, TTGAImage& image,
               std::string& error);

// Only the header, to learn a picture's size without loading it. The
// header must pass CheckTGAHeader against the file's size.
void ReadTGAHeader(const std::string& path, TTGAHeader& header);
// Loads 24- or 32-bit pictures; with flip the rows are reversed in memory.
void LoadTGA(const std::string& path, TTGAImage& image, bool flip);
// Writes header, pixels (with flip the memory rows last to first) and the
// footer. The header's size and bits must match the pixels.
void SaveTGA(const std::string& path, const TTGAImage& image, bool flip);
void FreeTGA(TTGAImage& image);
int64_t TGAByteSize(const TTGAImage& image);

// Decodes the JPEG to a 32-bit picture (alpha 255) and saves it bottom-up.
// A missing JPEG shows "Convert_JPEG_to_TGA error: \"<path>\" not exists"
// and is then refused like any unreadable picture.
void Convert_JPEG_to_TGA(const std::string& jpegPath, const std::string& tgaPath);

// Colour channels from the first picture, alpha bytes from the second,
// saved with the first one's header. Both must be 32-bit and of one size.
void CombineAlpha(const std::string& colorPath, const std::string& alphaPath,
                  const std::string& outPath);
