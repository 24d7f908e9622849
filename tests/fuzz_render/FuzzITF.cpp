// Fuzz target: the ".itf" font index reader and the glyph check. Bytes
// past the index give the picture size the glyphs are checked against.
// Every glyph that passes must lie inside the picture.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "render/uTFF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TITFFile file;
  std::string why;
  if (!DecodeITF(data, size, file, why)) return why.empty() ? (std::abort(), 0) : 0;
  if (file.Chars.size() > size_t(ITFMaxChars) || file.LineHeight < 1) std::abort();
  int32_t w = 64, h = 32;
  if (size >= ITFFileSize + 4) {
    w = int32_t(data[ITFFileSize] | data[ITFFileSize + 1] << 8) - 8;
    h = int32_t(data[ITFFileSize + 2] | data[ITFFileSize + 3] << 8) - 8;
  }
  if (CheckITFGlyphs(file, w, h, why)) {
    for (size_t i = 0; i < file.Chars.size(); ++i) {
      const TITFGlyph& g = file.Glyphs[i];
      if (int64_t(g.X) + g.W > w || int64_t(g.Y) + g.H > h || g.X < 0 || g.Y < 0) std::abort();
    }
  }
  return 0;
}
