// FontFiles: packing, ".itf" and TGA bytes, safe writing. See FontFiles.h.
#include "FontFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

#include "platform/Files.h"

namespace fontgen {

namespace {

constexpr int Gutter = 2;

void PutInt32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

// Shelf packing into a square of the given side; false when it overflows.
bool PackInto(const RasterFont& font, const std::vector<size_t>& order, int side,
              std::vector<GlyphPlace>& places) {
  places.assign(font.Glyphs.size(), {});
  int x = Gutter, y = Gutter, shelf = 0;
  for (size_t i : order) {
    const GlyphImage& g = font.Glyphs[i];
    if (g.W + 2 * Gutter > side) return false;
    if (x + g.W + Gutter > side) {
      x = Gutter;
      y += shelf + Gutter;
      shelf = 0;
    }
    if (y + g.H + Gutter > side) return false;
    places[i] = {x, y};
    x += g.W + Gutter;
    shelf = std::max(shelf, g.H);
  }
  return true;
}

}  // namespace

bool PackFont(const RasterFont& font, FontPicture& out, std::string& error) {
  std::vector<size_t> order(font.Glyphs.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return font.Glyphs[a].H > font.Glyphs[b].H; });
  for (int side = 32; side <= 2048; side *= 2) {
    if (!PackInto(font, order, side, out.Places)) continue;
    out.Side = side;
    out.Bgra.assign(static_cast<size_t>(side) * side * 4, 0);
    // Empty texels carry the rim colour, as inside the cells.
    for (size_t p = 0; p < static_cast<size_t>(side) * side; ++p) {
      out.Bgra[p * 4 + 0] = font.EdgeColor & 0xFF;
      out.Bgra[p * 4 + 1] = (font.EdgeColor >> 8) & 0xFF;
      out.Bgra[p * 4 + 2] = (font.EdgeColor >> 16) & 0xFF;
    }
    for (size_t i = 0; i < font.Glyphs.size(); ++i) {
      const GlyphImage& g = font.Glyphs[i];
      for (int y = 0; y < g.H; ++y)
        std::memcpy(
            &out.Bgra[(static_cast<size_t>(out.Places[i].Y + y) * side + out.Places[i].X) * 4],
            &g.Bgra[static_cast<size_t>(y) * g.W * 4], static_cast<size_t>(g.W) * 4);
    }
    return true;
  }
  error = font.Name + ": the glyphs do not fit a 2048 x 2048 picture";
  return false;
}

std::vector<uint8_t> BuildItf(const std::string& chars, const RasterFont& font,
                              const FontPicture& pic) {
  std::vector<uint8_t> b(ItfFileSize, 0);
  b[0] = static_cast<uint8_t>(chars.size());
  std::memcpy(&b[1], chars.data(), chars.size());
  PutInt32(b, ItfLineHeightOffset, font.LineHeight);
  for (size_t i = 0; i < font.Glyphs.size(); ++i) {
    const size_t r = ItfRecordsOffset + i * ItfRecordSize;
    const GlyphImage& g = font.Glyphs[i];
    PutInt32(b, r + 0, pic.Places[i].X);
    PutInt32(b, r + 4, pic.Places[i].Y);
    PutInt32(b, r + 8, g.W);
    PutInt32(b, r + 12, g.H);
    PutInt32(b, r + 16, g.YOffset);
    PutInt32(b, r + 20, 0);  // never stored transposed
  }
  return b;
}

std::vector<uint8_t> BuildTga(int width, int height, const std::vector<uint8_t>& bgra) {
  std::vector<uint8_t> b(18, 0);
  b[2] = 2;  // uncompressed true colour
  b[12] = static_cast<uint8_t>(width & 0xFF);
  b[13] = static_cast<uint8_t>(width >> 8);
  b[14] = static_cast<uint8_t>(height & 0xFF);
  b[15] = static_cast<uint8_t>(height >> 8);
  b[16] = 32;
  b[17] = 0;  // bottom row first, no attribute bits declared
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = height - 1; y >= 0; --y)
    b.insert(b.end(), bgra.begin() + static_cast<long>(y * row),
             bgra.begin() + static_cast<long>((y + 1) * row));
  static const char footer[] = "TRUEVISION-XFILE.";
  b.insert(b.end(), 8, 0);
  b.insert(b.end(), footer, footer + sizeof(footer));  // with its zero byte
  return b;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error) {
  try {
    WriteFileReplacing(path, bytes, "fontgen");
  } catch (const TFileError& e) {
    error = e.Message;
    return false;
  }
  return true;
}

}  // namespace fontgen
