// AudioMixer: the mixing core of Audio. Its outputs live beside it: the
// SDL2 device (AudioSdl) and the null output (AudioNull).
//
// Two sides meet here. The game side (every public member of TAudioMixer)
// owns the samples and modules, hands out handles and keeps a mirror of
// what each channel is doing; it never touches the mix state while an
// output may be mixing. The mix side runs in the output's callback: it
// takes commands from a single-producer single-consumer ring, mixes, and
// reports back through atomics only (which channels ended, how far it has
// read the ring). Data the mix side may still hold (a freed sample, a
// freed module) is retired: freed by the game side once the mix side has
// read past the command that dropped it. The mix side never allocates,
// locks or frees.
//
// Depends on: AudioBackEnd, libopenmpt.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>
#include <ostream>
#include <streambuf>

#include "platform/Audio.h"
#include "platform/AudioBackEnd.h"
#include "platform/Files.h"

namespace {

// [SECTION] Handles

// The top four bits name the kind, so a handle of one kind is never taken
// for another; channels and modules carry a generation of their slot, so a
// stale handle never reaches the slot's next user.
constexpr uint32_t kKindMask = 0xF0000000u;
constexpr uint32_t kSampleKind = 0x10000000u;
constexpr uint32_t kChannelKind = 0x20000000u;
constexpr uint32_t kMusicKind = 0x30000000u;
constexpr uint32_t kGenerationMask = 0xFFFFFu;  // 20 bits above the 8-bit slot

uint32_t SlotHandle(uint32_t kind, uint32_t generation, uint32_t slot) {
  return kind | (generation & kGenerationMask) << 8 | slot;
}
static_assert(AudioChannelCount <= 256 && AudioMusicCount <= 256, "slots fit 8 bits");

constexpr int32_t kRampInFrames = 32;    // fade-in of a start, against clicks
constexpr int32_t kFadeOutFrames = 128;  // fade-out of a stop
constexpr int32_t kFadingCount = 16;     // stops fading out at once
constexpr int32_t kChunkFrames = 1024;   // module rendering, per pass
constexpr size_t kRingSize = 1024;       // commands in flight

// A stream that swallows what libopenmpt would log.
class TNullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

struct TMixSample {
  TDecodedWav Wav;
};

// A module as the mix side uses it. Volumes (0..1 per module channel) is
// sized at load and written only by the mix side, which applies it again
// after every restart (a new position resets the module's own channel
// volumes).
struct TMixModule {
  std::unique_ptr<openmpt::module_ext> Module;
  openmpt::ext::interactive* Interactive = nullptr;
  std::vector<double> Volumes;
};

struct TCommand {
  enum TKind : uint8_t {
    PlaySample,      // Slot, Generation, Sample, Position, Step, gains, Loop
    StopChannel,     // Slot, Generation
    DropSample,      // Sample: every voice of it ends at once (no fade)
    AttachMusic,     // Slot, Module
    DetachMusic,     // Slot
    PlayMusic,       // Slot, Generation (the play serial), Value (order), Row, Loop, Reset
    StopMusic,       // Slot
    MusicChannelVol  // Slot, Value (channel), Row (volume 0..100)
  };
  TKind Kind = PlaySample;
  int32_t Slot = 0;
  uint32_t Generation = 0;
  const TMixSample* Sample = nullptr;
  TMixModule* Module = nullptr;
  double Position = 0;
  double Step = 0;
  float GainL = 0, GainR = 0;
  int32_t Value = 0;
  int32_t Row = 0;
  bool Loop = false;
  bool Reset = false;
};

// Single producer (the game side), single consumer (the mix side).
class TCommandRing {
 public:
  bool Push(const TCommand& command) {
    const size_t head = Head.load(std::memory_order_relaxed);
    if (head - Tail.load(std::memory_order_acquire) == kRingSize) return false;
    Items[head % kRingSize] = command;
    Head.store(head + 1, std::memory_order_release);
    return true;
  }
  bool Pop(TCommand& command) {
    const size_t tail = Tail.load(std::memory_order_relaxed);
    if (tail == Head.load(std::memory_order_acquire)) return false;
    command = Items[tail % kRingSize];
    Tail.store(tail + 1, std::memory_order_release);
    return true;
  }
  // Only while nobody mixes.
  void Clear() {
    Head.store(0);
    Tail.store(0);
  }
  // Commands the consumer has taken so far.
  size_t Taken() const { return Tail.load(std::memory_order_acquire); }
  size_t Pushed() const { return Head.load(std::memory_order_relaxed); }

