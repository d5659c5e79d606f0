#include "flow/activator.h"

#include "flow/GoogleAds.h"

void activator::Update() {
  time += engine->time.deltaTime;
  if (time >= 4.0f && go) go->SetActive(true);
  if (time >= 6.0f && ad) ad->FindMenu();
}
