#include "weapons/BlastFeel.h"

#include <memory>

#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "player/ViewShake.h"

using namespace platform;

void BlastFeel::Start() {
  for (Ref<MeshRenderer>& r : smoke) {
    if (!r) continue;
    // Each copy thins its own smoke: the template's material is shared by every blast.
    if (r->material) r->material = std::make_shared<Material>(*r->material);
    smokeStart_.push_back(r->transform->LocalPosition());
    smokeSize_.push_back(r->transform->LocalScale());
  }
  ViewShake::Blast(*engine, transform->Position(), shake, shakeReach);
  Pose();
}

void BlastFeel::Update() {
  age += engine->time.deltaTime;
  Pose();
}

void BlastFeel::Pose() {
  if (fireball) {
    // Swells to full size in a tenth of its life, then shrinks away.
    const float k = age / fireballTime;
    const float s = k < 0.1f ? 0.4f + 6.0f * k : Mathf::Clamp01(1.0f - (k - 0.1f) / 0.9f);
    fireball->SetActive(k < 1.0f);
    fireball->transform.SetLocalScale(fireballSize * (0.3f + 0.7f * Mathf::Clamp01(s)));
  }
  if (flash) {
    const float k = Mathf::Clamp01(1.0f - age / flashTime);
    flash->intensity = flashIntensity * k * k;
    flash->gameObject->SetActive(k > 0.0f);
  }
  std::size_t i = 0;
  for (Ref<MeshRenderer>& r : smoke) {
    if (!r || i >= smokeStart_.size()) continue;
    const float k = Mathf::Clamp01(age / smokeTime);
    r->transform->SetLocalPosition(smokeStart_[i] + Vector3{0, smokeRise * smokeTime * k * (1.0f - 0.4f * k), 0});
    r->transform->SetLocalScale(smokeSize_[i] * (1.0f + 1.2f * std::sqrt(k)));
    // Thickens at once, thins out over the rest of its life.
    if (r->material) r->material->color.a = smokeAlpha * (k < 0.08f ? k / 0.08f : 1.0f - (k - 0.08f) / 0.92f);
    ++i;
  }
}
