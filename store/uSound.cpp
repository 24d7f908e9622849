// uSound: TSoundDepot (see uSound.h).
#include "store/uSound.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <fstream>
#include <new>
#include <sstream>
#include <vector>

#include "config/uOptions.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "game/uMapWin.h"
#include "platform/Files.h"
#include "store/uGameDat.h"

TSoundDepot* SoundDepot = nullptr;

// [SECTION] Tables

// In load order: "Typing.wav" is loaded twice (as 18, then as 5); 9 stays
// empty.
const std::vector<TSampleRow> SampleTable = {
    {SampleCloud0, "\\Sound\\Wav\\Eat4.wav", 1, 4},        // eating a Cloud, Thundercloud or Mine
    {SampleCloud1, "\\Sound\\Wav\\Eat5.wav", 1, 4},        // eating a Cloud (other half)
    {SampleStep, "\\Sound\\Wav\\Step2.wav", 1, 4},         // a step into an empty cell
    {SampleExplosion, "\\Sound\\Wav\\Explode.wav", 1, 4},  // an explosion
    {SampleDiamondEaten, "\\Sound\\Wav\\EatDiam.wav", 1, 4},   // eating a Diamond
    {SampleFallLoud, "\\Sound\\Wav\\FallLoud.wav", 5, 4},      // (unused)
    {SampleDiamondLands, "\\Sound\\Wav\\FallDiam.wav", 5, 4},  // a Diamond landing
    {SamplePush, "\\Sound\\Wav\\Push3.wav", 10, 4},            // pushing
    {SampleLick, "\\Sound\\Wav\\StayEat.wav", 10, 4},          // eating without moving
    {SamplePipe, "\\Sound\\Wav\\Piping.wav", 10, 4},           // in a pipe
    {SampleScare, "\\Sound\\Wav\\Scare4.wav", 10, 4},          // (unused)
    {SampleExitEnter, "\\Sound\\Wav\\Exit0.wav", 50, 4},       // entering the exit
    {SampleExitLeave, "\\Sound\\Wav\\Exit1.wav", 50, 4},       // leaving through the exit
    {SampleLightning, "\\Sound\\Wav\\Bug1.wav", 10, 4},        // lightning in a Thundercloud
    {SampleButtonClick, "\\Sound\\Wav\\ButClick.wav", 1, 4},   // a button pressed
    {SampleListClick, "\\Sound\\Wav\\ButClick2.wav", 1, 4},    // list choices, pause, help
    {SampleTyping, "\\Sound\\Wav\\Typing.wav", 1, 4},          // typing in a text input
    {SampleDropletLands, "\\Sound\\Wav\\Typing.wav", 5, 4},    // a Droplet landing
    {SampleWord0, "\\Sound\\Wav\\Word0.wav", 10, 4},           // reading a question aloud
    {SampleWord1, "\\Sound\\Wav\\Word1.wav", 10, 4},
    {SampleWord2, "\\Sound\\Wav\\Word2.wav", 10, 4},
    {SampleWord3, "\\Sound\\Wav\\Word3.wav", 10, 4},
    {SampleHurt, "\\Sound\\Wav\\Cry1.wav", 5, 4},          // hurt
    {SamplePlane, "\\Sound\\Wav\\PlaneSound.wav", 10, 1},  // a plane passing
};

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
// A file's path in the platform's own form.
std::string QuotedPath(const std::string& path) { return Quoted(ShownPath(path)); }

}  // namespace

// [SECTION] Life cycle

TSoundDepot::TSoundDepot(TPlatformWindow*, std::unique_ptr<TAudioMixer> mixer)
    : Audio(mixer ? std::move(mixer) : CreateSdlAudioMixer()) {
  // A mixer of another version would be a build fault; sound stays off
  // rather than failing on every call.
  if (Audio->GetVersion() != AudioVersion) {
    ShowMessageBox("BASS version 1.8 was not loaded");
    Options.SoundEnabled = 0;
    return;
  }
  if (Options.SoundEnabled) {
    Audio->Free();
    if (!Audio->Init(-1, 44100, 32)) {
      ReportError("Can't initialize digital sound system");
      ReportError(AudioErrorText(Audio->ErrorGetCode()));
      ReportError("Verify flag \"Sound Enabled\" in Wormdrift options");
      Options.SoundEnabled = 0;
    } else {
      Audio->Start();
    }
  }
  LoadSamples();
  LoadMusic();
  CurrentMusic = -1;
  for (TSoundRequest& request : Requests) request.Distance = NoRequestDistance;
}

