// Writes the starting corpus of the render fuzz targets: small TGA pictures
// of each accepted kind, small baseline and progressive JPEGs, and a font
// index with its picture size appended.
//   fuzz_render_seeds <folder>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render/uTFF.h"
#include "render/uTGA.h"
#include "tests/JpegFixture.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> Tga(int w, int h, int bits, int idLength) {
  std::vector<uint8_t> b(18, 0);
  b[0] = uint8_t(idLength);
  b[2] = 2;
  b[12] = uint8_t(w), b[13] = uint8_t(w >> 8), b[14] = uint8_t(h), b[15] = uint8_t(h >> 8);
  b[16] = uint8_t(bits);
  b.insert(b.end(), size_t(idLength), 'i');
  for (int i = 0; i < w * h * bits / 8; ++i) b.push_back(uint8_t(i * 37));
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const fs::path out = argv[1];
  Write(out / "tga" / "a.tga", Tga(2, 2, 32, 0));
  Write(out / "tga" / "b.tga", Tga(3, 1, 24, 0));
  Write(out / "tga" / "c.tga", Tga(1, 5, 32, 3));
  Write(out / "jpeg" / "a.jpg", EncodeJpeg(8, 8, false));
  Write(out / "jpeg" / "b.jpg", EncodeJpeg(17, 9, true));
  std::vector<uint8_t> itf(ITFFileSize, 0);
  const char chars[] = "AB 0?";
  itf[0] = uint8_t(sizeof chars - 1);
  std::memcpy(&itf[1], chars, sizeof chars - 1);
  const int32_t lineHeight = 16;
  std::memcpy(&itf[256], &lineHeight, 4);
  for (int i = 0; i < 5; ++i) {
    const int32_t g[6] = {i * 10, 2, 9, 12, i % 3, i == 4};
    std::memcpy(&itf[272 + 24 * size_t(i)], g, sizeof g);
  }
  std::vector<uint8_t> sized = itf;
  for (uint8_t b : {uint8_t(72), uint8_t(0), uint8_t(40), uint8_t(0)}) sized.push_back(b);
  Write(out / "itf" / "a.itf", itf);
  Write(out / "itf" / "b.itf", sized);
  return 0;
}
