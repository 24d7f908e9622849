// rewindbench: the cost of Rewind a displayed frame. While the rewind runs
// the game screen replays the attempt from its first step to the moment
// shown, once a drawing (ReplayAttempt), so a frame costs one replay; the
// longest is that of the end of the longest level. The level is the
// shipped one whose proof takes the most steps; its proof is played once
// to fill the key log, then every iteration replays it to a share of its
// steps. Reported: milliseconds a frame, the replayed steps, and steps a
// second. The drawing of the frame is not timed (it is that of any frame).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/uFrame.h"
#include "core/uInput.h"
#include "core/uT.h"
#include "game/uGameHost.h"
#include "game/uLevelSession.h"
#include "game/uLevels.h"
#include "game/uProofs.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

struct TBench {
  std::string Fault;
  std::string Name;  // "<collection> <n>: <name>"
  TLevelEntry Level;
  int32_t Index = 0;
  TLevelProof Proof;
  std::unique_ptr<TMyKB> Keyboard_;
  THeadlessGame Host;
  std::unique_ptr<TLevelSession> Session;
  std::unique_ptr<TKeyPlayback> Playback;

  TBench() {
    setenv("WORMDRIFT_MESSAGES", "stderr", 0);
    try {
      ProgramDir = MakePrivateTempFolder("wormdrift-rewindbench");
    } catch (const TFileError& e) {
      Fault = e.Message;
      return;
    }
    FindLongest();
    if (!Fault.empty()) return;
    int32_t result = 0;
    Keyboard_ = std::make_unique<TMyKB>(nullptr, result, "");
    Keyboard = Keyboard_.get();
  }
  ~TBench() {
    Session.reset();
    Keyboard = nullptr;
    std::error_code ec;
    fs::remove_all(ProgramDir, ec);
  }

  // The shipped level whose proof takes the most steps.
  void FindLongest() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(WD_GAME_DIR) / "Collections", ec)) {
      if (e.path().extension() != ".cln") continue;
      const std::string path = e.path().string();
      TProofs proofs;
      auto header = std::make_unique<TCollectionHeader>();
      if (!ReadCollectionProofs(path, proofs).empty() || !ReadCollectionHeader(path, *header))
        continue;
      for (int32_t i = 0; i < header->LevelCount; ++i) {
        const TLevelProof* p = proofs.Of(i);
        if (!p || p->WinStep <= Proof.WinStep) continue;
        TLevelEntry level;
        if (!LoadCollectionLevel(path, i, level.Level, level.Cells)) continue;
        Level = level;
        Index = i;
        Proof = *p;
        Name =
            e.path().stem().string() + " " + std::to_string(i + 1) + ": " + LevelName(*header, i);
      }
    }
    if (!Proof.Proven()) Fault = "no shipped level with a proof in " WD_GAME_DIR "/Collections";
  }

  // The proof played to its win: the key log holds the whole attempt.
  void PlayProof() {
    Session.reset();
    Host = THeadlessGame{};
    Host.LevelIndex = Index;
    Playback = std::make_unique<TKeyPlayback>(Proof.Changes);
    Keyboard->StateSource = PlaybackSource(*Playback, *Keyboard);
    StepCounter = 0;
    Session = std::make_unique<TLevelSession>(Host, &Level);
    while (Session->Steps < Proof.WinStep) Session->Step();
  }
};

TBench& Bench() {
  static TBench bench;
  return bench;
}

void RewindFrame(benchmark::State& state) {
  TBench& b = Bench();
  if (!b.Fault.empty()) {
    state.SkipWithError(b.Fault.c_str());
    return;
  }
  b.PlayProof();
  const int64_t steps = int64_t(b.Proof.WinStep) * state.range(0) / 100;
  for (auto _ : state) {
    b.Host = THeadlessGame{};
    b.Host.LevelIndex = b.Index;
    if (!ReplayAttempt(b.Host, b.Session->Map(), steps)) {
      state.SkipWithError("the replay was refused");
      return;
    }
  }
  state.counters["steps"] = double(steps);
  state.counters["steps/s"] =
      benchmark::Counter(double(steps), benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(b.Name + ", " + std::to_string(state.range(0)) + "% of " +
                 std::to_string(b.Proof.WinStep) + " steps");
}

BENCHMARK(RewindFrame)
    ->ArgName("percent")
    ->Arg(25)
    ->Arg(50)
    ->Arg(75)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