TSoundDepot::~TSoundDepot() {
  // Freed whatever the setting says now: a failed start loaded nothing.
  FreeSamples();
  FreeMusic();
  Audio->Free();
  if (SoundDepot == this) SoundDepot = nullptr;
  if (SampleRequests == this) SampleRequests = nullptr;
}

bool TSoundDepot::SoundOff() const { return Options.SoundEnabled == 0; }

void TSoundDepot::ReportAudioError(const std::string& path) const {
  ReportError("Bass error: " + Quoted(AudioErrorText(Audio->ErrorGetCode())) +
              (path.empty() ? "" : " for " + QuotedPath(path)));
}

// [SECTION] Samples

void TSoundDepot::InitSample(const std::string& path, int32_t number, int32_t minInterval,
                             int32_t voices) {
  if (SoundOff()) return;
  if (number < 0 || number >= SoundSampleCount || voices < 1 || voices > SoundVoiceCount) {
    ReportError("TSoundDepot.InitSample : bad sample number or voices " + QuotedPath(path));
    return;
  }
  if (!FileExists(path)) {
    ReportError("TSoundDepot.InitSample : file doesn't exists " + QuotedPath(path));
    return;
  }
  TSoundSample& sample = Samples[number];
  for (TSoundVoice& voice : sample.Voice) {
    if (voice.Sample != 0) Audio->SampleFree(voice.Sample);
    voice = TSoundVoice{};
  }
  sample.Voices = 0;
  sample.Data.clear();
  sample.DataSize = 0;
  try {
    const int64_t size = FileSize64(path);
    std::vector<uint8_t> data;
    if (size >= 0 && size <= INT32_MAX) data = ReadWholeFile(path, "TSoundDepot.InitSample");
    if (size < 0 || size > INT32_MAX) {
      ReportError("TSoundDepot.InitSample : can't read file " + QuotedPath(path));
      return;
    }
    sample.Data = std::move(data);
  } catch (const std::bad_alloc&) {
    ReportError("TSoundDepot.InitSample : Out of memory");
    return;
  } catch (...) {
    ReportError("TSoundDepot.InitSample : can't read file " + QuotedPath(path));
    return;
  }
  sample.DataSize = int32_t(sample.Data.size());
  sample.NextVoice = voices - 1;
  sample.LastPlay = -minInterval;
  sample.MinInterval = minInterval;
  // Each voice is a copy of its own, so a number can sound several times.
  for (int32_t v = 0; v < voices; ++v) {
    const TAudioHandle handle =
        Audio->SampleLoad(sample.Data.data(), sample.Data.size(), 3, AudioSampleOverPos);
    if (handle == 0) {
      // The copies are alike: one failure is reported once and the number
      // stays silent, so its plays do not report it again and again.
      ReportAudioError(path);
      for (TSoundVoice& voice : sample.Voice) {
        if (voice.Sample != 0) Audio->SampleFree(voice.Sample);
        voice = TSoundVoice{};
      }
      return;
    }
    sample.Voice[v] = TSoundVoice{handle, 0};
  }
  sample.Voices = voices;
}

void TSoundDepot::LoadSamples() {
  if (SoundOff()) return;
  for (const TSampleRow& row : SampleTable)
    InitSample(ProgramDir + row.File, row.Number, row.MinInterval, row.Voices);
}

void TSoundDepot::FreeSamples() {
  for (TSoundSample& sample : Samples) {
    for (TSoundVoice& voice : sample.Voice) {
      if (voice.Sample != 0 && Audio->Initialized()) Audio->SampleFree(voice.Sample);
      voice = TSoundVoice{};
    }
    sample.Voices = 0;
    sample.Data.clear();
    sample.Data.shrink_to_fit();
    sample.DataSize = 0;
  }
}

bool TSoundDepot::MayPlay(int32_t number) const {
  if (SoundOff() || number < 0 || number >= SoundSampleCount) return false;
  const TSoundSample& sample = Samples[number];
  return Age - sample.LastPlay >= sample.MinInterval;
}

