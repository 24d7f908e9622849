// AudioBackEnd: what the mixing core of Audio needs of an output. Private to
// the Audio*.cpp units of platform/.
#pragma once

#include <cstdint>
#include <memory>

class TAudioBackEnd {
 public:
  // Fills frames stereo frames of interleaved floats. Runs on the output's
  // own thread for the SDL device, on the caller's for the null one.
  using TMixFunction = void (*)(void* user, float* out, int32_t frames);

  virtual ~TAudioBackEnd() = default;
  // Opens the output paused; actualRate is the rate the mix runs at.
  virtual bool Open(uint32_t rate, TMixFunction mix, void* user, uint32_t& actualRate) = 0;
  virtual void Resume() = 0;
  // After Close the mix function is never called again.
  virtual void Close() = 0;
  // Keeps the mix function from running between Lock and Unlock.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  // True for the null output: the mix runs only when RenderNull asks.
  virtual bool MixesOnDemand() const = 0;
};

// The SDL2 audio device (AudioSdl).
std::unique_ptr<TAudioBackEnd> MakeSdlAudioBackEnd();
// The null output (AudioNull); with fails its Open fails, as on a machine
// without an audio device.
std::unique_ptr<TAudioBackEnd> MakeNullAudioBackEnd(bool fails);
