/*
 * Sets the bar's width from the offer time left: 1.85 of 3.7 gives 200 of 400.
 */
#include "flow/AdOfferPanel.h"

#include <algorithm>

#include "flow/death_cam.h"
#include "platform/ui/UIRect.h"

void AdOfferPanel::Update() {
  if (!cam || !bar) return;
  const float left = offerTime > 0.0f ? std::clamp(1.0f - static_cast<float>(cam->adTime) / offerTime, 0.0f, 1.0f) : 0.0f;
  bar->sizeDelta.x = width * left;
}
