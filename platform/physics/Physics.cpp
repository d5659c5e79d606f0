#include "platform/physics/Physics.h"

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

// The facility is spread over files named after their part: PhysicsWorld (proxies, worlds, shapes),
// ColliderProxies, BodyProxies, PhysicsStep (the step and its trigger events), ShapeTests (exact
// closed-form tests), PhysicsQueries (rays and overlaps) and CharacterSweep (the character move).

namespace platform {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::Contact;
using detail::JointProxy;
using detail::PhysicsWorld;

Physics::Physics(Engine& engine) : engine_(engine), w_(std::make_unique<PhysicsWorld>()) {
  w_->dynamics.setGravity(detail::Bt(gravity));
}

Physics::~Physics() {
  // Components normally unregister before the engine drops its services; anything left goes quietly.
  for (JointProxy* j : w_->joints) {
    if (j->constraint) w_->dynamics.removeConstraint(j->constraint.get());
    j->joint->proxy_ = nullptr;
    delete j;
  }
  for (BodyProxy* b : w_->bodies) {
    if (b->inWorld) w_->dynamics.removeRigidBody(b->body.get());
    b->rb->proxy_ = nullptr;
    delete b;
  }
  for (ColliderProxy* p : w_->colliders) {
    p->transform->RemoveWatcher(p);
    w_->query.removeCollisionObject(&p->object);
    if (p->obstacle) w_->dynamics.removeCollisionObject(p->obstacle.get());
    p->collider->proxy_ = nullptr;
    delete p;
  }
}

// ------------------------------------------------------------------ layers and introspection

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) return;
  if (ignore) {
    w_->collides[a] &= ~(1u << b);
    w_->collides[b] &= ~(1u << a);
  } else {
    w_->collides[a] |= 1u << b;
    w_->collides[b] |= 1u << a;
  }
  w_->matrixDirty = true;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) const { return !w_->Collides(a, b); }

std::vector<Collider*> Physics::Colliders() const {
  std::vector<Collider*> out;
  out.reserve(w_->colliders.size());
  for (ColliderProxy* p : w_->colliders) out.push_back(p->collider);
  return out;
}

std::size_t Physics::TriggerPairCount() const { return w_->contacts.size(); }

std::uint64_t Physics::ColliderVisits() const { return w_->visits; }

void* Physics::NativeQueryWorld() const { return &w_->query; }

}  // namespace platform
