#include "flow/AdOfferPanel.h"

#include <algorithm>

#include "flow/death_cam.h"
#include "platform/input/Input.h"
#include "platform/ui/UIRect.h"

using namespace platform;

void AdOfferPanel::Update() {
  if (!cam) return;
  if (bar) {
    const float left =
        offerTime > 0.0f ? std::clamp(1.0f - static_cast<float>(cam->adTime) / offerTime, 0.0f, 1.0f) : 0.0f;
    bar->SetSizeDelta({width * left, bar->SizeDelta().y});
  }
  // Answered once: either answer closes the panel, so a held key does nothing more.
  const Input& in = engine->Service<Input>();
  if (in.GetKeyDown(KeyCode::Return)) {
    cam->GiveAChance();
  } else if (in.GetKeyDown(KeyCode::Escape)) {
    cam->GiveUp();
  }
}
