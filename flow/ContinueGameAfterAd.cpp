/*
 * Adds up frame time and restores timeScale once the timer passes 0.2.
 */
#include "flow/ContinueGameAfterAd.h"

void ContinueGameAfterAd::Update() {
  time += engine->time.deltaTime;
  if (platform::TimerPassed(time, 0.2)) engine->time.timeScale = 1.0f;
}