 private:
  std::array<TCommand, kRingSize> Items;
  std::atomic<size_t> Head{0};
  std::atomic<size_t> Tail{0};
};

// [SECTION] Mix side

struct TVoice {
  const TMixSample* Sample = nullptr;  // none: the voice is idle
  double Position = 0;                 // in frames of the sample
  double Step = 1;                     // sample frames per output frame
  float GainL = 0, GainR = 0;
  uint32_t Generation = 0;
  int32_t Ramp = 0;  // frames of fade-in left, or of fade-out for a fading voice
  bool Loop = false;
};

struct TMusicVoice {
  TMixModule* Module = nullptr;
  uint32_t Serial = 0;
  bool Playing = false;
};

struct TMixState {
  int32_t Rate = 44100;
  std::array<TVoice, AudioChannelCount> Voices;
  std::array<TVoice, kFadingCount> Fading;
  std::array<TMusicVoice, AudioMusicCount> Musics;
  std::array<float, 2 * kChunkFrames> Scratch{};
  // Written by the mix side only: the generation of the last voice that
  // ended in each channel slot, the serial of the last play that ended in
  // each module slot.
  std::array<std::atomic<uint32_t>, AudioChannelCount> Ended{};
  std::array<std::atomic<uint32_t>, AudioMusicCount> MusicEnded{};
};

void StartFade(TMixState& mix, TVoice& voice) {
  // A voice that has not sounded yet has nothing to fade.
  const bool sounded = voice.Ramp < kRampInFrames;
  for (TVoice& fading : mix.Fading) {
    if (!sounded) break;
    if (fading.Sample == nullptr) {
      fading = voice;
      fading.Ramp = kFadeOutFrames;
      break;
    }
  }
  voice.Sample = nullptr;
}

void Apply(TMixState& mix, const TCommand& c) {
  switch (c.Kind) {
    case TCommand::PlaySample: {
      TVoice& voice = mix.Voices[c.Slot];
      if (voice.Sample != nullptr) StartFade(mix, voice);
      voice.Sample = c.Sample;
      voice.Position = c.Position;
      voice.Step = c.Step;
      voice.GainL = c.GainL;
      voice.GainR = c.GainR;
      voice.Generation = c.Generation;
      voice.Ramp = kRampInFrames;
      voice.Loop = c.Loop;
      break;
    }
    case TCommand::StopChannel: {
      TVoice& voice = mix.Voices[c.Slot];
      if (voice.Sample != nullptr && voice.Generation == c.Generation) {
        StartFade(mix, voice);
        mix.Ended[c.Slot].store(c.Generation, std::memory_order_release);
      }
      break;
    }
    case TCommand::DropSample:
      for (size_t i = 0; i < mix.Voices.size(); ++i) {
        if (mix.Voices[i].Sample == c.Sample) {
          mix.Voices[i].Sample = nullptr;
          mix.Ended[i].store(mix.Voices[i].Generation, std::memory_order_release);
        }
      }
      for (TVoice& fading : mix.Fading)
        if (fading.Sample == c.Sample) fading.Sample = nullptr;
      break;
    case TCommand::AttachMusic: mix.Musics[c.Slot] = TMusicVoice{c.Module, 0, false}; break;
    case TCommand::DetachMusic: mix.Musics[c.Slot] = TMusicVoice{}; break;
    case TCommand::PlayMusic: {
      TMusicVoice& music = mix.Musics[c.Slot];
      if (music.Module == nullptr) break;
      try {
        music.Module->Module->set_repeat_count(c.Loop ? -1 : 0);
        if (c.Reset) music.Module->Module->set_position_order_row(c.Value, c.Row);
        for (size_t ch = 0; ch < music.Module->Volumes.size(); ++ch)
          music.Module->Interactive->set_channel_volume(int32_t(ch), music.Module->Volumes[ch]);
      } catch (...) {
        // A position the module does not have keeps the current one.
      }
      music.Serial = c.Generation;
      music.Playing = true;
      break;
    }
    case TCommand::StopMusic: mix.Musics[c.Slot].Playing = false; break;
    case TCommand::MusicChannelVol: {
      TMusicVoice& music = mix.Musics[c.Slot];
      if (music.Module == nullptr || size_t(c.Value) >= music.Module->Volumes.size()) break;
      music.Module->Volumes[size_t(c.Value)] = c.Row / 100.0;
      try {
        music.Module->Interactive->set_channel_volume(c.Value, c.Row / 100.0);
      } catch (...) {
      }
      break;
    }
  }
}

// One output frame of a voice, linearly interpolated between sample frames.
inline void VoiceFrame(const TVoice& voice, float& left, float& right) {
  const TDecodedWav& wav = voice.Sample->Wav;
  const size_t frames = wav.FrameCount();
  const size_t i = size_t(voice.Position);
  const float f = float(voice.Position - double(i));
  const size_t j = i + 1 < frames ? i + 1 : (voice.Loop ? 0 : i);
  if (wav.Channels == 1) {
    const float a = wav.Frames[i], b = wav.Frames[j];
    left = right = a + (b - a) * f;
  } else {
    const float al = wav.Frames[2 * i], bl = wav.Frames[2 * j];
    const float ar = wav.Frames[2 * i + 1], br = wav.Frames[2 * j + 1];
    left = al + (bl - al) * f;
    right = ar + (br - ar) * f;
  }
}

// Mixes one voice into out; false once it has ended.
bool MixVoice(TVoice& voice, float* out, int32_t frames, bool fadingOut) {
  const double length = double(voice.Sample->Wav.FrameCount());
  for (int32_t n = 0; n < frames; ++n) {
    if (voice.Position >= length) {
      if (!voice.Loop || length <= 0) return false;
      voice.Position = std::fmod(voice.Position, length);
    }
    float gain = 1.0f;
    if (fadingOut) {
      if (voice.Ramp <= 0) return false;
      gain = float(voice.Ramp) / kFadeOutFrames;
      --voice.Ramp;
    } else if (voice.Ramp > 0) {
      gain = 1.0f - float(voice.Ramp) / kRampInFrames;
      --voice.Ramp;
    }
    float left, right;
    VoiceFrame(voice, left, right);
    out[2 * n] += left * voice.GainL * gain;
    out[2 * n + 1] += right * voice.GainR * gain;
    voice.Position += voice.Step;
  }
  return true;
}

void MixMusic(TMixState& mix, TMusicVoice& music, float* out, int32_t frames) {
  int32_t done = 0;
  while (done < frames && music.Playing) {
    const int32_t n = std::min(frames - done, kChunkFrames);
    size_t got = 0;
    try {
      got = music.Module->Module->read_interleaved_stereo(mix.Rate, size_t(n), mix.Scratch.data());
    } catch (...) {
      got = 0;
    }
    for (size_t k = 0; k < 2 * got; ++k) out[2 * done + k] += mix.Scratch[k];
    done += int32_t(got);
    if (got < size_t(n)) {
      music.Playing = false;
      const size_t slot = size_t(&music - mix.Musics.data());
      mix.MusicEnded[slot].store(music.Serial, std::memory_order_release);
    }
  }
}

void TakeCommands(TMixState& mix, TCommandRing& ring) {
  TCommand command;
  while (ring.Pop(command)) Apply(mix, command);
}

void Mix(TMixState& mix, TCommandRing& ring, float* out, int32_t frames) {
  TakeCommands(mix, ring);
  std::fill(out, out + 2 * size_t(frames), 0.0f);
  for (TMusicVoice& music : mix.Musics)
    if (music.Playing) MixMusic(mix, music, out, frames);
  for (size_t i = 0; i < mix.Voices.size(); ++i) {
    TVoice& voice = mix.Voices[i];
    if (voice.Sample == nullptr) continue;
    if (!MixVoice(voice, out, frames, false)) {
      voice.Sample = nullptr;
      mix.Ended[i].store(voice.Generation, std::memory_order_release);
    }
  }
  for (TVoice& fading : mix.Fading)
    if (fading.Sample != nullptr && !MixVoice(fading, out, frames, true)) fading.Sample = nullptr;
  for (int32_t k = 0; k < 2 * frames; ++k) out[k] = std::clamp(out[k], -1.0f, 1.0f);
}

}  // namespace

