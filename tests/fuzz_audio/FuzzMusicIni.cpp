// Fuzz target: "music.ini" as the sound depot reads it, line by line. Every
// line gives a known slot and a name without spaces; a name the depot would
// load never leaves the music folder.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/uSound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const TMusicLine line = ParseMusicLine(text.substr(at, end - at));
    if (line.Slot < -1 || line.Slot >= SoundMusicCount) abort();
    if (line.FileName.find(' ') != std::string::npos) abort();
    if (IsMusicFileName(line.FileName)) {
      if (line.FileName.find_first_of("/\\:") != std::string::npos) abort();
      if (line.FileName == ".." || line.FileName == ".") abort();
      if (line.FileName.find('\0') != std::string::npos) abort();
    }
    at = end + 1;
  }
  return 0;
}
