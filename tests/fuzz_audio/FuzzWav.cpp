// Fuzz target: the WAV decoder of the mixer. Whatever the bytes, it returns
// a known code, reads only the bytes given, and a decoded sample is
// consistent (whole frames, values in -1..1).
#include <cstdint>
#include <cstdlib>

#include "platform/Audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDecodedWav wav;
  const int32_t code = DecodeWav(data, size, wav);
  if (code != AudioOk) {
    if (code != AudioErrorFileFormat && code != AudioErrorFormat && code != AudioErrorMemory)
      abort();
    if (!wav.Frames.empty()) abort();
    return 0;
  }
  if (wav.Channels != 1 && wav.Channels != 2) abort();
  if (wav.Frames.size() % wav.Channels != 0 || wav.Frames.size() > size) abort();
  for (float v : wav.Frames)
    if (!(v >= -1.0f && v <= 1.0f)) abort();
  return 0;
}