void TSoundDepot::Play(int32_t number) {
  if (SoundOff()) return;
  if (number < 0 || number >= SoundSampleCount) {
    ReportError("TSoundDepot.Play : no sample " + std::to_string(number));
    return;
  }
  TSoundSample& sample = Samples[number];
  if (sample.Voices <= 0) return;
  TSoundVoice& voice = sample.Voice[sample.NextVoice];
  if (voice.Channel != 0 && !Audio->ChannelStop(voice.Channel)) ReportAudioError();
  voice.Channel = Audio->SamplePlayEx(voice.Sample, 0, -1, EffectVolume(1.0f), 0, false);
  if (voice.Channel == 0) ReportAudioError();
  sample.LastPlay = Age;
  sample.NextVoice = (sample.NextVoice + 1) % sample.Voices;
}

void TSoundDepot::PlayEx(int32_t number, int32_t frequency, int32_t pan, int32_t volume) {
  if (SoundOff() || number < 0 || number >= SoundSampleCount) return;
  TSoundSample& sample = Samples[number];
  if (sample.Voices <= 0) return;
  TSoundVoice& voice = sample.Voice[sample.NextVoice];
  if (voice.Channel != 0 && !Audio->ChannelStop(voice.Channel)) ReportAudioError();
  voice.Channel = Audio->SamplePlayEx(voice.Sample, 0, frequency, std::clamp(volume, 0, 100),
                                      std::clamp(pan, -100, 100), false);
  sample.LastPlay = Age;
  sample.NextVoice = (sample.NextVoice + 1) % sample.Voices;
}

// [SECTION] Volumes and positions

namespace {
// trunc of a product into 0..100; a damaged store value (NaN, out of
// range) gives silence or full volume, never an invalid call.
int32_t Percent(double value) {
  if (!(value > 0)) return 0;
  return std::min(100, int32_t(std::trunc(std::min(value, 100.0))));
}
}  // namespace

int32_t TSoundDepot::EffectVolume(float v) const {
  return Percent(double(v) * double(GameDat.SoundVolume) * 100.0);
}

int32_t TSoundDepot::MusicVolumeOf(float factor) const {
  return Percent(double(factor) * double(GameDat.MusicVolume) * 100.0);
}

int32_t TSoundDepot::PanFor(float dx) const {
  const double pan = std::trunc(0.4 * double(dx) * double(HalfViewWidth));
  if (std::isnan(pan)) return 0;
  return int32_t(std::clamp(pan, -100.0, 100.0));
}

int32_t TSoundDepot::VolumeFor(float distance) const {
  const double r =
      std::sqrt(double(HalfViewWidth) * HalfViewWidth + double(HalfViewHeight) * HalfViewHeight);
  const double d = distance;
  if (!(d >= 0)) return 0;
  // Without a view there is no area to hear: only the listener's own cell.
  if (!(r > 0)) return d <= 0 ? EffectVolume(1.0f) : 0;
  if (d < r) return EffectVolume(1.0f);
  if (d >= 3 * r) return 0;
  return Percent((3 * r - d) / (2 * r) * double(GameDat.SoundVolume) * 100.0);
}

// [SECTION] Positional requests

void TSoundDepot::RequestSound(int32_t number, float x, float y) {
  if (SoundOff() || number < 0 || number >= SoundSampleCount) return;
  const float dx = x - ViewCenterX;
  const float dy = y - ViewCenterY;
  const float d = std::sqrt(dx * dx + dy * dy);
  TSoundRequest& request = Requests[number];
  if (!(d < request.Distance)) return;
  request = TSoundRequest{dx, dy, d, number};
  Pending[number] = 1;
  HighestPending = std::max(HighestPending, number);
}

void TSoundDepot::FlushRequests() {
  if (SoundOff()) return;
  for (int32_t number = 0; number <= HighestPending; ++number) {
    if (!Pending[number]) continue;
    PlayRequest(Requests[number]);
    Requests[number].Distance = NoRequestDistance;
    Pending[number] = 0;
  }
  HighestPending = -1;
}

void TSoundDepot::PlayRequest(const TSoundRequest& request) {
  if (SoundOff() || !MayPlay(request.Id)) return;
  const int32_t volume = VolumeFor(request.Distance);
  if (volume > 0) PlayEx(request.Id, -1, PanFor(request.DX), volume);
}

void TSoundDepot::Step() { FlushRequests(); }

// [SECTION] Music

void TSoundDepot::InitMusic(const std::string& path, int32_t slot) {
  if (SoundOff()) return;
  if (slot < 0 || slot >= SoundMusicCount) {
    ReportError("TSoundDepot.InitMusic : bad music slot " + std::to_string(slot));
    return;
  }
  if (Music[slot] != 0) {
    Audio->MusicFree(Music[slot]);
    Music[slot] = 0;
  }
  const TAudioHandle handle = Audio->MusicLoad(ResolvePath(path), 1);
  if (handle == 0) {
    ReportAudioError(path);
    ReportError("TSoundDepot.InitMusic error: can't load music from " + QuotedPath(path));
    return;
  }
  Music[slot] = handle;
}

