// Fuzz target: the first start's JPEG conversion, from a file as the game
// reads it, with libjpeg's memory bounded as in the game. A picture that
// converts has a size in range and all of its pixels, opaque.
#include <cstdint>
#include <cstdlib>

#include "render/uTGA.h"
#include "tests/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TTGAImage image;
  try {
    DecodeJpegFile(FuzzInputFile(data, size, "Menu0Back.jpg"), image);
  } catch (const TFileError& e) {
    if (e.Message.empty()) std::abort();
    return 0;
  }
  const TTGAHeader& h = image.Header;
  if (h.Width < 1 || h.Height < 1 || h.Width > TGAMaxSide || h.Height > TGAMaxSide || h.Bits != 32)
    std::abort();
  if (image.Pixels.size() != size_t(TGAByteSize(image))) std::abort();
  for (size_t i = 3; i < image.Pixels.size(); i += 4)
    if (image.Pixels[i] != 255) std::abort();
  return 0;
}
