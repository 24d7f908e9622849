// AudioSdl: the SDL2 audio device under the mixer. The device runs stereo
// 32-bit float at the rate asked for (SDL converts if the hardware wants
// something else) and calls the mixing core from its own thread.
// Depends on: AudioBackEnd, SDL2.
#include <SDL.h>

#include <cstring>

#include "platform/AudioBackEnd.h"

namespace {

class TSdlBackEnd : public TAudioBackEnd {
 public:
  ~TSdlBackEnd() override { Close(); }

  bool Open(uint32_t rate, TMixFunction mix, void* user, uint32_t& actualRate) override {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SubsystemUp = true;
    // SDL's dummy driver plays into nothing: a machine without sound.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0) {
      Close();
      return false;
    }
    Mix = mix;
    User = user;
    SDL_AudioSpec want{};
    want.freq = int(rate);
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &TSdlBackEnd::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (Device == 0) {
      Close();
      return false;
    }
    actualRate = uint32_t(have.freq);
    return true;
  }
  void Resume() override {
    if (Device != 0) SDL_PauseAudioDevice(Device, 0);
  }
  void Close() override {
    if (Device != 0) SDL_CloseAudioDevice(Device);
    Device = 0;
    if (SubsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SubsystemUp = false;
  }
  void Lock() override {
    if (Device != 0) SDL_LockAudioDevice(Device);
  }
  void Unlock() override {
    if (Device != 0) SDL_UnlockAudioDevice(Device);
  }
  bool MixesOnDemand() const override { return false; }

 private:
  static void SDLCALL Callback(void* userdata, Uint8* stream, int length) {
    auto* self = static_cast<TSdlBackEnd*>(userdata);
    self->Mix(self->User, reinterpret_cast<float*>(stream),
              int32_t(length / int(2 * sizeof(float))));
  }

  SDL_AudioDeviceID Device = 0;
  bool SubsystemUp = false;
  TMixFunction Mix = nullptr;
  void* User = nullptr;
};

}  // namespace

std::unique_ptr<TAudioBackEnd> MakeSdlAudioBackEnd() { return std::make_unique<TSdlBackEnd>(); }
