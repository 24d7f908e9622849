// Audio: the game's mixer, shaped like the sound library the game was
// written against. Samples are decoded once from WAV bytes in memory and
// played on channels with frequency, volume 0-100 and pan -100..100; tracker
// modules are loaded from files with libopenmpt, played looped, and each of
// their channels has a volume 0-100. Every failing call leaves an error code
// (the numbers of AudioErrorText) for ErrorGetCode.
//
// Two back ends share one mixing core: an SDL2 audio device that mixes in its
// callback (the game thread hands commands over through a lock-free queue;
// the callback neither allocates nor blocks), and a null back end that
// mixes into memory when asked (RenderNull), for tests.
//
// Threading: every member is called from one thread, the game thread.
// Depends on: nothing of the game; SDL2 and libopenmpt inside the .cpp files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Handles: 0 is never a valid handle. Samples, channels and modules have
// handles of their own kinds; one kind is never taken for another.
using TAudioHandle = uint32_t;

// Error codes, by the numbers the game reports them with.
enum TAudioError : int32_t {
  AudioOk = 0,
  AudioErrorMemory = 1,
  AudioErrorFileOpen = 2,
  AudioErrorDriver = 3,
  AudioErrorHandle = 5,
  AudioErrorFormat = 6,
  AudioErrorPosition = 7,
  AudioErrorInit = 8,
  AudioErrorStart = 9,
  AudioErrorAlready = 14,
  AudioErrorNoChannel = 18,
  AudioErrorIllegalType = 19,
  AudioErrorIllegalParam = 20,
  AudioErrorDevice = 23,
  AudioErrorNotPlaying = 24,
  AudioErrorFrequency = 25,
  AudioErrorFileFormat = 41,
  AudioErrorUnknown = -1,
};

// The text reported for an error code: "" for 0, "???" for a code without
// a text of its own.
std::string AudioErrorText(int32_t code);

// The version GetVersion reports: minor 8 in the high word, major 1 in the
// low word.
constexpr uint32_t AudioVersion = (8u << 16) | 1u;

// Flags. Only the ones the game passes mean something here; others are
// accepted and ignored.
// SampleLoad: when every playback of a sample is busy, a new start takes
// over the one that has played longest (without it the start fails).
constexpr uint32_t AudioSampleOverPos = 0x20000;
// MusicPlayEx: loop the module at its end (without it, it stops there).
constexpr uint32_t AudioMusicLoop = 4;

// Limits of the mixing core.
constexpr int32_t AudioChannelCount = 64;   // sample playbacks at once, all samples
constexpr int32_t AudioMusicCount = 32;     // modules loaded at once
constexpr int32_t AudioMinFrequency = 100;  // Hz, for SamplePlayEx
constexpr int32_t AudioMaxFrequency = 100000;

// A sample as the mixer holds it: frames of 1 or 2 channels as floats in
// -1..1 at the file's rate.
struct TDecodedWav {
  uint32_t Rate = 0;
  uint16_t Channels = 0;
  std::vector<float> Frames;  // interleaved, Channels values per frame
  size_t FrameCount() const { return Channels ? Frames.size() / Channels : 0; }
};

// Decodes a RIFF WAVE file of 8-bit (unsigned) or 16-bit (signed) PCM,
// mono or stereo, 1000..192000 Hz, also in the extensible header form.
// Returns AudioOk, AudioErrorFileFormat for bytes that are not such a
// file, or AudioErrorFormat for a WAVE of another sample format. A data
// chunk that claims more bytes than there are is cut to the whole frames
// present. Never reads outside [data, data + size).
int32_t DecodeWav(const void* data, size_t size, TDecodedWav& out);

// What the mixer knows of a channel, for tests and diagnostics.
struct TAudioChannelInfo {
  bool Playing = false;  // started and not yet ended or stopped
  TAudioHandle Sample = 0;
  int32_t Frequency = 0;  // Hz
  int32_t Volume = 0;     // 0..100
  int32_t Pan = 0;        // -100..100
};

