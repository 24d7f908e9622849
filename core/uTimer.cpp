// uTimer: the interval timers.
#include "core/uTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/System.h"

int64_t CounterFrequency = 0;

void ReadCounterFrequency() { CounterFrequency = PerformanceFrequency(); }

namespace {
// The frequency is read at program start, after the platform's own
// statics exist.
struct TReadAtStart {
  TReadAtStart() { ReadCounterFrequency(); }
} readAtStart;
}  // namespace

void StartTimer(TRateTimer& timer, double seconds) {
  timer.LastCount = PerformanceCounter();
  timer.Period = static_cast<float>(static_cast<double>(CounterFrequency) * seconds);
  timer.Pending = 0;
  timer.Rate = 0;
  timer.WindowStart = timer.LastCount;
}

void SetTimerPeriod(TRateTimer& timer, double seconds) {
  timer.Period = static_cast<float>(static_cast<double>(CounterFrequency) * seconds);
}

int32_t TickTimer(TRateTimer& timer) {
  const int64_t now = PerformanceCounter();
  timer.Pending += static_cast<float>(now - timer.LastCount);
  timer.LastCount = now;
  int32_t n = 0;
  if (timer.Period == 0) {
    n = 1;
    ++timer.Events;
  } else if (timer.Period > 0) {
    while (timer.Pending > timer.Period) {
      const float rest = timer.Pending - timer.Period;
      if (rest == timer.Pending) {
        // So far behind that a float no longer registers one period (hours
        // of a nanosecond counter): count the rest at once instead of
        // looping for ever.
        const double due = std::floor(static_cast<double>(timer.Pending) / timer.Period);
        const int32_t more =
            static_cast<int32_t>(std::min<double>(due, std::numeric_limits<int32_t>::max() - n));
        n += more;
        timer.Events = static_cast<int32_t>(
            std::min<int64_t>(int64_t{timer.Events} + more, std::numeric_limits<int32_t>::max()));
        timer.Pending =
            static_cast<float>(std::fmod(static_cast<double>(timer.Pending), timer.Period));
        break;
      }
      timer.Pending = rest;
      ++n;
      ++timer.Events;
    }
  }
  // A negative period (a negative rate) yields no events rather than an
  // endless loop.
  if (now - timer.WindowStart > CounterFrequency) {
    timer.Rate = static_cast<float>(static_cast<double>(timer.Events) /
                                    static_cast<double>(now - timer.WindowStart) *
                                    static_cast<double>(CounterFrequency));
    timer.Events = 0;
    timer.WindowStart = now;
  }
  return n;
}
