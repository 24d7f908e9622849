// picconv: converts the pictures a game folder ships as JPEG into the TGA
// files the game would make at its first start, in place, so that an
// installed copy of the data never has to be written by the game.
// Usage: picconv <folder holding Textures>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/uT.h"
#include "platform/Files.h"
#include "render/uTex.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: picconv <folder holding Textures>\n");
    return 2;
  }
  setenv("WORMDRIFT_MESSAGES", "stderr", 0);
  ProgramDir = argv[1];
  try {
    ConvertShippedPictures(ProgramDir + "\\Textures");
  } catch (const TFileError& e) {
    std::fprintf(stderr, "picconv: %s\n", e.Message.c_str());
    return 1;
  }
  if (!FileExists(ProgramDir + "\\Textures\\Menu0Back.tga")) {
    std::fprintf(stderr, "picconv: %s: no Textures/Menu0Back.tga after the conversion\n", argv[1]);
    return 1;
  }
  return 0;
}
