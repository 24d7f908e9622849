// GlyphRaster: turns a FontRecipe into finished glyph pictures with FreeType.
// Each glyph is drawn in layers, bottom to top: shadow, glow, outline, fill;
// the result is one straight-alpha BGRA cell per character, as wide as its
// advance plus the recipe's pad on each side (wider only where ink reaches
// further) and as high as its ink, placed on the line by YOffset.
//
// Deterministic: the same recipe and face file give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FontRecipe.h"

namespace fontgen {

struct GlyphImage {
  char Ch = ' ';
  int W = 0, H = 0;           // cell size; W is also the advance
  int YOffset = 0;            // from the top of the line box to the cell
  std::vector<uint8_t> Bgra;  // W x H pixels, top row first, B G R A
};

struct RasterFont {
  std::string Name;
  int LineHeight = 0;
  int Baseline = 0;                // from the top of the line box
  uint32_t EdgeColor = 0;          // RGB given to fully transparent texels
  std::vector<GlyphImage> Glyphs;  // in the order of FontRecipe::Chars
};

// Rasterises every character of recipe from the face file at facePath. On a
// failure (unreadable face, a character the face lacks, ink leaving the line
// box) returns false with a message naming the font.
bool RasterizeFont(const FontRecipe& recipe, const std::string& facePath, RasterFont& out,
                   std::string& error);

}  // namespace fontgen
