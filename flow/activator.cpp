/*
 * Both steps read one running clock that this code never resets.
 */
#include "flow/activator.h"

#include "flow/GoogleAds.h"

void activator::Update() {
  time += engine->time.deltaTime;
  if (platform::TimerReached(time, 4.0) && go) go->SetActive(true);
  if (platform::TimerReached(time, 6.0) && ad) ad->FindMenu();
}
