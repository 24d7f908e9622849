// FontSheet: PNG pictures for looking at the fonts as the game draws them.
// Text is laid out exactly as the labels do (cells side by side, advance =
// cell width + letter spacing, glyph top = line top + YOffset) from the
// packed picture, modulated by a tint as state block 17 does, over the
// backgrounds each font's data names. Not part of the game folder.
#pragma once

#include <string>
#include <vector>

#include "FontFiles.h"
#include "FontRecipe.h"
#include "GlyphRaster.h"

namespace fontgen {

struct BuiltFont {
  FontRecipe Recipe;
  RasterFont Raster;
  FontPicture Picture;
};

// Writes "<dir>/<Name>.png" for every font and "<dir>/AllFonts.png" with
// every font's samples. Captions use the font named captionFont when
// present. False with a message when a file cannot be written.
bool WriteFontSheets(const std::vector<BuiltFont>& fonts, const std::string& captionFont,
                     const std::string& dir, std::string& error);

}  // namespace fontgen
