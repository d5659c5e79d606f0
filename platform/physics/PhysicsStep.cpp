#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeTests.h"

namespace platform {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::Contact;
using detail::JointProxy;
using detail::PhysicsWorld;
using detail::Deliver;

namespace {

// Orders contacts by (lo, hi) without a comparison sort: the collider list is in serial order,
// so counting the contacts by their lower collider's place sorts them by lo; each collider has
// only a few partners, which a final insertion pass puts in order.
void SortContacts(std::vector<Contact>& v, std::size_t colliders, std::vector<std::uint32_t>& counts,
                  std::vector<Contact>& out) {
  counts.assign(colliders + 1, 0);
  for (const Contact& c : v) ++counts[c.a->slot + 1];
  for (std::size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
  out.resize(v.size());
  for (const Contact& c : v) out[counts[c.a->slot]++] = c;
  for (std::size_t i = 1; i < out.size(); ++i) {
    Contact c = out[i];
    std::size_t k = i;
    for (; k > 0 && out[k - 1].lo == c.lo && out[k - 1].hi > c.hi; --k) out[k] = out[k - 1];
    out[k] = c;
  }
  v.swap(out);
}

// The simulated bodies' poses and velocities back to their objects, parents first, so a child
// limb's world pose is not shifted by its parent's write.
void WriteBackBodies(PhysicsWorld& w) {
  std::vector<BodyProxy*> moving;
  for (BodyProxy* b : w.bodies)
    if (!b->kinematic && b->inWorld) moving.push_back(b);
  std::sort(moving.begin(), moving.end(), [](const BodyProxy* x, const BodyProxy* y) {
    return x->depth != y->depth ? x->depth < y->depth : x->serial < y->serial;
  });
  for (BodyProxy* b : moving) {
    const btTransform& t = b->body->getWorldTransform();
    b->transform->SetPositionAndRotation(detail::Pv(t.getOrigin()), detail::Pq(t.getRotation()));
    b->rb->velocity = detail::Pv(b->body->getLinearVelocity());
    b->rb->angularVelocity = detail::Pv(b->body->getAngularVelocity());
  }
  for (BodyProxy* b : moving) b->version = b->transform->Version();
}

// The trigger pairs touching now, in (lo, hi) order: broadphase pairs with a collider placed this
// step tested exactly (or kept by their proof), and the pairs of two colliders that stayed put.
std::vector<Contact> TouchingNow(PhysicsWorld& w, bool prove) {
  std::vector<Contact> now;
  // Broadphase pairs only; whether the shapes really meet is decided here, exactly.
  w.query.computeOverlappingPairs();
  btBroadphasePairArray& pairs = w.query.getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    auto* a = static_cast<ColliderProxy*>(static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject)->getUserPointer());
    auto* b = static_cast<ColliderProxy*>(static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject)->getUserPointer());
    if (!a || !b || (a->placed != w.stamp && b->placed != w.stamp)) continue;
    ColliderProxy* lo = a->serial < b->serial ? a : b;
    ColliderProxy* hi = a->serial < b->serial ? b : a;
    // A pair that touched with room to spare, and has since moved less than that relative to
    // itself (a zombie's own capsule and hit zones), still touches: the exact test is skipped.
    const std::uint32_t held = prove ? w.Recall(pairs[i], lo->serial, hi->serial) : detail::kNoProof;
    if (held != detail::kNoProof && detail::StillOverlaps(w.proofs[held], *lo, *hi)) {
      now.push_back({lo->serial, hi->serial, lo, hi, false, false, held});
      continue;
    }
    if (!TestAabbAgainstAabb2(a->tightMin, a->tightMax, b->tightMin, b->tightMax) || !ShapesOverlap(w.query, *a, *b))
      continue;
    std::uint32_t proof = held;
    if (prove) {
      const detail::OverlapProof fresh = detail::ProveOverlap(*lo, *hi);
      if (held != detail::kNoProof) w.proofs[held] = fresh;
      else if (fresh.valid) proof = w.NewProof(fresh);
      if (proof != detail::kNoProof) PhysicsWorld::Remember(pairs[i], proof);
    }
    now.push_back({lo->serial, hi->serial, lo, hi, false, false, proof});
  }
  // Two colliders that both stayed put touch exactly as they did.
  for (const Contact& c : w.contacts)
    if (c.a->placed != w.stamp && c.b->placed != w.stamp) now.push_back({c.lo, c.hi, c.a, c.b, false, false, c.proof});
  SortContacts(now, w.colliders.size(), w.sortCounts, w.sortScratch);
  now.erase(std::unique(now.begin(), now.end(),
                        [](const Contact& x, const Contact& y) { return x.lo == y.lo && x.hi == y.hi; }),
            now.end());
  return now;
}