void TSoundDepot::LoadMusic() {
  if (SoundOff()) return;
  const std::string iniPath = ProgramDir + "\\music.ini";
  if (!FileExists(iniPath)) return;
  const int64_t size = FileSize64(iniPath);
  if (size > MusicIniMaxBytes) {
    ReportError("TSoundDepot.LoadMusic : " + QuotedPath(iniPath) + " has " + std::to_string(size) +
                " bytes, more than a list of tunes; no music is loaded");
    return;
  }
  // A later line for a slot replaces an earlier one, so each slot loads
  // once, with the last good name it is given; reports keep the order of
  // the lines.
  std::vector<TMusicLine> entries;
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadWholeFile(iniPath, "TSoundDepot.LoadMusic");
  } catch (const TFileError& e) {
    ReportError(e.Message);
    return;
  }
  std::istringstream file(std::string(bytes.begin(), bytes.end()));
  std::string line;
  while (std::getline(file, line)) {
    TMusicLine entry = ParseMusicLine(line);
    if (entry.Slot >= 0) entries.push_back(std::move(entry));
  }
  size_t last[SoundMusicCount];
  std::fill(std::begin(last), std::end(last), entries.size());
  for (size_t i = 0; i < entries.size(); ++i)
    if (IsMusicFileName(entries[i].FileName)) last[entries[i].Slot] = i;
  for (size_t i = 0; i < entries.size(); ++i) {
    const TMusicLine& entry = entries[i];
    // The name comes from a data file: it may only name a file of the
    // music folder.
    if (!IsMusicFileName(entry.FileName))
      ReportError("TSoundDepot.LoadMusic : not a file name of \\Sound\\Mus " +
                  Quoted(entry.FileName));
    else if (last[entry.Slot] == i)
      InitMusic(ProgramDir + "\\Sound\\Mus\\" + entry.FileName, entry.Slot);
  }
  SetAllMusicVolume(1.0f);
}

void TSoundDepot::FreeMusic() {
  for (TAudioHandle& music : Music) {
    if (music != 0 && Audio->Initialized()) Audio->MusicFree(music);
    music = 0;
  }
}

void TSoundDepot::SetMusicVolume(int32_t slot, float factor) {
  if (SoundOff() || slot < 0 || slot >= SoundMusicCount || Music[slot] == 0) return;
  int32_t channels = 0;
  while (Audio->MusicGetChannelVol(Music[slot], channels) != -1) ++channels;
  const int32_t volume = MusicVolumeOf(factor);
  for (int32_t c = 0; c < channels; ++c)
    if (!Audio->MusicSetChannelVol(Music[slot], c, volume)) ReportAudioError();
}

void TSoundDepot::SetAllMusicVolume(float factor) {
  if (SoundOff()) return;
  for (int32_t slot = 0; slot < SoundMusicCount; ++slot)
    if (Music[slot] != 0) SetMusicVolume(slot, factor);
}

void TSoundDepot::StopSlot(int32_t slot) {
  // An empty slot was reported when it failed to load; it plays nothing.
  if (slot < 0 || slot >= SoundMusicCount || Music[slot] == 0) return;
  if (!Audio->ChannelStop(Music[slot])) ReportAudioError();
}

void TSoundDepot::PlayMusic(int32_t slot, int32_t mode, uint32_t flags) {
  if (SoundOff()) return;
  if (slot < 0 || slot >= SoundMusicCount) {
    ReportError("TSoundDepot.PlayMusic : bad music slot " + std::to_string(slot));
    return;
  }
  if (mode == 0) {
    StopSlot(CurrentMusic);
  } else if (mode == 2) {
    // Kept only while it really plays: a tune stopped by StopMusic starts again.
    if (slot == CurrentMusic && Music[slot] != 0 && Audio->MusicIsPlaying(Music[slot])) return;
    StopSlot(CurrentMusic);
  }
  if (Music[slot] != 0 && !Audio->MusicPlayEx(Music[slot], 0, flags, true)) ReportAudioError();
  CurrentMusic = slot;
}

void TSoundDepot::StopMusic(int32_t slot) {
  if (SoundOff() || CurrentMusic < 0) return;
  StopSlot(slot);
}