// [SECTION] Game side

struct TAudioMixer::TState {
  std::unique_ptr<TAudioBackEnd> BackEnd;
  bool Open = false;
  bool Started = false;
  uint32_t Rate = 44100;
  TCommandRing Ring;
  TMixState MixState;

  struct TSampleEntry {
    std::unique_ptr<TMixSample> Data;  // none once freed
    int32_t MaxPlaybacks = 1;
    uint32_t Flags = 0;
  };
  std::vector<TSampleEntry> Samples;  // handle: kSampleKind | index + 1

  struct TChannelMirror {
    uint32_t Generation = 0;
    size_t Sample = 0;   // index into Samples
    uint64_t Order = 0;  // start order, for taking over the longest playing
    bool Live = false;
    TAudioChannelInfo Info;
  };
  std::array<TChannelMirror, AudioChannelCount> Channels;
  uint64_t StartCounter = 0;

  struct TMusicEntry {
    std::unique_ptr<TMixModule> Module;
    uint32_t Generation = 0;
    std::vector<int32_t> ChannelVolumes;
    uint32_t PlaySerial = 0;
    bool PlayRequested = false;
  };
  std::array<TMusicEntry, AudioMusicCount> Musics;

  // Data the mix side may still read: freed once it has taken Seq commands.
  struct TRetired {
    size_t Seq;
    std::unique_ptr<TMixSample> Sample;
    std::unique_ptr<TMixModule> Module;
  };
  std::vector<TRetired> Retired;

