// Png: libpng writer of ARGB screenshots. Encodes in memory, then replaces
// the file whole, so a failed write never leaves half a picture behind.
#include "platform/Png.h"

#include <png.h>

#include <csetjmp>

#include "platform/Files.h"

namespace {

void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

void Flush(png_structp) {}

bool EncodeRows(std::vector<uint8_t>& out, int width, int height,
                const std::vector<uint32_t>& argb) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, Append, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uint32_t* src = argb.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) {
      const uint32_t c = src[x];
      row[x * 4 + 0] = static_cast<uint8_t>(c >> 16);
      row[x * 4 + 1] = static_cast<uint8_t>(c >> 8);
      row[x * 4 + 2] = static_cast<uint8_t>(c);
      row[x * 4 + 3] = static_cast<uint8_t>(c >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& realPath, int width, int height,
              const std::vector<uint32_t>& argb) {
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
  if (argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
  std::vector<uint8_t> bytes;
  if (!EncodeRows(bytes, width, height, argb)) return false;
  try {
    WriteFileReplacing(realPath, bytes, "WritePng");
  } catch (const TFileError&) {
    return false;
  }
  return true;
}
