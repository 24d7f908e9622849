// uLevelSession: see the header.
#include "game/uLevelSession.h"

#include "core/uFrame.h"
#include "core/uInput.h"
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
