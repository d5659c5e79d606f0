#include "flow/ContinueGameAfterAd.h"

namespace {
// Sums of frame times land a hair off a whole-step threshold; this keeps them on the step they name.
constexpr float kTimeSlack = 1e-4f;
}  // namespace

void ContinueGameAfterAd::Update() {
  time += engine->time.deltaTime;
  if (time > 0.2f + kTimeSlack) engine->time.timeScale = 1.0f;
}
