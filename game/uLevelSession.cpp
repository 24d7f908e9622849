// uLevelSession: see the header.
#include "game/uLevelSession.h"

#include <utility>
#include <vector>

#include "core/uFrame.h"
#include "core/uInput.h"
#include "core/uSamples.h"
#include "core/uT.h"
#include "core/uUtil.h"

TMap* StartLevel(TGameHost& host, const TLevelEntry* level) {
  CurrentGame = &host;
  RandSeed = LevelSeed;
  if (Keyboard) Keyboard->StartRecording();
  return level ? new TMap(level->Level, level->Cells) : new TMap();
}

void StartCounters(TGameHost& host, const TMap& map) {
  host.SetDiamondsLeft(map.LevelData.Header.DiamondsToEat);
  host.SetBombs(0);
}

void StepLevel(TMap& map) {
  PollKeyboard();
  map.Step();
  ++StepCounter;
}

bool KeyLogHolds(int64_t steps) {
  if (!Keyboard || Keyboard->LogPaused || steps < 0) return false;
  return Keyboard->FirstUnloggedStep == 0 || steps < Keyboard->FirstUnloggedStep;
}

namespace {

// What a replay borrows: the keyboard's source, recording and log state,
// and the sounds; given back however the replay ends.
class TReplayLoan {
 public:
  explicit TReplayLoan(TKeyPlayback& playback)
      : Source(std::move(Keyboard->StateSource)),
        Recording(Keyboard->Recording),
        Sounds(SampleRequests) {
    Keyboard->StateSource = PlaybackSource(playback, *Keyboard);
    SampleRequests = nullptr;
  }
  ~TReplayLoan() {
    Keyboard->StateSource = std::move(Source);
    Keyboard->Recording = Recording;
    SampleRequests = Sounds;
  }
  TReplayLoan(const TReplayLoan&) = delete;
  TReplayLoan& operator=(const TReplayLoan&) = delete;

 private:
  TKeyStateSource Source;
  uint8_t Recording;
  TSampleRequests* Sounds;
  TQuietReports Quiet;
};

}  // namespace

bool ReplayAttempt(TGameHost& host, TMap& map, int64_t steps,
                   const std::function<void(int64_t step)>& beforeStep) {
  if (!map.Loaded || !KeyLogHolds(steps)) return false;
  int32_t kept = 0;
  while (kept < Keyboard->LogCount && KeyLog[kept].Step <= steps) ++kept;
  TKeyPlayback playback(std::vector<TKeyChange>(KeyLog, KeyLog + kept));
  TReplayLoan loan(playback);
  // StartLevel's order: the host, the seed, the keyboard, the level.
  CurrentGame = &host;
  RandSeed = LevelSeed;
  Keyboard->StartRecording();
  if (!map.Restart()) return false;
  StartCounters(host, map);
  const uint32_t now = StepCounter;
  StepCounter = now - uint32_t(steps);
  for (int64_t s = 1; s <= steps; ++s) {
    if (beforeStep) beforeStep(s);
    StepLevel(map);
    ++map.Age;
  }
  StepCounter = now;
  return true;
}

TLevelSession::TLevelSession(TGameHost& host, const TLevelEntry* level) : Host(host) {
  PresentationSeed = LevelSeed;
  Map_.reset(StartLevel(host, level));
  if (Map_->Loaded) StartCounters(host, *Map_);
}

TLevelSession::~TLevelSession() {
  if (CurrentGame == &Host) CurrentGame = nullptr;
  Map_.reset();
  if (Keyboard) Keyboard->StopRecording();
}

void TLevelSession::Step() {
  StepLevel(*Map_);
  ++Steps;
}

bool TLevelSession::Rewind(int64_t steps) {
  if (steps > Steps || !ReplayAttempt(Host, *Map_, steps)) return false;
  Steps = steps;
  return true;
}
