// FontFileReader: an independent reader of a texture font (".itf" index and
// its TGA picture) for the tests, written from the file layout alone so that
// it does not share the generator's mistakes.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace wdtest {

struct FontGlyph {
  int32_t X = 0, Y = 0, W = 0, H = 0, YOffset = 0, Transposed = 0;
};

struct FontFile {
  std::vector<uint8_t> ItfBytes, TgaBytes;
  std::string Chars;
  int32_t LineHeight = 0;
  std::vector<FontGlyph> Glyphs;
  int PicWidth = 0, PicHeight = 0;

  // Alpha of picture texel (x, y), y counted from the top; the file stores
  // the bottom row first.
  uint8_t AlphaAt(int x, int y) const {
    size_t row = static_cast<size_t>(PicHeight - 1 - y);
    return TgaBytes[18 + (row * PicWidth + x) * 4 + 3];
  }
  const FontGlyph& Glyph(char c) const {
    size_t k = Chars.find(c);
    if (k == std::string::npos) throw std::out_of_range(std::string("no glyph '") + c + "'");
    return Glyphs[k];
  }
};

inline bool ReadAll(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

inline int32_t Int32At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 |
                              uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}

// Reads "<dir>/<name>.itf" and "<dir>/<name>.tga"; false with a message when
// either is missing or too short to hold what it declares.
inline bool LoadFontFile(const std::string& dir, const std::string& name, FontFile& f,
                         std::string& error) {
  const std::string itf = dir + "/" + name + ".itf", tga = dir + "/" + name + ".tga";
  if (!ReadAll(itf, f.ItfBytes) || f.ItfBytes.size() < 3344) {
    error = itf + " is missing or shorter than 3344 bytes";
    return false;
  }
  if (!ReadAll(tga, f.TgaBytes) || f.TgaBytes.size() < 18) {
    error = tga + " is missing or has no header";
    return false;
  }
  size_t n = f.ItfBytes[0];
  f.Chars.assign(reinterpret_cast<const char*>(&f.ItfBytes[1]), n);
  f.LineHeight = Int32At(f.ItfBytes, 256);
  f.Glyphs.clear();
  for (size_t i = 0; i < n && i < 128; ++i) {
    size_t r = 272 + 24 * i;
    f.Glyphs.push_back({Int32At(f.ItfBytes, r), Int32At(f.ItfBytes, r + 4),
                        Int32At(f.ItfBytes, r + 8), Int32At(f.ItfBytes, r + 12),
                        Int32At(f.ItfBytes, r + 16), Int32At(f.ItfBytes, r + 20)});
  }
  f.PicWidth = f.TgaBytes[12] | f.TgaBytes[13] << 8;
  f.PicHeight = f.TgaBytes[14] | f.TgaBytes[15] << 8;
  if (f.TgaBytes.size() < 18 + size_t(f.PicWidth) * f.PicHeight * 4) {
    error = tga + " is shorter than its " + std::to_string(f.PicWidth) + " x " +
            std::to_string(f.PicHeight) + " pixels";
    return false;
  }
  return true;
}

}  // namespace wdtest
