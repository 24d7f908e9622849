// AudioNull: the null audio output under the mixer, for tests and machines
// without sound. It opens at the rate asked for (or fails, when told to, as
// a machine without an audio device does) and never mixes by itself: the
// mix runs on the caller's thread when TAudioMixer::RenderNull asks for
// frames, so a test hears exactly what it asks for.
// Depends on: AudioBackEnd.
#include "platform/AudioBackEnd.h"

namespace {

class TNullBackEnd : public TAudioBackEnd {
 public:
  explicit TNullBackEnd(bool fails) : Fails(fails) {}
  bool Open(uint32_t rate, TMixFunction, void*, uint32_t& actualRate) override {
    if (Fails) return false;
    actualRate = rate;
    return true;
  }
  void Resume() override {}
  void Close() override {}
  void Lock() override {}
  void Unlock() override {}
  bool MixesOnDemand() const override { return true; }

 private:
  bool Fails;
};

}  // namespace

std::unique_ptr<TAudioBackEnd> MakeNullAudioBackEnd(bool fails) {
  return std::make_unique<TNullBackEnd>(fails);
}
