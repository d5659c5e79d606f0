/*
 * Each LateUpdate copies local x and y to the anchored position, dropping z.
 */
#include "scenes/menu/CreditsRoll.h"

#include "platform/ui/UIRect.h"

using namespace platform;

void CreditsRoll::LateUpdate() {
  if (auto* r = gameObject->GetComponent<UIRect>()) {
    Vector3 p = transform->LocalPosition();
    r->SetAnchoredPosition({p.x, p.y});
  }
}
