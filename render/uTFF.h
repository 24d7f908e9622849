// uTFF: the texture font index file (".itf"), 3344 bytes, little-endian:
// a length-prefixed character list (at most 128 usable), the line height,
// 12 unused bytes and 128 glyph records of six signed 32-bit values (x, y,
// w, h, y offset, transposed). Reading checks every field against the
// limits and, once the picture is known, every glyph against the picture,
// so that no label ever samples outside it. Depends on nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t ITFFileSize = 3344;
constexpr int32_t ITFMaxChars = 128;

struct TITFGlyph {
  int32_t X = 0, Y = 0, W = 0, H = 0;  // pixels of the font picture
  int32_t YOffset = 0;                 // from the top of the line down to the glyph
  int32_t Transposed = 0;              // stored with x and y axes exchanged
};

struct TITFFile {
  std::string Chars;  // the font's characters in glyph order
  int32_t LineHeight = 0;
  TITFGlyph Glyphs[ITFMaxChars];
};

// Decodes and checks the index bytes; false with the reason in error.
bool DecodeITF(const uint8_t* data, size_t size, TITFFile& file, std::string& error);

// Checks the glyphs of the file's characters against a picture of
// picWidth x picHeight pixels; false with the reason in error.
bool CheckITFGlyphs(const TITFFile& file, int32_t picWidth, int32_t picHeight, std::string& error);
