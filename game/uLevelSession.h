// uLevelSession: one attempt at one level, started exactly as the game
// screen starts it and stepped exactly as the frame steps it. The game
// screen, the headless runner, the level tests and the benchmark all go
// through here, so "plays identically" is one piece of code.
// - StartLevel / StartCounters: the game screen's creation steps that touch
//   the rules (the seed, the keyboard, the map; the counters), in its order.
// - StepLevel: one step of the frame's loop (keyboard poll, map, clock).
// - ReplayAttempt: Rewind. The attempt played again from its start, quietly,
//   up to an earlier step, with the keys the key log holds; exact, because
//   the rules are, and the log keeps only that timeline.
// - TLevelSession: both, for programs without a screen; it owns the map.
// Depends on: uMap, uGameHost, uInput (the keyboard), uFrame (StepCounter),
// uUtil (Random), uT (quiet reports), uSamples (no sounds while replaying).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/uGameHost.h"
#include "game/uLevels.h"
#include "game/uMap.h"

// The seed every attempt starts from, so that identical keys give an
// identical level.
constexpr uint32_t LevelSeed = 500;

// CurrentGame := host; Random seeded with LevelSeed; the keyboard (when
// there is one) starts recording; the map loads level, or without one the
// level the settings and host name (TMap()). The caller owns the map and
// withdraws the host (CurrentGame := none) before freeing it.
TMap* StartLevel(TGameHost& host, const TLevelEntry* level);
// The counters the host starts with: the Diamonds the level needs, no Mines.
void StartCounters(TGameHost& host, const TMap& map);
// One step: the keyboard poll, the map's step, StepCounter + 1.
void StepLevel(TMap& map);

// The key log holds every key change of the attempt's first steps steps
// (a full log lets later changes go, and a demo logs none).
bool KeyLogHolds(int64_t steps);

// Plays the attempt on map again from its start up to step steps, as
// StartLevel and StepLevel played it, with the key changes the key log
// holds for those steps; the log then holds exactly them (the kept
// timeline), and the keyboard keeps its own source and recording state.
// Quietly: no sound is asked for and no report written or shown, since
// every replayed step was played and reported before. host becomes
// CurrentGame and is told everything again from StartCounters on, so it
// forgets its counters first; beforeStep runs before each replayed step
// with its number (from 1), where the game screen's own step work runs.
// StepCounter runs as though the replayed steps had led up to now. False,
// with nothing changed, when the map holds no level or the log does not
// hold those steps.
bool ReplayAttempt(TGameHost& host, TMap& map, int64_t steps,
                   const std::function<void(int64_t step)>& beforeStep = {});

class TLevelSession {
 public:
  // StartLevel, then StartCounters when the level loaded. The presentation
  // generator is seeded too, so effects repeat between attempts.
  TLevelSession(TGameHost& host, const TLevelEntry* level);
  // As the game screen: the host withdraws before the map goes (no late
  // points), then the keyboard stops recording.
  ~TLevelSession();
  TLevelSession(const TLevelSession&) = delete;
  TLevelSession& operator=(const TLevelSession&) = delete;

  bool Loaded() const { return Map_->Loaded; }
  const std::string& LoadError() const { return Map_->LoadError; }
  TMap& Map() const { return *Map_; }
  // Nibbit, while the level is loaded.
  TPlayer* Player() const { return Map_->Player(); }
  // StepLevel, counted in Steps.
  void Step();
  int64_t Steps = 0;
  // Back to step steps (below Steps) by ReplayAttempt; the host forgets
  // its counters first. False when the log does not hold those steps.
  bool Rewind(int64_t steps);

 private:
  TGameHost& Host;
  std::unique_ptr<TMap> Map_;
};
