/*
 * Registers a collider with Physics while it is enabled and answers pose questions from the live
 * transform.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Vector3 Collider::WorldCenter() const { return transform->TransformPoint(center_); }

Rigidbody* Collider::AttachedRigidbody() const {
  Rigidbody* rb = gameObject->GetComponent<Rigidbody>();
  return rb && rb->IsActiveAndEnabled() ? rb : nullptr;
}

void Collider::OnEnable() { engine->Service<Physics>().Register(this); }

void Collider::OnDisable() {
  // Physics may already be gone; its destructor has then cleared proxy_ itself.
  if (Physics* p = engine->FindService<Physics>()) p->Unregister(this);
}

}  // namespace platform