  static void MixCallback(void* user, float* out, int32_t frames) {
    auto* state = static_cast<TState*>(user);
    Mix(state->MixState, state->Ring, out, frames);
  }

  void Push(const TCommand& command) {
    while (!Ring.Push(command)) {
      // The ring is full (a stalled or paused device): take the commands
      // here while the output is held still.
      BackEnd->Lock();
      TakeCommands(MixState, Ring);
      BackEnd->Unlock();
    }
    if (BackEnd->MixesOnDemand()) TakeCommands(MixState, Ring);
  }

  void Retire(std::unique_ptr<TMixSample> sample, std::unique_ptr<TMixModule> module) {
    Retired.push_back(TRetired{Ring.Pushed(), std::move(sample), std::move(module)});
    Collect();
  }
  void Collect() {
    const size_t taken = Ring.Taken();
    std::erase_if(Retired, [taken](const TRetired& r) { return r.Seq <= taken; });
  }

  bool ChannelLive(size_t slot) const {
    const TChannelMirror& channel = Channels[slot];
    return channel.Live &&
           MixState.Ended[slot].load(std::memory_order_acquire) != channel.Generation;
  }
  void RefreshChannel(size_t slot) {
    if (Channels[slot].Live && !ChannelLive(slot)) {
      Channels[slot].Live = false;
      Channels[slot].Info.Playing = false;
    }
  }

