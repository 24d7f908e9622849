// uSound: TSoundDepot, all audio of the game. The sampled sounds of
// "\Sound\Wav" (each on up to four voices), the per-step queue of
// positional requests from game objects (the nearest request per sound
// wins; volume and pan come from its distance to the centre of the map
// view), and the tracker music of "music.ini" from "\Sound\Mus".
//
// The screen root creates the depot after loading the player store (whose
// volumes it reads) and frees it after the tree. The depot is a TBasic but
// never in a list: the root's BeforeStep adds one to Age (the sound clock,
// in steps) and calls Step. With Options.SoundEnabled 0 (also after a
// failed start) every operation returns at once.
//
// The in-game music may be several tunes: "music.ini" names the first with
// the key "ingame" and further ones with "ingame2" to "ingame6", which load
// into the spare slots 3 to 7. The game screen brings the tune of its level
// (ChooseInGameMusic) into the in-game slot, which everything else plays.
//
// Depends on: platform/Audio (the mixer), platform/Files, uT (reports,
// ProgramDir), uBasic, uOptions (SoundEnabled), uGameDat (volumes),
// uMapWin (the listening point and the view size).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/uBasic.h"
#include "core/uSamples.h"
#include "platform/Audio.h"

class TPlatformWindow;

constexpr int32_t SoundSampleCount = 256;
constexpr int32_t SoundVoiceCount = 4;
constexpr int32_t SoundMusicCount = 8;
// "music.ini" names a few tunes; a longer file is refused unread.
constexpr int64_t MusicIniMaxBytes = 4096;
// Music slots the game uses.
constexpr int32_t MusicMenu = 0;
constexpr int32_t MusicInGame = 1;
constexpr int32_t MusicIntro = 2;
// Slots of the further in-game tunes ("ingame2" .. "ingame6"), after which
// the in-game music holds at most six tunes.
constexpr int32_t MusicInGameMore = 3;
constexpr int32_t MusicInGameTunes = 1 + SoundMusicCount - MusicInGameMore;
// What every caller of PlayMusic passes: looped.
constexpr uint32_t MusicPlayFlags = 1028;
// The distance of an empty request.
constexpr float NoRequestDistance = 1.0E20f;

struct TSoundVoice {
  TAudioHandle Sample = 0;   // this voice's own copy of the sample
  TAudioHandle Channel = 0;  // last started on it; 0 none
};

struct TSoundSample {
  std::vector<uint8_t> Data;  // the file's bytes
  int32_t DataSize = 0;
  int32_t Voices = 0;  // 0: the number plays nothing
  std::array<TSoundVoice, SoundVoiceCount> Voice;
  int32_t NextVoice = 0;
  int32_t LastPlay = 0;     // sound clock of the last start
  int32_t MinInterval = 0;  // steps
};

struct TSoundRequest {
  float DX = 0;  // cells from the listener
  float DY = 0;
  float Distance = NoRequestDistance;
  int32_t Id = 0;
};

// One row of the sample table, in load order.
struct TSampleRow {
  int32_t Number;
  const char* File;  // relative to the program folder
  int32_t MinInterval;
  int32_t Voices;
};
extern const std::vector<TSampleRow> SampleTable;

// One line of "music.ini": the slot its key names (-1 for another key or an
// empty line) and the file name with every space removed. Inline, with
// IsMusicFileName, so the fuzz target needs nothing else of the game.
struct TMusicLine {
  int32_t Slot = -1;
  std::string FileName;
};

// Skip leading spaces; the key runs to the next space and is compared in
// lower case; the rest of the line after that space, without any space, is
// the file name. A line end (CR LF files) is not part of the name.
inline TMusicLine ParseMusicLine(const std::string& line) {
  struct TMusicKey {
    const char* Key;
    int32_t Slot;
  };
  static constexpr TMusicKey keys[] = {{"intro", MusicIntro},
                                       {"menu", MusicMenu},
                                       {"ingame", MusicInGame},
                                       {"ingame2", MusicInGameMore},
                                       {"ingame3", MusicInGameMore + 1},
                                       {"ingame4", MusicInGameMore + 2},
                                       {"ingame5", MusicInGameMore + 3},
                                       {"ingame6", MusicInGameMore + 4}};
  std::string text = line;
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  const size_t space = text.find(' ', at);
  std::string key = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  TMusicLine result;
  if (space != std::string::npos) {
    result.FileName = text.substr(space + 1);
    std::erase(result.FileName, ' ');
  }
  for (const TMusicKey& row : keys)
    if (key == row.Key) result.Slot = row.Slot;
  return result;
}

