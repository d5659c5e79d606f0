#include "flow/activator.h"

#include "flow/GoogleAds.h"

namespace {
// Sums of frame times land a hair off a whole-step threshold; this keeps them on the step they name.
constexpr float kTimeSlack = 1e-4f;
}  // namespace

void activator::Update() {
  time += engine->time.deltaTime;
  if (time >= 4.0f - kTimeSlack && go) go->SetActive(true);
  if (time >= 6.0f - kTimeSlack && ad) ad->FindMenu();
}