  // The slot a handle of kind names, or -1.
  static int32_t SlotOf(TAudioHandle handle, uint32_t kind, int32_t count) {
    if ((handle & kKindMask) != kind) return -1;
    const int32_t slot = int32_t(handle & 0xFF);
    return slot < count ? slot : -1;
  }
  TMusicEntry* MusicOf(TAudioHandle handle) {
    const int32_t slot = SlotOf(handle, kMusicKind, AudioMusicCount);
    if (slot < 0) return nullptr;
    TMusicEntry& entry = Musics[slot];
    if (!entry.Module || (entry.Generation & kGenerationMask) != ((handle >> 8) & kGenerationMask))
      return nullptr;
    return &entry;
  }
  TSampleEntry* SampleOf(TAudioHandle handle) {
    if ((handle & kKindMask) != kSampleKind) return nullptr;
    const size_t index = size_t(handle & ~kKindMask);
    if (index == 0 || index > Samples.size() || !Samples[index - 1].Data) return nullptr;
    return &Samples[index - 1];
  }

  void ReleaseAll() {
    Ring.Clear();
    MixState.Voices.fill(TVoice{});
    MixState.Fading.fill(TVoice{});
    MixState.Musics.fill(TMusicVoice{});
    Retired.clear();
    Samples.clear();
    for (size_t i = 0; i < Channels.size(); ++i) {
      // Keep the generations so old handles stay stale.
      Channels[i].Live = false;
      Channels[i].Info = TAudioChannelInfo{};
      MixState.Ended[i].store(Channels[i].Generation);
    }
    for (TMusicEntry& music : Musics) {
      music.Module.reset();
      music.ChannelVolumes.clear();
      music.PlayRequested = false;
    }
  }
};

TAudioMixer::TAudioMixer(std::unique_ptr<TAudioBackEnd> backEnd)
    : State(std::make_unique<TState>()) {
  State->BackEnd = std::move(backEnd);
}

TAudioMixer::~TAudioMixer() { Free(); }

bool TAudioMixer::Fail(int32_t code) {
  LastError = code;
  return false;
}

bool TAudioMixer::Initialized() const { return State->Open; }
uint32_t TAudioMixer::OutputRate() const { return State->Rate; }

bool TAudioMixer::Init(int32_t device, uint32_t frequency, uint32_t) {
  if (State->Open) return Fail(AudioErrorAlready);
  if (device != -1 && device != 0) return Fail(AudioErrorDevice);
  if (frequency < 8000 || frequency > 192000) return Fail(AudioErrorFrequency);
  State->ReleaseAll();
  uint32_t rate = frequency;
  if (!State->BackEnd->Open(frequency, &TState::MixCallback, State.get(), rate))
    return Fail(AudioErrorDriver);
  State->Rate = rate;
  State->MixState.Rate = int32_t(rate);
  State->Open = true;
  State->Started = false;
  LastError = AudioOk;
  return true;
}

bool TAudioMixer::Start() {
  if (!State->Open) return Fail(AudioErrorInit);
  State->BackEnd->Resume();
  State->Started = true;
  LastError = AudioOk;
  return true;
}

void TAudioMixer::Free() {
  if (!State->Open) return;
  State->BackEnd->Close();
  State->ReleaseAll();
  State->Open = false;
  State->Started = false;
}

TAudioHandle TAudioMixer::SampleLoad(const void* data, size_t length, int32_t maxPlaybacks,
                                     uint32_t flags) {
  if (!State->Open) return Fail(AudioErrorInit), 0;
  if (maxPlaybacks < 1 || maxPlaybacks > 65535) return Fail(AudioErrorIllegalParam), 0;
  State->Collect();
  auto sample = std::make_unique<TMixSample>();
  const int32_t code = DecodeWav(data, length, sample->Wav);
  if (code != AudioOk) return Fail(code), 0;
  if (State->Samples.size() >= (size_t(1) << 27)) return Fail(AudioErrorMemory), 0;
  State->Samples.push_back(TState::TSampleEntry{std::move(sample), maxPlaybacks, flags});
  LastError = AudioOk;
  return kSampleKind | TAudioHandle(State->Samples.size());
}

