#include "weapons/Bala.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

void Bala::FixedUpdate() {
  engine->Destroy(gameObject, 1.2f);
  // A fast projectile crosses a thin wall between two steps without ever overlapping it: the path
  // since the last step is swept with a ray, and what it meets counts as touched there.
  const Vector3 now = transform->Position();
  if (hasLast_) {
    const Vector3 path = now - last_;
    const float length = path.magnitude();
    if (length > 1e-5f) {
      for (const RaycastHit& hit : engine->Service<Physics>().RaycastAll(last_, path / length, length)) {
        if (!hit.collider || hit.collider->gameObject == gameObject) continue;
        if (Touch(*hit.collider, hit.point)) return;
      }
    }
  }
  last_ = now;
  hasLast_ = true;
}

void Bala::OnTriggerEnter(Collider& other) {
  if (!gameObject->ActiveSelf()) return;
  Touch(other, transform->Position());
}

bool Bala::Touch(Collider& other, Vector3 at) {
  GameObject& go = *other.gameObject;
  if (go.CompareTag("Enemy") || go.CompareTag("Enviroment")) {
    if (explosion) engine->Instantiate(*explosion, at, transform->Rotation());
  } else if (go.CompareTag("Sphere")) {
    if (auto* body = go.GetComponent<Rigidbody>()) body->velocity = transform->Position() / -200.0f;
  } else {
    return false;
  }
  gameObject->SetActive(false);
  return true;
}
