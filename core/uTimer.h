// uTimer: interval timers over the high-resolution counter. A timer turns
// elapsed counter ticks into a number of events due now and measures their
// rate over windows of just over one second. Depends on: platform/System.
#pragma once

#include <cstdint>

// A plain record of 32 bytes.
struct TRateTimer {
  int64_t LastCount = 0;    // counter at the last tick or start
  float Period = 0;         // counter ticks per event; 0: one event per tick
  float Pending = 0;        // ticks accumulated, not yet turned into events
  int32_t Events = 0;       // events since the current rate window began
  float Rate = 0;           // events per second over the last full window
  int64_t WindowStart = 0;  // counter where the current rate window began
};
static_assert(sizeof(TRateTimer) == 32, "TRateTimer is a 32-byte record");

// Counter ticks per second, read once when the program starts.
extern int64_t CounterFrequency;
// Reads CounterFrequency again: after a test or the automation hook has
// replaced the counter source.
void ReadCounterFrequency();

// Restarts the timer now with a period of seconds; Events keeps its value.
void StartTimer(TRateTimer& timer, double seconds);
// Changes the period only, so pending time carries over.
void SetTimerPeriod(TRateTimer& timer, double seconds);
// The number of events due now. No upper bound: after a stall every missed
// event is due at once. A negative period yields none.
int32_t TickTimer(TRateTimer& timer);