bool TAudioMixer::SampleFree(TAudioHandle sample) {
  if (!State->Open) return Fail(AudioErrorInit);
  TState::TSampleEntry* entry = State->SampleOf(sample);
  if (entry == nullptr) return Fail(AudioErrorHandle);
  TCommand drop;
  drop.Kind = TCommand::DropSample;
  drop.Sample = entry->Data.get();
  State->Push(drop);
  const size_t index = size_t(entry - State->Samples.data());
  for (size_t i = 0; i < State->Channels.size(); ++i) {
    if (State->Channels[i].Live && State->Channels[i].Sample == index) {
      State->Channels[i].Live = false;
      State->Channels[i].Info.Playing = false;
    }
  }
  State->Retire(std::move(entry->Data), nullptr);
  LastError = AudioOk;
  return true;
}

TAudioHandle TAudioMixer::SamplePlayEx(TAudioHandle sample, uint32_t start, int32_t frequency,
                                       int32_t volume, int32_t pan, bool loop) {
  if (!State->Open) return Fail(AudioErrorInit), 0;
  TState::TSampleEntry* entry = State->SampleOf(sample);
  if (entry == nullptr) return Fail(AudioErrorHandle), 0;
  const TDecodedWav& wav = entry->Data->Wav;
  if (frequency == -1) frequency = int32_t(wav.Rate);
  if (frequency < AudioMinFrequency || frequency > AudioMaxFrequency)
    return Fail(AudioErrorFrequency), 0;
  if (volume < 0 || volume > 100 || pan < -100 || pan > 100) return Fail(AudioErrorIllegalParam), 0;
  if (start >= wav.FrameCount() && wav.FrameCount() > 0) return Fail(AudioErrorPosition), 0;
  State->Collect();

  // Playbacks of this sample still sounding, and a free channel slot.
  const size_t index = size_t(entry - State->Samples.data());
  int32_t playing = 0;
  int32_t oldest = -1;
  int32_t free = -1;
  for (size_t i = 0; i < State->Channels.size(); ++i) {
    State->RefreshChannel(i);
    const TState::TChannelMirror& channel = State->Channels[i];
    if (channel.Live) {
      if (channel.Sample != index) continue;
      ++playing;
      if (oldest < 0 || channel.Order < State->Channels[oldest].Order) oldest = int32_t(i);
    } else if (free < 0) {
      free = int32_t(i);
    }
  }
  int32_t slot = free;
  if (playing >= entry->MaxPlaybacks) {
    if (!(entry->Flags & AudioSampleOverPos)) return Fail(AudioErrorNoChannel), 0;
    slot = oldest;  // the new start replaces it in the mix
  }
  if (slot < 0) return Fail(AudioErrorNoChannel), 0;

  TState::TChannelMirror& channel = State->Channels[slot];
  channel.Generation = (channel.Generation + 1) & kGenerationMask;
  if (channel.Generation == 0) channel.Generation = 1;
  channel.Sample = index;
  channel.Order = ++State->StartCounter;
  channel.Live = true;
  channel.Info = TAudioChannelInfo{true, sample, frequency, volume, pan};

  const float gain = float(volume) / 100.0f;
  TCommand play;
  play.Kind = TCommand::PlaySample;
  play.Slot = slot;
  play.Generation = channel.Generation;
  play.Sample = entry->Data.get();
  play.Position = double(start);
  play.Step = double(frequency) / double(State->Rate);
  // Pan takes away from the far side only: centre is full on both.
  play.GainL = gain * std::min(1.0f, 1.0f - float(pan) / 100.0f);
  play.GainR = gain * std::min(1.0f, 1.0f + float(pan) / 100.0f);
  play.Loop = loop;
  State->Push(play);
  LastError = AudioOk;
  return SlotHandle(kChannelKind, channel.Generation, uint32_t(slot));
}

