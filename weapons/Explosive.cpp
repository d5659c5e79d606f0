#include "weapons/Explosive.h"

#include "weapons/GrenadeRange.h"

using namespace platform;

void Explosive::Update() {
  t += engine->time.deltaTime;
  if (t < TimeToActivate) return;
  if (explosion) {
    const Transform& me = gameObject->transform;
    GameObject* burst = engine->Instantiate(*explosion, me.Position(), me.Rotation());
    GrenadeRange* range = burst->GetComponent<GrenadeRange>();
    if (!range) {
      for (Transform* child : burst->transform.Children())
        if ((range = child->gameObject->GetComponent<GrenadeRange>())) break;
    }
    if (range) range->d = damage;
  }
  engine->Destroy(gameObject);
  // Once: the removal waits for the end of the frame, and another frame must not burst again.
  SetEnabled(false);
}
