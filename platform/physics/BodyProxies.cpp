/*
 * Turns registered rigid bodies and joints into Bullet bodies and cone-twist constraints in one
 * shared world. Registering a body adopts the solid colliders on its object and builds it at once,
 * while a joint only gets a record and its constraint comes from BuildJoint once both bodies are
 * in the world. Rebuilding or removing a body takes its constraints off first, since they hold
 * references to it, and marks those joints dirty.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::Contact;
using detail::JointProxy;
using detail::PhysicsWorld;

namespace detail {

void RemoveJointsOf(PhysicsWorld& w, BodyProxy* b) {
  for (JointProxy* j : w.joints) {
    if (j->constraint && (j->a == b || j->b == b)) {
      w.dynamics.removeConstraint(j->constraint.get());
      j->constraint.reset();
    }
    if (j->a == b || j->b == b) j->dirty = true;
  }
}

// Bullet settles the collision group and the static or dynamic handling when a body is added, so
// it leaves the world first and is added again at the end.
void RebuildBody(PhysicsWorld& w, BodyProxy& b) {
  RemoveJointsOf(w, &b);
  if (b.inWorld) {
    w.dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  Rigidbody* rb = b.rb;
  b.kinematic = rb->isKinematic;
  // Bullet takes mass 0 as immovable, so a simulated body keeps at least 0.0001.
  b.mass = std::max(rb->mass, 1e-4f);
  b.layer = b.go->Layer();
  b.depth = detail::DepthOf(b.transform);
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.attached.size()));
  Vector3 scale = b.transform->LossyScale();
  // Serial order makes the child order independent of the order of attaching.
  std::sort(b.attached.begin(), b.attached.end(),
            [](const ColliderProxy* x, const ColliderProxy* y) { return x->serial < y->serial; });
  for (ColliderProxy* p : b.attached) {
    btTransform local;
    local.setIdentity();
    local.setOrigin(detail::Bt(Vector3::Scale(p->center, scale)));
    compound->addChildShape(local, p->btShape.get());
  }
  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) {
    // With zero inertia Bullet would never turn the body, so one without shapes gets a nominal
    // value: mass 2 gives 0.2 about each axis.
    if (compound->getNumChildShapes() > 0) compound->calculateLocalInertia(b.mass, inertia);
    else inertia = btVector3(1, 1, 1) * (0.1f * b.mass);
  }
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0.0f : b.mass, nullptr, compound.get(), inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(static_cast<detail::Entry*>(&b));
  } else {
    // The body must point at the new compound before the old one is freed by the move below.
    b.body->setCollisionShape(compound.get());
    b.body->setMassProps(b.kinematic ? 0.0f : b.mass, inertia);
    b.body->updateInertiaTensor();
  }
  b.compound = std::move(compound);
  // Mass 0 makes Bullet mark the body static; that mark is cleared so a kinematic body counts as
  // kinematic only.
  int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.body->setCollisionFlags(flags);
  // Has to be set before addRigidBody, which otherwise gives a simulated body the world's gravity.
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  btTransform pose(detail::Bt(b.transform->Rotation()), detail::Bt(b.transform->Position()));
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.body->setLinearVelocity(b.kinematic ? btVector3(0, 0, 0) : detail::Bt(rb->velocity));
  b.body->setAngularVelocity(b.kinematic ? btVector3(0, 0, 0) : detail::Bt(rb->angularVelocity));
  b.version = b.transform->Version();
  b.dirty = false;
  // A kinematic body without a solid shape touches nothing: the animated limbs of every living
  // zombie are such bodies, and keeping them out of the world saves their per-step upkeep.
  if (b.kinematic && b.compound->getNumChildShapes() == 0) return;
  w.dynamics.addRigidBody(b.body.get(), detail::LayerBit(b.layer), -1);
  b.inWorld = true;
}

// Keeps a constraint that still fits, and otherwise drops it and makes a new one if two different
// bodies are both in the world. If they are not, the ends are still stored and a later call can
// try again.
void BuildJoint(PhysicsWorld& w, JointProxy& j, BodyProxy* a, BodyProxy* b) {
  CharacterJoint* cj = j.joint;
  if (j.constraint && (j.a != a || j.b != b || j.dirty)) {
    w.dynamics.removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  j.a = a;
  j.b = b;
  if (j.constraint || !a || !b || a == b || !a->inWorld || !b->inWorld) return;
  Vector3 axis = cj->axis.normalized();
  if (axis.sqrMagnitude() == 0.0f) axis = Vector3::right();
  Quaternion frameRot = Quaternion::FromToRotation(Vector3::right(), axis);
  btTransform frameA(detail::Bt(frameRot), detail::Bt(Vector3::Scale(cj->anchor, a->transform->LossyScale())));
  // The same joint frame seen from b, which makes the present pose the rest pose. Unrotated, with
  // a at x 3, b at x 1 and anchor x 0.5, frameB sits at 2.5, so both give world x 3.5.
  btTransform frameB = b->body->getWorldTransform().inverse() * a->body->getWorldTransform() * frameA;
  j.constraint = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, frameB);
  float swing = cj->swingLimit * Mathf::Deg2Rad, twist = cj->twistLimit * Mathf::Deg2Rad;
  j.constraint->setLimit(swing, swing, twist);
  w.dynamics.addConstraint(j.constraint.get(), true);
  j.dirty = false;
}

}  // namespace detail

void Physics::Register(Rigidbody* rb) {
  if (rb->proxy_) return;
  auto* b = new BodyProxy();
  b->kind = detail::EntryKind::Body;
  b->rb = rb;
  b->go = rb->gameObject;
  b->transform = rb->transform;
  b->serial = w_->nextSerial++;
  rb->proxy_ = b;
  w_->bodies.push_back(b);
  for (ColliderProxy* p : w_->colliders) {
    if (p->go != b->go || p->trigger || p->controller || p->shape == ColliderShape::Mesh || p->body) continue;
    p->body = b;
    b->attached.push_back(p);
    UpdateObstacle(*w_, *p);
  }
  RebuildBody(*w_, *b);
  for (JointProxy* j : w_->joints) j->dirty = true;
}

void Physics::Unregister(Rigidbody* rb) {
  BodyProxy* b = rb->proxy_;
  if (!b) return;
  RemoveJointsOf(*w_, b);
  // No joint may keep a pointer to the proxy deleted below.
  for (JointProxy* j : w_->joints) {
    if (j->a == b) j->a = nullptr;
    if (j->b == b) j->b = nullptr;
  }
  if (b->inWorld) w_->dynamics.removeRigidBody(b->body.get());
  for (ColliderProxy* p : b->attached) {
    p->body = nullptr;
    UpdateObstacle(*w_, *p);
  }
  w_->bodies.erase(std::remove(w_->bodies.begin(), w_->bodies.end(), b), w_->bodies.end());
  rb->proxy_ = nullptr;
  delete b;
}

void Physics::Register(CharacterJoint* j) {
  if (j->proxy_) return;
  auto* p = new JointProxy();
  p->joint = j;
  j->proxy_ = p;
  w_->joints.push_back(p);
}

void Physics::Unregister(CharacterJoint* j) {
  JointProxy* p = j->proxy_;
  if (!p) return;
  // The world holds a bare pointer to the constraint, which is freed along with p.
  if (p->constraint) w_->dynamics.removeConstraint(p->constraint.get());
  w_->joints.erase(std::remove(w_->joints.begin(), w_->joints.end(), p), w_->joints.end());
  j->proxy_ = nullptr;
  delete p;
}

}  // namespace platform
