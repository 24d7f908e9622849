// Fuzz target: "Options.txt" as the options tool and the game read it. The
// lines applied over the defaults, written again and read back, give the
// same settings; the game's reader either takes the file with a size it
// can open or refuses it with a reason naming it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/uOptions.h"
#include "platform/Graphics.h"
#include "tests/fuzz/FuzzFile.h"

// The platform calls the settings units name, none of them reached here.
IDirect3D8* Direct3DCreate8(uint32_t) { return nullptr; }
bool PlatformIsDeveloperMachine() { return false; }
int32_t StartSiblingProgram(const std::string&, const std::string&) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TOptionsRec rec, again;
  ApplyOptionsText(text, rec);
  ApplyOptionsText(OptionsText(rec), again);
  if (!SameOptions(rec, again)) std::abort();

  OptionsFileName = FuzzInputFile(data, size, "Options.txt");
  try {
    ReadOptions();
    if (Options.Width < OptionsMinWidth || Options.Height < OptionsMinHeight ||
        Options.Width > OptionsMaxSide || Options.Height > OptionsMaxSide ||
        size > size_t(OptionsMaxBytes))
      std::abort();
  } catch (const TFileError& e) {
    if (e.Message.find(OptionsFileName) == std::string::npos) std::abort();
  }
  return 0;
}
