// Fuzz target: the TGA decoder, plain and flipped, as the texture reader
// (32 bits only) and as the general loader. A decoded picture must hold
// exactly its header's pixels.
#include <cstdint>
#include <cstdlib>

#include "render/uTGA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int mode = 0; mode < 4; ++mode) {
    TTGAImage image;
    std::string why;
    if (DecodeTGA(data, size, mode & 1, mode & 2, image, why)) {
      if (image.Pixels.size() != size_t(TGAByteSize(image))) std::abort();
      if (image.Header.Width < 1 || image.Header.Width > TGAMaxSide) std::abort();
    } else if (why.empty()) {
      std::abort();
    }
  }
  return 0;
}
