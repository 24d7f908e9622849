// Fuzz target: the file-based TGA header check, which learns a picture's
// size without loading it. A header it takes fits the file it came from,
// and the whole picture then loads with the same size.
#include <cstdint>
#include <cstdlib>

#include "render/uTGA.h"
#include "tests/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzInputFile(data, size, "Picture.tga");
  TTGAHeader header;
  try {
    ReadTGAHeader(path, header);
  } catch (const TFileError& e) {
    if (e.Message.empty()) std::abort();
    return 0;
  }
  if (!CheckTGAHeader(header, size, false).empty()) std::abort();
  TTGAImage image;
  LoadTGA(path, image, false);  // must not throw: the header promised it
  if (image.Header.Width != header.Width || image.Header.Height != header.Height) std::abort();
  return 0;
}
