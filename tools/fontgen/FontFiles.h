// FontFiles: lays the glyph cells out in one square power-of-two picture and
// writes the game's two files per font: "<Name>.itf" (3344 bytes: character
// list, line height, 128 glyph records) and "<Name>.tga" (32-bit, bottom-up,
// uncompressed, with the Truevision footer). Files are written beside their
// final name and renamed, so a failed run leaves the old files whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GlyphRaster.h"

namespace fontgen {

constexpr int ItfFileSize = 3344;
constexpr int ItfLineHeightOffset = 256;
constexpr int ItfRecordsOffset = 272;
constexpr int ItfRecordSize = 24;

// Where one glyph lies in the picture.
struct GlyphPlace {
  int X = 0, Y = 0;
};

// The finished font: picture (top row first, BGRA) and glyph places.
struct FontPicture {
  int Side = 0;
  std::vector<uint8_t> Bgra;
  std::vector<GlyphPlace> Places;  // one per RasterFont::Glyphs entry
};

// Packs the cells in rows, tallest first, with a transparent gutter so that
// filtered drawing never picks up a neighbour. The smallest square side from
// 32 to 2048 that holds them all is taken; false when none does.
bool PackFont(const RasterFont& font, FontPicture& out, std::string& error);

// The 3344 bytes of the ".itf" index.
std::vector<uint8_t> BuildItf(const std::string& chars, const RasterFont& font,
                              const FontPicture& pic);

// The bytes of the TGA file of a top-row-first BGRA picture.
std::vector<uint8_t> BuildTga(int width, int height, const std::vector<uint8_t>& bgra);

// Writes bytes to path through a temporary file and a rename.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error);

}  // namespace fontgen
