// Fuzz target: tracker modules through our loader (libopenmpt behind the
// mixer), from a file as the sound depot loads them. A module either loads
// and can be played and freed, or is refused with a known code.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/Audio.h"
#include "platform/AudioBackEnd.h"
#include "tests/fuzz/FuzzFile.h"

// No device: the mixer renders into nothing.
std::unique_ptr<TAudioBackEnd> MakeSdlAudioBackEnd() { return nullptr; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::unique_ptr<TAudioMixer> mixer = [] {
    auto m = CreateNullAudioMixer();
    if (!m->Init(-1, 44100, 0)) std::abort();
    return m;
  }();
  const TAudioHandle music = mixer->MusicLoad(FuzzInputFile(data, size, "tune.mod"), 1);
  if (music == 0) {
    if (mixer->ErrorGetCode() == AudioOk) std::abort();
    return 0;
  }
  int32_t channels = 0;
  while (channels < 1024 && mixer->MusicGetChannelVol(music, channels) != -1) ++channels;
  if (channels == 1024) std::abort();
  mixer->MusicPlayEx(music, 0, 0, true);
  mixer->RenderNull(256);
  if (!mixer->MusicFree(music)) std::abort();
  return 0;
}
