// ArtFiles: TGA, JPEG and PNG output of the generator.
#include "tools/artgen/ArtFiles.h"

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/Files.h"

namespace art {

namespace {

namespace fs = std::filesystem;

// Cairo keeps premultiplied native-endian ARGB words; the game wants
// straight alpha, so colours are divided back by their alpha.
struct Pixel {
  uint8_t r, g, b, a;
};

Pixel Straight(uint32_t word) {
  uint8_t a = word >> 24;
  uint32_t r = (word >> 16) & 255, g = (word >> 8) & 255, b = word & 255;
  if (a == 0) return {0, 0, 0, 0};
  if (a < 255) {
    r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
    g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
    b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
  }
  return {uint8_t(r), uint8_t(g), uint8_t(b), a};
}

uint32_t Word(cairo_surface_t* s, int x, int y) {
  const unsigned char* row =
      cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

bool Prepare(const std::string& path, std::string& error) {
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    error = "cannot create folder \"" + parent.string() + "\": " + ec.message();
    return false;
  }
  return true;
}

// Replaces the file whole, so the game folder never holds half a picture.
bool Commit(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  try {
    WriteFileReplacing(path, bytes, "artgen");
  } catch (const TFileError& e) {
    error = e.Message;
    return false;
  }
  return true;
}

}  // namespace

bool WriteTGA(const std::string& path, cairo_surface_t* s, AlphaMode mode, std::string& error) {
  if (!Prepare(path, error)) return false;
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  std::vector<uint8_t> bytes(18, 0);
  bytes[2] = 2;  // uncompressed true colour
  bytes[12] = w & 255;
  bytes[13] = w >> 8;
  bytes[14] = h & 255;
  bytes[15] = h >> 8;
  bytes[16] = 32;
  bytes[17] = 0;  // bottom-up, as the readers expect
  bytes.reserve(18 + size_t(w) * h * 4 + 26);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      Pixel p = Straight(Word(s, x, y));
      if (mode == AlphaMode::MaskOnly) p = {p.a, p.a, p.a, p.a};
      bytes.insert(bytes.end(), {p.b, p.g, p.r, p.a});
    }
  }
  static const char kSignature[] = "TRUEVISION-XFILE.";
  bytes.insert(bytes.end(), 8, 0);
  bytes.insert(bytes.end(), kSignature, kSignature + sizeof kSignature);  // with its zero
  return Commit(path, bytes, error);
}

bool WriteJPEG(const std::string& path, cairo_surface_t* s, const double matte[3], int quality,
               std::string& error) {
  if (!Prepare(path, error)) return false;
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* encoded = nullptr;
  unsigned long encodedSize = 0;
  jpeg_mem_dest(&cinfo, &encoded, &encodedSize);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(size_t(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Premultiplied colour over the matte: c + matte * (1 - a).
      uint32_t word = Word(s, x, y);
      double a = (word >> 24) / 255.0;
      double c[3] = {((word >> 16) & 255) / 255.0, ((word >> 8) & 255) / 255.0,
                     (word & 255) / 255.0};
      for (int k = 0; k < 3; ++k) {
        double v = c[k] + matte[k] * (1 - a);
        row[size_t(x) * 3 + k] = uint8_t(std::min(255.0, v * 255.0 + 0.5));
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  const std::vector<uint8_t> bytes(encoded, encoded + encodedSize);
  std::free(encoded);
  return Commit(path, bytes, error);
}

bool WritePNG(const std::string& path, cairo_surface_t* s, std::string& error) {
  if (!Prepare(path, error)) return false;
  std::vector<uint8_t> bytes;
  auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(s, append, &bytes) != CAIRO_STATUS_SUCCESS) {
    error = "cannot encode \"" + path + "\"";
    return false;
  }
  return Commit(path, bytes, error);
}

}  // namespace art