class TAudioBackEnd;

class TAudioMixer {
 public:
  ~TAudioMixer();
  TAudioMixer(const TAudioMixer&) = delete;
  TAudioMixer& operator=(const TAudioMixer&) = delete;

  uint32_t GetVersion() const { return AudioVersion; }
  // Opens the output (device -1 or 0 the default one, any other number
  // AudioErrorDevice) at frequency Hz (8000..192000). The output is paused
  // until Start. A second Init without Free fails with AudioErrorAlready.
  bool Init(int32_t device, uint32_t frequency, uint32_t flags);
  bool Start();
  // Stops everything, frees every sample and module and closes the output.
  // Init may follow again.
  void Free();
  // The code of the last call that can fail (AudioOk when it succeeded).
  int32_t ErrorGetCode() const { return LastError; }
  bool Initialized() const;
  uint32_t OutputRate() const;

  // Decodes a WAV from memory (the bytes are not kept). maxPlaybacks 1..65535.
  TAudioHandle SampleLoad(const void* data, size_t length, int32_t maxPlaybacks, uint32_t flags);
  // Stops the sample's playbacks and frees it.
  bool SampleFree(TAudioHandle sample);
  // Starts the sample from frame start; frequency -1 the sample's own rate,
  // volume 0..100, pan -100 (left) .. 100 (right). Returns the channel, or
  // 0 (AudioErrorNoChannel when all playbacks are busy without
  // AudioSampleOverPos or all channels of the mixer are in use).
  TAudioHandle SamplePlayEx(TAudioHandle sample, uint32_t start, int32_t frequency, int32_t volume,
                            int32_t pan, bool loop);
  // Stops a sample channel (with a short fade, so it does not click) or a
  // module. A channel that has already ended stops successfully.
  bool ChannelStop(TAudioHandle channel);
  TAudioChannelInfo ChannelInfo(TAudioHandle channel) const;

  // Loads a module from a real path (any format libopenmpt reads).
  TAudioHandle MusicLoad(const std::string& path, uint32_t flags);
  bool MusicFree(TAudioHandle music);
  // Plays a module: from the start of the order list when reset (or when
  // position is 0), looped with AudioMusicLoop.
  bool MusicPlayEx(TAudioHandle music, uint32_t position, uint32_t flags, bool reset);
  bool MusicIsPlaying(TAudioHandle music) const;
  // Volume 0..100 of module channel channel; -1 past the last channel (the
  // way to count them) or for a bad handle.
  int32_t MusicGetChannelVol(TAudioHandle music, int32_t channel);
  bool MusicSetChannelVol(TAudioHandle music, int32_t channel, int32_t volume);

  // Null back end only: mixes the next frames frames (stereo, interleaved
  // floats) as the device would have played them. Empty for the SDL back
  // end or before Init.
  std::vector<float> RenderNull(size_t frames);

 private:
  friend std::unique_ptr<TAudioMixer> CreateSdlAudioMixer();
  friend std::unique_ptr<TAudioMixer> CreateNullAudioMixer(bool outputFails);
  struct TState;
  explicit TAudioMixer(std::unique_ptr<TAudioBackEnd> backEnd);
  bool Fail(int32_t code);
  std::unique_ptr<TState> State;
  int32_t LastError = AudioOk;
};

// The SDL2 device back end. Init fails with AudioErrorDriver when no audio
// device can be opened, and also for SDL's "dummy" driver, which stands
// for a machine without sound; SDL's "disk" driver (SDL_AUDIODRIVER=disk)
// writes what would be heard to a file.
std::unique_ptr<TAudioMixer> CreateSdlAudioMixer();
// The null back end; with outputFails its Init fails as a machine without
// an audio device does.
std::unique_ptr<TAudioMixer> CreateNullAudioMixer(bool outputFails = false);
