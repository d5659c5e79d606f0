#include "flow/ContinueGameAfterAd.h"

void ContinueGameAfterAd::Update() {
  time += engine->time.deltaTime;
  if (time > 0.2f) engine->time.timeScale = 1.0f;
}