struct TriggerEvent {
  Hook hook;
  Collider* a;
  std::uint64_t sa;
  Collider* b;
  std::uint64_t sb;
  bool toA, toB;
};

bool ContactLess(const Contact& x, const Contact& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; }

// Merges the pairs touching now into the books: exits for pairs that parted, enters for new ones,
// stays (for listeners) for the rest.
std::vector<TriggerEvent> MergeContacts(PhysicsWorld& w, const std::vector<Contact>& now) {
  std::vector<TriggerEvent> events;
  events.reserve(now.size() + w.contacts.size());
  std::vector<Contact> merged;
  merged.reserve(now.size());
  std::size_t i = 0, k = 0;
  auto& old = w.contacts;
  while (i < old.size() || k < now.size()) {
    if (k >= now.size() || (i < old.size() && ContactLess(old[i], now[k]))) {
      const Contact& c = old[i++];
      w.FreeProof(c.proof);
      events.push_back({Hook::OnTriggerExit, c.a->collider, c.lo, c.b->collider, c.hi, c.enteredA, c.enteredB});
    } else if (i >= old.size() || ContactLess(now[k], old[i])) {
      const Contact& c = now[k++];
      merged.push_back(c);
      events.push_back({Hook::OnTriggerEnter, c.a->collider, c.lo, c.b->collider, c.hi, true, true});
    } else {
      Contact c = old[i++];
      if (c.proof != now[k].proof) w.FreeProof(c.proof);
      c.proof = now[k++].proof;
      merged.push_back(c);
      // Most pairs stay touching step after step; a stay nobody on either side listens to is dropped.
      if (c.a->listensStay || c.b->listensStay)
        events.push_back({Hook::OnTriggerStay, c.a->collider, c.lo, c.b->collider, c.hi, c.enteredA, c.enteredB});
    }
  }
  old = std::move(merged);
  return events;
}

// Hands the step's trigger events to both sides' handlers. A handler may switch colliders off or
// remove objects, so each delivery first checks that both sides are still there (ProxyAlive: the
// collider is still registered under the serial it had).
template <class IsAlive>
void DeliverEvents(PhysicsWorld& w, const std::vector<TriggerEvent>& events, const Physics::DeliveryObserver& observer,
                   IsAlive ProxyAlive) {
  auto& old = w.contacts;
  auto findContact = [&](std::uint64_t lo, std::uint64_t hi) -> Contact* {
    auto it = std::lower_bound(old.begin(), old.end(), Contact{lo, hi, nullptr, nullptr}, ContactLess);
    return it != old.end() && it->lo == lo && it->hi == hi ? &*it : nullptr;
  };
  const std::uint64_t removalsBefore = w.removals;
  for (const TriggerEvent& e : events) {
    if (e.hook == Hook::OnTriggerExit) {
      // A parted pair is no longer on the books, so a collider switched off by an earlier handler
      // of this step still owes this exit. Nothing is freed during the step.
      auto always = [] { return true; };
      if (e.toA) Deliver(e.hook, *e.a, *e.b, always, observer, w.filtering);
      if (e.toB) Deliver(e.hook, *e.b, *e.a, always, observer, w.filtering);
      continue;
    }
    // A contact leaves the books only with a collider unregistered by an earlier handler.
    auto alive = [&] {
      return ProxyAlive(e.a, e.sa) && ProxyAlive(e.b, e.sb) && (w.removals == removalsBefore || findContact(e.sa, e.sb));
    };
    if (e.hook == Hook::OnTriggerEnter) {
      for (int side = 0; side < 2; ++side) {
        Contact* c = alive() ? findContact(e.sa, e.sb) : nullptr;
        if (!c) break;
        (side == 0 ? c->enteredA : c->enteredB) = true;
        if (side == 0) Deliver(e.hook, *e.a, *e.b, alive, observer, w.filtering);
        else Deliver(e.hook, *e.b, *e.a, alive, observer, w.filtering);
      }
    } else {
      if (e.toA && alive()) Deliver(e.hook, *e.a, *e.b, alive, observer, w.filtering);
      if (e.toB && alive()) Deliver(e.hook, *e.b, *e.a, alive, observer, w.filtering);
    }
  }
}

}  // namespace

