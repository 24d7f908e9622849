// uTFF: decoding and checking of ".itf" font index files.
#include "render/uTFF.h"

namespace {

constexpr size_t LineHeightAt = 256;
constexpr size_t GlyphsAt = 272;
constexpr size_t GlyphSize = 24;
static_assert(GlyphsAt + ITFMaxChars * GlyphSize == ITFFileSize);

// Picture sides and line heights beyond this are not fonts of the game.
constexpr int32_t MaxPixels = 4096;

int32_t Int32At(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                              uint32_t(p[3]) << 24);
}

}  // namespace

bool DecodeITF(const uint8_t* data, size_t size, TITFFile& file, std::string& error) {
  if (!data || size < ITFFileSize) {
    error = "is " + std::to_string(size) + " bytes long, a font index has " +
            std::to_string(ITFFileSize);
    return false;
  }
  const int32_t count = data[0];
  if (count > ITFMaxChars) {
    error = "lists " + std::to_string(count) + " characters, at most " +
            std::to_string(ITFMaxChars) + " are possible";
    return false;
  }
  const int32_t lineHeight = Int32At(data + LineHeightAt);
  if (lineHeight < 1 || lineHeight > MaxPixels) {
    error = "has a line height of " + std::to_string(lineHeight) + " pixels";
    return false;
  }
  TITFFile read;
  read.Chars.assign(reinterpret_cast<const char*>(data + 1), size_t(count));
  read.LineHeight = lineHeight;
  for (int32_t i = 0; i < ITFMaxChars; ++i) {
    const uint8_t* g = data + GlyphsAt + size_t(i) * GlyphSize;
    read.Glyphs[i] = {Int32At(g),      Int32At(g + 4),  Int32At(g + 8),
                      Int32At(g + 12), Int32At(g + 16), Int32At(g + 20)};
  }
  file = read;
  return true;
}

bool CheckITFGlyphs(const TITFFile& file, int32_t picWidth, int32_t picHeight, std::string& error) {
  if (picWidth < 1 || picHeight < 1 || picWidth > MaxPixels || picHeight > MaxPixels) {
    error = "has a picture of " + std::to_string(picWidth) + " x " + std::to_string(picHeight) +
            " pixels";
    return false;
  }
  const size_t count =
      file.Chars.size() < size_t(ITFMaxChars) ? file.Chars.size() : size_t(ITFMaxChars);
  for (size_t i = 0; i < count; ++i) {
    const TITFGlyph& g = file.Glyphs[i];
    // Both layouts keep x + w within the width and y + h within the height
    // (a transposed glyph's texture coordinates divide y by the height).
    const bool inside = g.X >= 0 && g.Y >= 0 && g.W >= 0 && g.H >= 0 && g.W <= picWidth &&
                        g.H <= picHeight && g.X <= picWidth - g.W && g.Y <= picHeight - g.H &&
                        g.YOffset >= -MaxPixels && g.YOffset <= MaxPixels;
    if (!inside) {
      error = "has glyph " + std::to_string(i) + " (character code " +
              std::to_string(static_cast<unsigned char>(file.Chars[i])) + ") at " +
              std::to_string(g.X) + ", " + std::to_string(g.Y) + " sized " + std::to_string(g.W) +
              " x " + std::to_string(g.H) + " with y offset " + std::to_string(g.YOffset) +
              ", outside its " + std::to_string(picWidth) + " x " + std::to_string(picHeight) +
              " picture";
      return false;
    }
  }
  return true;
}