bool TAudioMixer::ChannelStop(TAudioHandle channel) {
  if (!State->Open) return Fail(AudioErrorInit);
  if ((channel & kKindMask) == kMusicKind) {
    TState::TMusicEntry* music = State->MusicOf(channel);
    if (music == nullptr) return Fail(AudioErrorHandle);
    TCommand stop;
    stop.Kind = TCommand::StopMusic;
    stop.Slot = int32_t(music - State->Musics.data());
    State->Push(stop);
    music->PlayRequested = false;
    LastError = AudioOk;
    return true;
  }
  const int32_t slot = TState::SlotOf(channel, kChannelKind, AudioChannelCount);
  if (slot < 0) return Fail(AudioErrorHandle);
  const uint32_t generation = (channel >> 8) & kGenerationMask;
  if (generation == 0) return Fail(AudioErrorHandle);
  TState::TChannelMirror& mirror = State->Channels[slot];
  if (mirror.Generation == generation && State->ChannelLive(size_t(slot))) {
    TCommand stop;
    stop.Kind = TCommand::StopChannel;
    stop.Slot = slot;
    stop.Generation = generation;
    State->Push(stop);
    mirror.Live = false;
    mirror.Info.Playing = false;
  }
  LastError = AudioOk;
  return true;
}

TAudioChannelInfo TAudioMixer::ChannelInfo(TAudioHandle channel) const {
  const int32_t slot = TState::SlotOf(channel, kChannelKind, AudioChannelCount);
  if (slot < 0) return {};
  State->RefreshChannel(size_t(slot));
  const TState::TChannelMirror& mirror = State->Channels[slot];
  if (mirror.Generation != ((channel >> 8) & kGenerationMask)) return {};
  return mirror.Info;
}

TAudioHandle TAudioMixer::MusicLoad(const std::string& path, uint32_t) {
  if (!State->Open) return Fail(AudioErrorInit), 0;
  State->Collect();
  int32_t slot = -1;
  for (int32_t i = 0; i < AudioMusicCount && slot < 0; ++i)
    if (!State->Musics[i].Module) slot = i;
  if (slot < 0) return Fail(AudioErrorMemory), 0;

  std::vector<uint8_t> bytes;
  try {
    bytes = ReadWholeFile(path, "LoadMusic");
  } catch (const std::bad_alloc&) {
    return Fail(AudioErrorMemory), 0;
  } catch (...) {
    return Fail(AudioErrorFileOpen), 0;  // missing, a folder, a pipe, a read error
  }

  static TNullBuffer quietBuffer;
  static std::ostream quiet(&quietBuffer);
  std::unique_ptr<openmpt::module_ext> module;
  openmpt::ext::interactive* interactive = nullptr;
  std::vector<int32_t> volumes;
  try {
    module = std::make_unique<openmpt::module_ext>(bytes, quiet);
    interactive = static_cast<openmpt::ext::interactive*>(
        module->get_interface(openmpt::ext::interactive_id));
    if (interactive == nullptr) return Fail(AudioErrorFileFormat), 0;
    const int32_t channels = module->get_num_channels();
    for (int32_t c = 0; c < channels; ++c)
      volumes.push_back(
          int32_t(std::lround(std::clamp(interactive->get_channel_volume(c), 0.0, 1.0) * 100)));
  } catch (const std::bad_alloc&) {
    return Fail(AudioErrorMemory), 0;
  } catch (...) {
    return Fail(AudioErrorFileFormat), 0;
  }
  if (volumes.empty()) return Fail(AudioErrorFileFormat), 0;

  auto mixModule = std::make_unique<TMixModule>();
  mixModule->Module = std::move(module);
  mixModule->Interactive = interactive;
  for (int32_t v : volumes) mixModule->Volumes.push_back(v / 100.0);
  TState::TMusicEntry& entry = State->Musics[slot];
  entry.Generation = (entry.Generation + 1) & kGenerationMask;
  if (entry.Generation == 0) entry.Generation = 1;
  entry.Module = std::move(mixModule);
  entry.ChannelVolumes = std::move(volumes);
  entry.PlayRequested = false;
  TCommand attach;
  attach.Kind = TCommand::AttachMusic;
  attach.Slot = slot;
  attach.Module = entry.Module.get();
  State->Push(attach);
  LastError = AudioOk;
  return SlotHandle(kMusicKind, entry.Generation, uint32_t(slot));
}

