/*
 * Feeds hand-picked wall times into AdvanceClock and checks how many fixed steps and how much game
 * time come out. The clock tests own their ClockState, which AdvanceClock updates in place, so
 * earlier calls decide how much lag a later call starts with. The last test leaves the clock out
 * and sums steps by hand to check the two timer comparisons.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/Time.h"

using namespace platform;

TEST(Clock, FramesToStepsTable) {
  struct Case {
    const char* what;
    double carried;  // fixed-time lag already accumulated
    double wall;
    float scale;
    int steps;
    float delta;
  };
  const Case cases[] = {
      {"one step exactly", 0.0, 0.02, 1.0f, 1, 0.02f},
      {"short frame carries", 0.0, 0.015, 1.0f, 0, 0.015f},
      {"carried remainder completes a step", 0.015, 0.01, 1.0f, 1, 0.01f},
      {"long frame runs several steps", 0.0, 0.1, 1.0f, 5, 0.1f},
      {"half speed", 0.0, 0.04, 0.5f, 1, 0.02f},
      {"paused", 0.0, 0.1, 0.0f, 0, 0.0f},
      {"slow frame capped at max delta", 0.0, 5.0, 1.0f, 10, 0.2f},
  };
  for (const Case& c : cases) {
    ClockState s;
    // fixedTime keeps its start value, so the carried time is pure lag. With 0.015 carried and
    // 0.01 of wall time, 0.025 is owed: one 0.02 step runs and 0.005 stays for later.
    s.time = c.carried;
    ClockConfig cfg;
    // Two limits act on the 5 s frame: 0.25 s would still owe twelve steps, so the cap of ten cuts
    // the delta further, to 10 * 0.02 = 0.2 s.
    cfg.maximumDeltaTime = 0.25f;
    cfg.maxFixedSteps = 10;
    ClockTick t = AdvanceClock(s, c.wall, c.scale, cfg);
    EXPECT_EQ(t.fixedSteps, c.steps) << c.what;
    EXPECT_NEAR(t.deltaTime, c.delta, 1e-6) << c.what;
    EXPECT_LE(s.fixedTime, s.time + 1e-9) << c.what;
    EXPECT_GT(s.fixedTime + cfg.fixedStep, s.time - 1e-9) << c.what << ": no step left owed";
  }
}

TEST(Clock, StepCapDropsGameTimeInsteadOfSpiralling) {
  ClockState s;
  ClockConfig cfg;
  cfg.maximumDeltaTime = 1.0f;
  cfg.maxFixedSteps = 3;
  ClockTick t = AdvanceClock(s, 1.0, 1.0f, cfg);
  EXPECT_EQ(t.fixedSteps, 3);
  // Game time moves by the three steps that ran, 3 * 0.02, while the unscaled delta keeps the full
  // second.
  EXPECT_NEAR(s.time, 0.06, 1e-6);
  EXPECT_NEAR(t.unscaledDeltaTime, 1.0f, 1e-6);
  // The next ordinary frame is not owed the dropped time.
  t = AdvanceClock(s, 0.02, 1.0f, cfg);
  EXPECT_EQ(t.fixedSteps, 1);
}

TEST(Clock, LongRunDoesNotDrift) {
  ClockState s;
  ClockConfig cfg;
  long steps = 0;
  for (int i = 0; i < 60 * 3600; ++i) steps += AdvanceClock(s, 1.0 / 60.0, 1.0f, cfg).fixedSteps;
  EXPECT_NEAR(static_cast<double>(steps), 3600.0 / 0.02, 1.0);
}

TEST(Clock, StepTimesAreWholeStepsTimesTheStepAcrossAChangeOfStep) {
  ClockState s;
  ClockConfig cfg;
  for (int i = 0; i < 60 * 3600; ++i) AdvanceClock(s, 1.0 / 60.0, 1.0f, cfg);
  const double step = cfg.fixedStep;
  // Exact equality needs the time to be a step count multiplied by the step; adding 0.02 some
  // 180000 times would gather rounding error.
  EXPECT_EQ(s.fixedTime, static_cast<double>(s.fixedSteps) * step) << "an hour of steps gathers no rounding";
  const double hour = s.fixedTime;
  cfg.fixedStep = 0.01f;
  ClockTick t = AdvanceClock(s, 0.1, 1.0f, cfg);
  EXPECT_EQ(t.fixedSteps, 10);
  // The step count restarts when the step length changes, with the old fixed time as its base, so
  // the first 0.01 step is number 1.
  EXPECT_EQ(t.firstStep, 1);
  EXPECT_EQ(s.fixedTime, hour + 10.0 * static_cast<double>(0.01f)) << "the new step counts from the old one's end";
  EXPECT_EQ(StepTime(s, t.firstStep), hour + static_cast<double>(0.01f));
}

TEST(Clock, SummedStepsReachTheirThresholdOnTheStepTheyName) {
  // The first step at which a timer adding 0.02 s steps meets its threshold, summed in double (and
  // in float for the short ones); one step before it must not.
  struct Case {
    double threshold;
    bool strictly;  // "more than" rather than "at least"
    int step;
    bool floatToo;
  };
  const Case cases[] = {
      {0.2, false, 10, true},    {0.06, false, 3, true},    {0.28, false, 14, true},
      {8.0, false, 400, true},   {0.1, false, 5, true},     {0.0999, false, 5, true},
      {0.1001, false, 6, true},  {0.11, false, 6, true},    {0.1f / 1.5f, false, 4, true},
      {24.0, false, 1200, false}, {0.19, true, 10, true},   {0.2, true, 11, true},
      {5.0, true, 251, true},    {3.7, true, 186, true},
  };
  // As a float, 0.02 is slightly below 0.02, so ten steps sum to just under 0.2. A bare >= would
  // answer on step 11, which is why the timer functions need some tolerance.
  const float h = ClockConfig{}.fixedStep;
  for (const Case& c : cases) {
    auto met = [&](double elapsed) {
      return c.strictly ? TimerPassed(elapsed, c.threshold) : TimerReached(elapsed, c.threshold);
    };
    double d = 0.0;
    float f = 0.0f;
    int firstDouble = -1, firstFloat = -1;
    for (int n = 1; n <= 2000 && (firstDouble < 0 || firstFloat < 0); ++n) {
      d += h;
      f += h;
      if (firstDouble < 0 && met(d)) firstDouble = n;
      if (firstFloat < 0 && met(f)) firstFloat = n;
    }
    EXPECT_EQ(firstDouble, c.step) << c.threshold << (c.strictly ? " passed" : " reached");
    if (c.floatToo) {
      EXPECT_EQ(firstFloat, c.step) << c.threshold << (c.strictly ? " passed" : " reached") << " in float";
    }
  }
}
