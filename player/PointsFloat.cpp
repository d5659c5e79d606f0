/*
 * Compares the player's points with the last value seen on each frame. A gain joins the newest
 * figure or takes the next slot of a ring, then each visible slot is moved and faded by its own
 * age until it hides.
 */
#include "player/PointsFloat.h"

#include <string>

#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "player/Player.h"

using namespace platform;

void PointsFloat::Start() {
  seen_ = player ? player->points : 0;
  for (std::size_t i = 0; i < kSlots; ++i) {
    age_[i] = lifetime;
    if (slots[i]) slots[i]->gameObject->SetActive(false);
  }
}

void PointsFloat::Update() {
  if (!player) return;
  const float dt = engine->time.deltaTime;
  const int gained = player->points - seen_;
  // Follows spending too, so the next gain counts from the lower value: 500, 300, 310 shows +10.
  seen_ = player->points;
  if (gained > 0) {
    // One slot behind next_; adding kSlots first keeps the unsigned value from wrapping: (0 + 4 -
    // 1) % 4 = 3.
    const std::size_t newest = (next_ + kSlots - 1) % kSlots;
    Text* young = slots[newest].get();
    if (young && young->gameObject->ActiveSelf() && age_[newest] < mergeFor) {
      total_[newest] += gained;
      young->text = "+" + std::to_string(total_[newest]);
    } else if (slots[next_]) {
      age_[next_] = 0.0f;
      total_[next_] = gained;
      slots[next_]->text = "+" + std::to_string(gained);
      slots[next_]->gameObject->SetActive(true);
      next_ = (next_ + 1) % kSlots;
    }
  }
  for (std::size_t i = 0; i < kSlots; ++i) {
    Text* t = slots[i].get();
    if (!t || !t->gameObject->ActiveSelf()) continue;
    const float k = age_[i] / lifetime;
    if (k >= 1.0f) {
      t->gameObject->SetActive(false);
      continue;
    }
    if (UIRect* r = t->GetComponent<UIRect>()) r->SetAnchoredPosition(origin + Vector2{0.0f, rise * k});
    // Opaque for the first 60 percent, then linear: at k = 0.8 alpha is 0.5.
    t->color.a = k < 0.6f ? 1.0f : 1.0f - (k - 0.6f) / 0.4f;
    age_[i] += dt;
  }
}