bool TAudioMixer::MusicFree(TAudioHandle music) {
  if (!State->Open) return Fail(AudioErrorInit);
  TState::TMusicEntry* entry = State->MusicOf(music);
  if (entry == nullptr) return Fail(AudioErrorHandle);
  TCommand detach;
  detach.Kind = TCommand::DetachMusic;
  detach.Slot = int32_t(entry - State->Musics.data());
  State->Push(detach);
  entry->ChannelVolumes.clear();
  entry->PlayRequested = false;
  State->Retire(nullptr, std::move(entry->Module));
  LastError = AudioOk;
  return true;
}

bool TAudioMixer::MusicPlayEx(TAudioHandle music, uint32_t position, uint32_t flags, bool reset) {
  if (!State->Open) return Fail(AudioErrorInit);
  TState::TMusicEntry* entry = State->MusicOf(music);
  if (entry == nullptr) return Fail(AudioErrorHandle);
  const int32_t order = int32_t(position & 0xFFFF);
  const int32_t row = int32_t(position >> 16);
  if (order >= entry->Module->Module->get_num_orders()) return Fail(AudioErrorPosition);
  TCommand play;
  play.Kind = TCommand::PlayMusic;
  play.Slot = int32_t(entry - State->Musics.data());
  play.Generation = ++entry->PlaySerial;
  play.Value = order;
  play.Row = row;
  play.Loop = (flags & AudioMusicLoop) != 0;
  play.Reset = reset || position != 0;
  State->Push(play);
  entry->PlayRequested = true;
  LastError = AudioOk;
  return true;
}

bool TAudioMixer::MusicIsPlaying(TAudioHandle music) const {
  TState::TMusicEntry* entry = State->MusicOf(music);
  if (entry == nullptr || !entry->PlayRequested) return false;
  const size_t slot = size_t(entry - State->Musics.data());
  return State->MixState.MusicEnded[slot].load(std::memory_order_acquire) != entry->PlaySerial;
}

int32_t TAudioMixer::MusicGetChannelVol(TAudioHandle music, int32_t channel) {
  if (!State->Open) return Fail(AudioErrorInit), -1;
  TState::TMusicEntry* entry = State->MusicOf(music);
  if (entry == nullptr) return Fail(AudioErrorHandle), -1;
  if (channel < 0 || size_t(channel) >= entry->ChannelVolumes.size())
    return Fail(AudioErrorIllegalParam), -1;
  LastError = AudioOk;
  return entry->ChannelVolumes[size_t(channel)];
}

bool TAudioMixer::MusicSetChannelVol(TAudioHandle music, int32_t channel, int32_t volume) {
  if (!State->Open) return Fail(AudioErrorInit);
  TState::TMusicEntry* entry = State->MusicOf(music);
  if (entry == nullptr) return Fail(AudioErrorHandle);
  if (channel < 0 || size_t(channel) >= entry->ChannelVolumes.size() || volume < 0 || volume > 100)
    return Fail(AudioErrorIllegalParam);
  entry->ChannelVolumes[size_t(channel)] = volume;
  TCommand set;
  set.Kind = TCommand::MusicChannelVol;
  set.Slot = int32_t(entry - State->Musics.data());
  set.Value = channel;
  set.Row = volume;
  State->Push(set);
  LastError = AudioOk;
  return true;
}

std::vector<float> TAudioMixer::RenderNull(size_t frames) {
  if (!State->Open || !State->BackEnd->MixesOnDemand()) return {};
  std::vector<float> out(2 * frames, 0.0f);
  if (!State->Started) return out;
  size_t done = 0;
  while (done < frames) {
    const int32_t n = int32_t(std::min<size_t>(frames - done, kChunkFrames));
    Mix(State->MixState, State->Ring, out.data() + 2 * done, n);
    done += size_t(n);
  }
  State->Collect();
  return out;
}

std::unique_ptr<TAudioMixer> CreateNullAudioMixer(bool outputFails) {
  return std::unique_ptr<TAudioMixer>(new TAudioMixer(MakeNullAudioBackEnd(outputFails)));
}

std::unique_ptr<TAudioMixer> CreateSdlAudioMixer() {
  return std::unique_ptr<TAudioMixer>(new TAudioMixer(MakeSdlAudioBackEnd()));
}