// Each rigid body is brought up to date with its component (rebuilt when its kind, mass or layer
// changed, moved where game code put it, velocities and pending forces handed over), and the
// joints with their bodies.
bool Physics::PrepareBodies() {
  PhysicsWorld& w = *w_;
  bool simulated = false;
  for (BodyProxy* b : w.bodies) {
    Rigidbody* rb = b->rb;
    // A kinematic body outside the world (a living zombie's limb) waits only for isKinematic;
    // its mass and layer are read when it is rebuilt.
    if (rb->isKinematic != b->kinematic ||
        ((b->inWorld || !b->kinematic) && (std::max(rb->mass, 1e-4f) != b->mass || b->go->Layer() != b->layer)))
      b->dirty = true;
    if (b->dirty) {
      RebuildBody(w, *b);
      for (JointProxy* j : w.joints) j->dirty = j->dirty || j->a == b || j->b == b;
    }
    if (b->kinematic || !b->inWorld) continue;
    simulated = true;
    btRigidBody* body = b->body.get();
    if (b->transform->Version() != b->version) {
      // Game code moved the object: the body jumps there.
      btTransform pose(detail::Bt(b->transform->Rotation()), detail::Bt(b->transform->Position()));
      body->setWorldTransform(pose);
      body->setInterpolationWorldTransform(pose);
      b->version = b->transform->Version();
    }
    body->setLinearVelocity(detail::Bt(rb->velocity));
    body->setAngularVelocity(detail::Bt(rb->angularVelocity));
    body->setGravity(rb->useGravity ? detail::Bt(gravity) : btVector3(0, 0, 0));
    // Bullet damps by (1 - d) per second; drag is an exponential rate.
    body->setDamping(1.0f - std::exp(-std::max(rb->drag, 0.0f)), 1.0f - std::exp(-std::max(rb->angularDrag, 0.0f)));
    Vector3 force = rb->pendingForce_;
    if (force.sqrMagnitude() > 0.0f) body->applyCentralForce(detail::Bt(force));
    if (rb->pendingImpulse_.sqrMagnitude() > 0.0f) body->applyCentralImpulse(detail::Bt(rb->pendingImpulse_));
    if (rb->pendingTorque_.sqrMagnitude() > 0.0f) body->applyTorque(detail::Bt(rb->pendingTorque_));
    rb->pendingForce_ = rb->pendingImpulse_ = rb->pendingTorque_ = Vector3{};
  }
  // Joints act only in the dynamics step, which runs only while something is simulated.
  if (simulated) {
    for (JointProxy* j : w.joints) {
      Rigidbody* own = j->own.get();
      if (!own) {
        own = j->joint->gameObject->GetComponent<Rigidbody>();
        j->own = own;
      }
      Rigidbody* other = j->joint->connectedBody.get();
      BuildJoint(w, *j, own ? own->proxy_ : nullptr, other ? other->proxy_ : nullptr);
    }
  }
  return simulated;
}

void Physics::FixedStep(float dt) {
  PhysicsWorld& w = *w_;
  Sync(true);
  const bool simulated = PrepareBodies();
  // Only simulated bodies move in the dynamics world; without any, its step would change nothing.
  if (simulated) {
    RefreshObstacles(w);
    w.dynamics.stepSimulation(dt, 0, dt);
    WriteBackBodies(w);
    Sync(false);
  }
  std::vector<Contact> now;
  if (w.triggers > 0) now = TouchingNow(w, proveContacts);
  ++w.stamp;
  auto registered = [](const Collider* x, std::uint64_t serial) { return x->proxy_ && x->proxy_->serial == serial; };
  DeliverEvents(w, MergeContacts(w, now), deliveryObserver, registered);
}

}  // namespace platform
