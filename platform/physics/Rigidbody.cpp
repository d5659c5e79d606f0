/*
 * Sums forces, impulses and torques until physics takes them, and joins or leaves the Physics
 * service as the component is switched on or off.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

namespace platform {

// Leaves proxy_ null and the pending sums at zero, so a copy doesn't share the source's proxy.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      velocity(o.velocity),
      angularVelocity(o.angularVelocity),
      isKinematic(o.isKinematic),
      useGravity(o.useGravity),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag) {}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    // Mass turns acceleration into force: 3 m/s² on 2 kg adds 6 N.
    case ForceMode::Acceleration: pendingForce_ += force * mass; break;
    case ForceMode::Impulse: pendingImpulse_ += force; break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

void Rigidbody::AddTorque(Vector3 torque) { pendingTorque_ += torque; }

void Rigidbody::OnEnable() { engine->Service<Physics>().Register(this); }

void Rigidbody::OnDisable() {
  if (Physics* p = engine->FindService<Physics>()) p->Unregister(this);
}

}  // namespace platform
