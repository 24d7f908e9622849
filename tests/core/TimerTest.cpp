// The interval timers on an injected counter: steps from a fast loop, the
// burst after a stall, period 0, the rate window and period changes.
#include <gtest/gtest.h>

#include <cmath>

#include "core/uTimer.h"
#include "platform/System.h"

namespace {

int64_t FakeNow = 0;

class TimerTest : public ::testing::Test {
 protected:
  // 1.2 MHz keeps the periods used here exact in a float: 1/60 s is 20000
  // ticks, 5 ms is 6000.
  static constexpr int64_t kFrequency = 1200000;
  void UseFrequency(int64_t frequency) {
    FakeNow = 1000;  // not 0: the counter's origin must not matter
    SetCounterSource([] { return FakeNow; }, frequency);
    ReadCounterFrequency();
  }
  void SetUp() override { UseFrequency(kFrequency); }
  void TearDown() override {
    SetCounterSource(nullptr, 0);
    ReadCounterFrequency();
  }
  int32_t TickAfter(TRateTimer& timer, int64_t ticks) {
    FakeNow += ticks;
    return TickTimer(timer);
  }
};

TEST_F(TimerTest, FastLoopYieldsSixtyStepsASecond) {
  ASSERT_EQ(CounterFrequency, kFrequency);
  TRateTimer timer;
  StartTimer(timer, 1.0 / 60);
  int32_t steps = 0, passesWithStep = 0, lastStepPass = 0;
  // 201 passes of 5 ms: the first pass past one second closes the window.
  for (int pass = 1; pass <= 201; ++pass) {
    const int32_t n = TickAfter(timer, 6000);
    ASSERT_LE(n, 1) << "pass " << pass;
    if (n == 1) {
      if (lastStepPass > 0) {
        EXPECT_GE(pass - lastStepPass, 3);
        EXPECT_LE(pass - lastStepPass, 4);
      }
      lastStepPass = pass;
      ++passesWithStep;
    }
    steps += n;
    if (pass < 201) {
      EXPECT_EQ(timer.Rate, 0) << "pass " << pass;
    }
  }
  EXPECT_EQ(steps, 60);
  EXPECT_EQ(passesWithStep, 60);
  // 60 events over the 1.005 s the window really lasted.
  EXPECT_NEAR(timer.Rate, 60.0, 0.5);
  EXPECT_EQ(timer.Events, 0);

  // The rate holds window after window, and no step is lost.
  for (int pass = 0; pass < 9 * 200; ++pass) {
    steps += TickAfter(timer, 6000);
    EXPECT_NEAR(timer.Rate, 60.0, 0.7);
  }
  EXPECT_EQ(steps, 600);
}

TEST_F(TimerTest, StallIsMadeUpInOnePass) {
  TRateTimer timer;
  StartTimer(timer, 1.0 / 60);
  for (int pass = 0; pass < 37; ++pass) TickAfter(timer, 6000);
  EXPECT_EQ(TickAfter(timer, 2 * kFrequency), 120);
  EXPECT_EQ(TickAfter(timer, 1), 0);
}

TEST_F(TimerTest, PeriodZeroFiresOnEveryTick) {
  TRateTimer timer;
  StartTimer(timer, 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TickAfter(timer, 0), 1);
  // 100 ticks spread over just over a second.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(TickAfter(timer, 12001), 1);
  EXPECT_NEAR(timer.Rate, 105.0 / 1.0000833, 0.01);
}

TEST_F(TimerTest, RateStaysZeroUntilMoreThanASecond) {
  TRateTimer timer;
  StartTimer(timer, 1.0 / 60);
  for (int pass = 0; pass < 200; ++pass) TickAfter(timer, 6000);
  EXPECT_EQ(timer.Rate, 0) << "exactly one second is not more than one";
  EXPECT_GT(timer.Events, 0);
  TickAfter(timer, 1);
  EXPECT_GT(timer.Rate, 0);
}

TEST_F(TimerTest, PeriodChangeKeepsPendingTimeButRestartDropsIt) {
  TRateTimer timer;
  StartTimer(timer, 1.0 / 60);
  EXPECT_EQ(TickAfter(timer, 15000), 0);
  SetTimerPeriod(timer, 1.0 / 120);  // 10000 ticks; 15000 are pending
  EXPECT_EQ(TickAfter(timer, 0), 1);
  EXPECT_EQ(TickAfter(timer, 5001), 1);

  const int32_t events = timer.Events;
  StartTimer(timer, 1.0 / 120);
  EXPECT_EQ(timer.Events, events);
  EXPECT_EQ(TickAfter(timer, 9999), 0);
}

// A nanosecond counter after a very long stall (a suspended machine): the
// float pending time no longer registers one period, yet the tick ends and
// counts about the right number of steps.
TEST_F(TimerTest, HugeStallStillEnds) {
  UseFrequency(1000000000);
  TRateTimer timer;
  StartTimer(timer, 1.0 / 300);
  const int64_t hours = 100;
  const int32_t n = TickAfter(timer, hours * 3600 * 1000000000);
  EXPECT_NEAR(n, hours * 3600 * 300, hours * 3600 * 300 / 100);
  EXPECT_LE(timer.Pending, timer.Period);
}

TEST_F(TimerTest, NegativePeriodYieldsNothing) {
  TRateTimer timer;
  StartTimer(timer, -1.0);
  EXPECT_EQ(TickAfter(timer, 5 * kFrequency), 0);
}

}  // namespace
