#include <gtest/gtest.h>

#include "platform/core/Clock.h"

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
    s.time = c.carried;
    ClockConfig cfg;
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
