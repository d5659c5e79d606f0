#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::Contact;
using detail::JointProxy;
using detail::PhysicsWorld;
using detail::Deliver;

namespace detail {

void AddToQuery(PhysicsWorld& w, ColliderProxy& p) {
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  p.object.setCollisionFlags(flags);
  p.object.setCollisionShape(p.btShape.get());
  p.object.setWorldTransform(detail::PoseOf(p));
  w.query.addCollisionObject(&p.object, detail::LayerBit(p.layer), -1);
  p.btShape->getAabb(p.object.getWorldTransform(), p.tightMin, p.tightMax);
  p.placed = w.stamp;
  p.looseValid = false;
}

// A moving collider keeps a loose box in the query broadphase, so the tree is only touched when
// the shape leaves it; every query and trigger test checks the exact shape anyway. A walking crowd
// leaves 0.35 m boxes about half as often as 0.2 m ones; wider boxes cost the queries more than
// they save.
constexpr float kLooseMargin = 0.35f;

void PlaceInQuery(PhysicsWorld& w, ColliderProxy& p, const btTransform& pose) {
  p.object.setWorldTransform(pose);
  p.placed = w.stamp;
  btBroadphaseProxy* handle = p.object.getBroadphaseHandle();
  if (!handle) return;
  p.btShape->getAabb(pose, p.tightMin, p.tightMax);
  const btVector3& lo = p.tightMin;
  const btVector3& hi = p.tightMax;
  if (p.looseValid && lo.x() >= p.looseMin.x() && lo.y() >= p.looseMin.y() && lo.z() >= p.looseMin.z() &&
      hi.x() <= p.looseMax.x() && hi.y() <= p.looseMax.y() && hi.z() <= p.looseMax.z())
    return;
  const btVector3 margin(kLooseMargin, kLooseMargin, kLooseMargin);
  p.looseMin = lo - margin;
  p.looseMax = hi + margin;
  p.looseValid = true;
  w.queryBroadphase.setAabb(handle, p.looseMin, p.looseMax, w.query.getDispatcher());
}

void MarkObstacleStale(PhysicsWorld& w, ColliderProxy& p) {
  if (!p.obstacle || p.obstacleStale) return;
  p.obstacleStale = true;
  w.staleObstacles.push_back(&p);
}

void RefreshObstacles(PhysicsWorld& w) {
  for (ColliderProxy* p : w.staleObstacles) {
    p->obstacleStale = false;
    if (!p->obstacle) continue;
    p->obstacle->setWorldTransform(p->object.getWorldTransform());
    w.dynamics.updateSingleAabb(p->obstacle.get());
  }
  w.staleObstacles.clear();
}

void UpdateObstacle(PhysicsWorld& w, ColliderProxy& p) {
  bool wants = !p.trigger && !p.body;
  if (p.obstacle && (!wants || p.obstacle->getCollisionShape() != p.btShape.get())) {
    w.dynamics.removeCollisionObject(p.obstacle.get());
    p.obstacle.reset();
  }
  if (wants && !p.obstacle) {
    p.obstacle = std::make_unique<btCollisionObject>();
    p.obstacle->setCollisionShape(p.btShape.get());
    p.obstacle->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    p.obstacle->setUserPointer(static_cast<detail::Entry*>(&p));
    p.obstacle->setWorldTransform(p.object.getWorldTransform());
    // Asleep, the dynamics world leaves its box alone each step; RefreshObstacles moves it.
    p.obstacle->forceActivationState(ISLAND_SLEEPING);
    w.dynamics.addCollisionObject(p.obstacle.get(), detail::LayerBit(p.layer), -1);
  }
}

// Takes a collider off its rigid body at once, so the body never holds a shape about to be freed.
void DetachFromBody(ColliderProxy& p) {
  if (!p.body) return;
  if (p.body->compound) p.body->compound->removeChildShape(p.btShape.get());
  auto& v = p.body->attached;
  v.erase(std::remove(v.begin(), v.end(), &p), v.end());
  p.body->dirty = true;
  p.body = nullptr;
}

// A solid collider rides on the rigid body of its object, if there is one.
void AttachToBody(PhysicsWorld& w, ColliderProxy& p) {
  if (p.body || p.trigger || p.controller || p.shape == ColliderShape::Mesh) return;
  for (BodyProxy* b : w.bodies)
    if (b->go == p.go) {
      p.body = b;
      b->attached.push_back(&p);
      b->dirty = true;
      return;
    }
}

void Readd(PhysicsWorld& w, ColliderProxy& p) {
  w.query.removeCollisionObject(&p.object);
  if (p.obstacle) {
    w.dynamics.removeCollisionObject(p.obstacle.get());
    p.obstacle.reset();
  }
  AddToQuery(w, p);
  UpdateObstacle(w, p);
}


// Brings one collider up to date with what its marks name; what they do not name is as it was.
void SyncCollider(PhysicsWorld& w, ColliderProxy* p, unsigned marks) {
  Collider* c = p->collider;
  bool readd = false;
  // A new tag or a new handler may make pairs wanted (or unwanted): the broadphase decides again.
  bool requery = false;
  if (marks & kMarkListeners) {
    p->listensStay = p->go->AnyOverrides(Hook::OnTriggerStay);
    if (!SameText(p->tagSeen, p->go->Tag())) {
      p->tagSeen = p->go->Tag();
      const std::uint64_t bit = w.TagBit(p->tagSeen);
      requery = bit != p->tagBit;
      p->tagBit = bit;
    }
    const std::uint64_t wants = ListensTriggers(*p->go) ? WantsOf(w, *p->go) : 0;
    if (wants != p->wants) {
      p->wants = wants;
      requery = true;
    }
  }
  if (marks & kMarkValues) {
    if (p->go->Layer() != p->layer) {
      p->layer = p->go->Layer();
      readd = true;
      if (p->body) p->body->dirty = true;
    }
    bool trig = c->IsTrigger() && !p->controller;
    if (trig != p->trigger) {
      w.triggers += trig ? 1 : -1;
      DetachFromBody(*p);
      p->trigger = trig;
      AttachToBody(w, *p);
      readd = true;
    }
  }
  bool moved = (marks & (kMarkPose | kMarkTouched)) && p->transform->Version() != p->version;
  // Only written with the values it had since its last visit: the pose and scale are as placed
  // (a character controller's last place is its sweep's, which the next move's place corrects).
  bool kept = moved && !(marks & kMarkPose) && !p->controller;
  bool reshape = false;
  if (marks & kMarkValues) {
    const detail::ShapeKey key = detail::KeyOf(*p, moved);
    reshape = !(key == p->key);
    if (reshape) p->key = key;
  } else if (moved && !kept && !p->controller) {
    // Without new values only the scale can differ (a controller's shape ignores it).
    const Vector3 s = p->transform->LossyScale();
    const Vector3 scale{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    const Vector3 was = p->key.scale;
    reshape = !(scale.x == was.x && scale.y == was.y && scale.z == was.z);
    if (reshape) p->key.scale = scale;
  }
  if (reshape) {
    if (p->body) {
      if (p->body->compound) p->body->compound->removeChildShape(p->btShape.get());
      p->body->dirty = true;
    }
    detail::BuildShape(*p);
    readd = true;
  }
  if (marks & kMarkValues) {
    if (const Vector3 cc = c->Center(); cc.x != p->center.x || cc.y != p->center.y || cc.z != p->center.z) {
      p->center = cc;
      moved = true;
      kept = false;
      if (p->body) p->body->dirty = true;
    }
  }
  if (readd) {
    Readd(w, *p);
    p->version = p->transform->Version();
    return;
  }
  if (moved) {
    p->version = p->transform->Version();
    MarkObstacleStale(w, *p);
  }
  if (requery) {
    // Only the query world's pairs depend on tags; the dynamics world's stand-in stays.
    w.query.removeCollisionObject(&p->object);
    AddToQuery(w, *p);
  } else if (kept && p->looseValid) {
    // Placing it at the pose it has would only renew the stamp (a collider just put in the query
    // world still gets its loose box).
    p->placed = w.stamp;
  } else if (moved) {
    PlaceInQuery(w, *p, detail::PoseOf(*p));
  }
}

void Visit(PhysicsWorld& w, ColliderProxy& p, bool listeners) {
  const unsigned marks = p.marks & (listeners ? kMarkAll : ~kMarkListeners);
  if (!marks) return;
  p.marks &= ~marks;
  ++w.visits;
  SyncCollider(w, &p, marks);
  // Its pose mark is dropped with the pose clean: a move of an ancestor then walks down to it
  // (the transform's walk stops only at nodes already dirty, whose watchers are marked).
  p.transform->Position();
}

// Queries see colliders added since the last step with the values set right after adding them.
void SyncFresh(PhysicsWorld& w) {
  if (w.fresh.empty()) return;
  std::vector<ColliderProxy*> fresh;
  fresh.swap(w.fresh);
  for (ColliderProxy* p : fresh) Visit(w, *p, true);
}

void ColliderChanged(ColliderProxy& p) { p.Mark(kMarkValues); }

}  // namespace detail

void Physics::Register(Collider* c) {
  if (c->proxy_) return;
  auto* p = new ColliderProxy();
  p->kind = detail::EntryKind::Collider;
  p->collider = c;
  p->go = c->gameObject;
  p->transform = c->transform;
  p->serial = w_->nextSerial++;
  p->controller = dynamic_cast<CharacterController*>(c) != nullptr;
  p->shape = c->Shape();
  p->layer = p->go->Layer();
  p->trigger = c->IsTrigger() && !p->controller;
  p->center = c->Center();
  p->version = p->transform->Version();
  // Wants first: a filter seen for the first time may name this object's tag.
  p->wants = detail::WantsOf(*w_, *p->go);
  p->tagSeen = p->go->Tag();
  p->tagBit = w_->TagBit(p->tagSeen);
  p->key = detail::KeyOf(*p);
  detail::BuildShape(*p);
  p->object.setUserPointer(static_cast<detail::Entry*>(p));
  p->object.forceActivationState(ISLAND_SLEEPING);
  p->queue = &w_->changed;
  p->transform->AddWatcher(p);
  p->Mark(detail::kMarkAll);
  c->proxy_ = p;
  p->slot = static_cast<std::uint32_t>(w_->colliders.size());
  w_->colliders.push_back(p);
  if (p->trigger) ++w_->triggers;
  // A rigid body on the object carries the collider.
  if (auto* rb = p->go->GetComponent<Rigidbody>(); rb && rb->proxy_ && !p->trigger && !p->controller &&
                                                 p->shape != ColliderShape::Mesh) {
    p->body = rb->proxy_;
    rb->proxy_->attached.push_back(p);
    rb->proxy_->dirty = true;
  }
  AddToQuery(*w_, *p);
  UpdateObstacle(*w_, *p);
  w_->fresh.push_back(p);
}

void Physics::Unregister(Collider* c) {
  ColliderProxy* p = c->proxy_;
  if (!p) return;
  w_->query.removeCollisionObject(&p->object);
  if (p->obstacle) w_->dynamics.removeCollisionObject(p->obstacle.get());
  if (p->obstacleStale)
    w_->staleObstacles.erase(std::remove(w_->staleObstacles.begin(), w_->staleObstacles.end(), p),
                             w_->staleObstacles.end());
  DetachFromBody(*p);
  p->transform->RemoveWatcher(p);
  if (p->queued) {
    auto& q = w_->changed;
    q.erase(std::find(q.begin(), q.end(), static_cast<ObjectWatcher*>(p)));
  }
  if (p->trigger) --w_->triggers;
  ++w_->removals;
  w_->colliders.erase(w_->colliders.begin() + p->slot);
  for (std::size_t i = p->slot; i < w_->colliders.size(); ++i) w_->colliders[i]->slot = static_cast<std::uint32_t>(i);
  w_->fresh.erase(std::remove(w_->fresh.begin(), w_->fresh.end(), p), w_->fresh.end());

  // Its contacts end now; exits are delivered once the books are straight.
  struct Exit {
    Collider* other;
    bool toOther, toSelf;
  };
  std::vector<Exit> exits;
  auto& cs = w_->contacts;
  for (auto it = cs.begin(); it != cs.end();) {
    if (it->a == p || it->b == p) {
      bool selfIsA = it->a == p;
      ColliderProxy* o = selfIsA ? it->b : it->a;
      exits.push_back({o->collider, selfIsA ? it->enteredB : it->enteredA,
                       selfIsA ? it->enteredA : it->enteredB});
      w_->FreeProof(it->proof);
      it = cs.erase(it);
    } else {
      ++it;
    }
  }
  c->proxy_ = nullptr;
  delete p;

  // No collider is freed while hooks run (removals wait for the end of the frame), so every exit
  // owed is delivered even if a handler switches the other collider off meanwhile.
  auto always = [] { return true; };
  for (const Exit& e : exits) {
    if (e.toOther) Deliver(Hook::OnTriggerExit, *e.other, *c, always, deliveryObserver, w_->filtering);
    if (e.toSelf) Deliver(Hook::OnTriggerExit, *c, *e.other, always, deliveryObserver, w_->filtering);
  }
}

void Physics::SyncTransforms() { Sync(false); }

void Physics::Sync(bool pollListeners) {
  PhysicsWorld& w = *w_;
  if (w.filtering != filterTriggers) {
    w.filtering = filterTriggers;
    for (ColliderProxy* p : w.colliders) {
      w.query.removeCollisionObject(&p->object);
      AddToQuery(w, *p);
    }
  }
  if (w.matrixDirty) {
    w.matrixDirty = false;
    for (ColliderProxy* p : w.colliders) Readd(w, *p);
    for (BodyProxy* b : w.bodies) b->dirty = true;
  }
  w.fresh.clear();
  if (!w.changed.empty()) {
    // In registration order, as a scan of every collider went: the order of the broadphase updates
    // shapes its trees, and the dynamics world's contacts with them.
    auto& bits = w.changedSlots;
    bits.assign((w.colliders.size() + 63) / 64, 0);
    for (ObjectWatcher* x : w.changed) {
      const std::uint32_t slot = static_cast<ColliderProxy*>(x)->slot;
      bits[slot / 64] |= 1ull << (slot % 64);
    }
    w.changed.clear();
    for (std::size_t k = 0; k < bits.size(); ++k)
      for (std::uint64_t m = bits[k]; m; m &= m - 1) {
        ColliderProxy* p = w.colliders[k * 64 + static_cast<std::size_t>(std::countr_zero(m))];
        Visit(w, *p, pollListeners);
        if (p->marks) w.changed.push_back(p);
        else p->queued = false;
      }
  }
  for (BodyProxy* b : w.bodies) {
    if (b->kinematic && b->inWorld && !b->dirty && b->transform->Version() != b->version) {
      b->version = b->transform->Version();
      btTransform pose(detail::Bt(b->transform->Rotation()), detail::Bt(b->transform->Position()));
      b->body->setWorldTransform(pose);
      b->body->setInterpolationWorldTransform(pose);
      w.dynamics.updateSingleAabb(b->body.get());
    }
  }
}

}  // namespace platform
