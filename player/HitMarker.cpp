/*
 * Runs one countdown for the whole marker: Show sets it and the colour, Update drains it by frame
 * time and hides the image when it runs out, and Pose turns the share left into size and alpha.
 * There is one image, so a later Show replaces what is still on display.
 */
#include "player/HitMarker.h"

#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "player/Player.h"

using namespace platform;

void HitMarker::Start() {
  if (marker) marker->gameObject->SetActive(false);
}

void HitMarker::Update() {
  if (left <= 0.0f || !marker) return;
  left -= engine->time.deltaTime;
  if (left <= 0.0f) {
    marker->gameObject->SetActive(false);
    return;
  }
  Pose();
}

void HitMarker::Pose() {
  const float life = last == Kind::Kill ? killFor : hitFor;
  // Falls from 1 to 0. With size 44 a kill starts at 44 * 1.5 * 1.35 = 89.1 and settles towards
  // 66; alpha stays 1 until k drops below a third.
  const float k = Mathf::Clamp01(left / life);
  // Pops in large and settles; fades over its last part.
  const float scale = (last == Kind::Kill ? 1.5f : 1.0f) * (1.0f + 0.35f * k * k);
  if (UIRect* r = marker->GetComponent<UIRect>()) r->SetSizeDelta({size * scale, size * scale});
  marker->color.a = Mathf::Clamp01(k * 3.0f);
}

void HitMarker::Show(Kind kind) {
  if (!marker) return;
  if (left > 0.0f && last == Kind::Kill && kind != Kind::Kill) return;
  last = kind;
  left = kind == Kind::Kill ? killFor : hitFor;
  marker->color = kind == Kind::Kill ? Color{1.0f, 0.15f, 0.1f, 1.0f}
                  : kind == Kind::Head ? Color{1.0f, 0.85f, 0.2f, 1.0f}
                                        : Color{1.0f, 1.0f, 1.0f, 1.0f};
  marker->gameObject->SetActive(true);
  Pose();
}

void HitMarker::Mark(const Player* player, Kind kind) {
  if (!player) return;
  if (auto* m = player->gameObject->GetComponent<HitMarker>()) m->Show(kind);
}
