// Fuzz target: a recorded "KeyArray.dat" as the runner replays it. A file
// that is read gives changes in step order, each a key going up or down.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/uFrame.h"
#include "core/uInput.h"
#include "platform/Desktop.h"
#include "tests/fuzz/FuzzFile.h"

// The frame's globals and platform calls the input unit names, none of
// them reached by the reader.
TKeySet KeysDown;
uint32_t StepCounter = 0;
void ReadDesktopKeyboard(uint8_t state[256]) {
  for (int i = 0; i < 256; ++i) state[i] = 0;
}
void SetDesktopCursorVisible(bool) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TKeyRecording recording;
  const std::string fault = ReadKeyRecording(FuzzInputFile(data, size, "KeyArray.dat"), recording);
  if (!fault.empty()) {
    if (!recording.Changes.empty()) std::abort();
    return 0;
  }
  int32_t last = 1;
  for (const TKeyChange& c : recording.Changes) {
    const int32_t step = c.Step;
    if (step < last || c.State > 1) std::abort();
    last = step;
  }
  return 0;
}
