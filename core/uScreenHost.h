// uScreenHost: what a screen may ask of the screen root, which lives above
// every screen: the screen to open next, a screen laid over the shown one
// (Help over a level), and a fresh start of the frame's step timers after
// a long set-up. The root (frame/uGroup) implements it and names itself in
// ScreenHost while it exists; without a root nothing is asked.
// Depends on: uBasic.
#pragma once

#include <cstdint>

class TBasic;

class TScreenHost {
 public:
  // The screen to open at the start of a following step (a screen code of
  // uScreenCodes); a later request replaces an earlier one.
  virtual void RequestScreen(uint8_t code) = 0;
  // Appends the screen to the root, under the statistics line; the root
  // owns it from here.
  virtual void AddScreenOver(TBasic* screen) = 0;
  // The step timers start counting from now: the time a screen spent
  // setting up is not caught up in steps.
  virtual void RestartTimers() = 0;

 protected:
  ~TScreenHost() = default;
};

// The screen root while it exists, else none.
extern TScreenHost* ScreenHost;

// Closes a screen in one step: it is freed at the end of this step and the
// root opens next at the start of a following one. A screen already closed
// keeps its request.
void CloseScreen(TBasic& screen, uint8_t next);