// A name from "music.ini" that stays inside "\Sound\Mus": not empty, not
// "." or "..", without separators, drive colons or NUL.
inline bool IsMusicFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string("/\\\0:", 4)) == std::string::npos;
}

class TSoundDepot : public TBasic, public TSampleRequests {
 public:
  int32_t CurrentMusic = -1;  // music slot last started; -1 none
  std::array<TSoundSample, SoundSampleCount> Samples;
  std::array<TAudioHandle, SoundMusicCount> Music{};  // 0: not loaded
  std::array<TSoundRequest, SoundSampleCount> Requests;
  std::array<uint8_t, SoundSampleCount> Pending{};
  int32_t HighestPending = -1;
  // The in-game tunes as loaded, in the order of their keys; whichever is
  // chosen sits in slot MusicInGame, the others in the spare slots.
  std::vector<TAudioHandle> InGameTunes;

  // Create: starts the mixer (the SDL device unless a mixer is given),
  // loads the samples and the music. A failed start is reported and turns
  // sound off for the run; the settings file is not changed.
  explicit TSoundDepot(TPlatformWindow* window, std::unique_ptr<TAudioMixer> mixer = nullptr);
  // Destroy: FreeSamples, FreeMusic, then the mixer is closed.
  ~TSoundDepot() override;

  // Loads one sample file onto voices (1..4) separate copies.
  void InitSample(const std::string& path, int32_t number, int32_t minInterval, int32_t voices);
  // Loads one module into music slot (0..7); a failure leaves the slot empty.
  void InitMusic(const std::string& path, int32_t slot);

  // Age - LastPlay >= MinInterval; false with sound off.
  bool MayPlay(int32_t number) const;
  // Full effect volume, centre, the sample's own frequency; no interval check.
  void Play(int32_t number);
  // As Play with these values (frequency -1: the sample's own); a failed
  // start is not reported.
  void PlayEx(int32_t number, int32_t frequency, int32_t pan, int32_t volume);
  // The pan of a sound dx cells right of the listener.
  int32_t PanFor(float dx) const;
  // Full effect volume within R (the half diagonal of the view in cells),
  // falling linearly to 0 at 3R.
  int32_t VolumeFor(float distance) const;
  // trunc(v * SoundVolume * 100) and trunc(f * MusicVolume * 100), 0..100.
  int32_t EffectVolume(float v) const;
  int32_t MusicVolumeOf(float factor) const;

  // Mode 0 stops the current music first, mode 1 stops nothing, mode 2
  // keeps the slot playing when it is the current music and stops the
  // current music otherwise. Then the slot starts from its beginning.
  void PlayMusic(int32_t slot, int32_t mode, uint32_t flags);
  // Stops the slot's music; CurrentMusic stays as it was.
  void StopMusic(int32_t slot);
  // Puts in-game tune index (modulo their count) into slot MusicInGame,
  // trading places with the tune there, which is stopped if it plays.
  // The same index always gives the same tune.
  void ChooseInGameMusic(int32_t index);

  // Plays this step's requests.
  void Step() override;
  std::string ClassName() const override { return "TSoundDepot"; }

  virtual void FreeSamples();
  virtual void FreeMusic();
  // A positional request from a game object at map position (x, y) cells.
  void RequestSound(int32_t number, float x, float y) override;
  void PlaySpoken(int32_t number, int32_t frequency, float volume) override {
    PlayEx(number, frequency, 0, EffectVolume(volume));
  }
  virtual void FlushRequests();
  virtual void PlayRequest(const TSoundRequest& request);
  virtual void SetMusicVolume(int32_t slot, float factor);
  virtual void SetAllMusicVolume(float factor);
  virtual void LoadSamples();
  virtual void LoadMusic();

  // The mixer underneath (tests render from the null one).
  TAudioMixer& Mixer() const { return *Audio; }

 private:
  bool SoundOff() const;
  // The mixer's last error; path, when given, names the file it failed on.
  void ReportAudioError(const std::string& path = "") const;
  void StopSlot(int32_t slot);
  std::unique_ptr<TAudioMixer> Audio;
};

// The one depot, while the screen root holds it.
extern TSoundDepot* SoundDepot;
