/*
 * Keeps local pose values as the source of truth and works out world values lazily. A write that
 * changes a bit marks the node and its subtree dirty and tells watchers; the next world read
 * recomputes from the topmost dirty ancestor down. World setters convert through the parent and
 * end in the local setters, so marking happens there. SetParent writes the fields itself and marks
 * once afterwards.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"

namespace platform {

namespace {
// Most rotations arrive normalised already (animation, physics); only others pay the root.
Quaternion Unit(Quaternion q) {
  // Squared length, so the check needs no root; near 1 it is off by about twice the error in
  // length.
  const float n2 = Quaternion::Dot(q, q);
  return std::fabs(n2 - 1.0f) < 1e-6f ? q : Quaternion::Normalize(q);
}

// Bit for bit: -0 and +0, which later arithmetic can tell apart, differ.
bool Same(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// An axis with zero scale gives 0 instead of infinity or NaN, so a flattened axis loses its
// coordinate on the way back to local space.
Vector3 SafeDivide(Vector3 a, Vector3 b) {
  return {b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f, b.z != 0.0f ? a.z / b.z : 0.0f};
}
}  // namespace

void Transform::DirtySubtree() {
  dirty_ = true;
  // A watcher drops its mark only while its node is clean, so the watchers of a node already dirty
  // have been told.
  if (watchers_) TellMoved();
  // MarkDirty stops at a child that is already dirty, so repeated writes between two reads do not
  // walk the subtree again.
  for (Transform* c : children_) c->MarkDirty();
}

// Apart, so that the walk over the many unwatched bones stays a leaf without saved registers.
[[gnu::noinline]] void Transform::TellMoved() const { NotifyWatchers(ObjectWatcher::Pose); }

// The same walk as DirtySubtree's, over the same nodes, telling the watchers that nothing moved.
void Transform::TouchSubtree() {
  if (watchers_) NotifyWatchers(ObjectWatcher::Touched);
  for (Transform* c : children_) c->MarkTouched();
}

void Transform::UpdateWorld() const {
  if (!dirty_) return;
  if (parent_) {
    // The parent is cleaned first, which keeps the rule MarkDirty relies on: a clean node has only
    // clean ancestors.
    parent_->UpdateWorld();
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    // The offset is scaled, then turned, then moved: an unrotated parent at x = 10 with scale 2
    // puts local x = 3 at 16.
    worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    worldPosition_ = localPosition_;
  }
  dirty_ = false;
}

Vector3 Transform::Position() const {
  UpdateWorld();
  return worldPosition_;
}

Quaternion Transform::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

Vector3 Transform::LossyScale() const {
  UpdateWorld();
  return worldScale_;
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
  // World is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

// A write of the values already there keeps the world values: a standing crowd's positions are
// written every step.
void Transform::SetLocalPosition(Vector3 p) {
  if (Same(p, localPosition_)) return MarkTouched();
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
  // Normalised before the comparison, because the stored value is normalised too; otherwise
  // rewriting the same unnormalised rotation would count as a change.
  q = Unit(q);
  if (Same(q, localRotation_)) return MarkTouched();
  localRotation_ = q;
  MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
  q = Unit(q);
  if (Same(p, localPosition_) && Same(q, localRotation_)) return MarkTouched();
  localPosition_ = p;
  localRotation_ = q;
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
  if (Same(s, localScale_)) return MarkTouched();
  localScale_ = s;
  MarkDirty();
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  UpdateWorld();
  return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, p);
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  UpdateWorld();
  return SafeDivide(Quaternion::Inverse(worldRotation_) * (p - worldPosition_), worldScale_);
}

Vector3 Transform::TransformVector(Vector3 v) const {
  UpdateWorld();
  return worldRotation_ * Vector3::Scale(worldScale_, v);
}

void Transform::Translate(Vector3 v, bool relativeToSelf) {
  // The local vector is only rotated, not scaled, so its length is the distance moved in world
  // units.
  SetPosition(Position() + (relativeToSelf ? TransformDirection(v) : v));
}

void Transform::Rotate(Vector3 euler, bool relativeToSelf) {
  Quaternion r = Quaternion::Euler(euler);
  if (relativeToSelf) {
    SetLocalRotation(localRotation_ * r);
  } else {
    Quaternion w = Rotation();
    // Reduces to r * w, the turn applied about world axes after the current rotation.
    SetRotation(w * (Quaternion::Inverse(w) * r * w));
  }
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  Vector3 d = worldPoint - Position();
  // A point within about 1e-6 units gives no usable direction, so the rotation is left alone.
  if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Hanging a node under itself or a descendant would close a loop, and the walks up and down the
  // tree would never end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // The world pose is read while the old parent is still linked; these values are what
  // worldPositionStays restores.
  Vector3 wp = Position();
  Quaternion wr = Rotation();
  Vector3 ws = LossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(wp);
      localRotation_ = Quaternion::Normalize(Quaternion::Inverse(parent_->Rotation()) * wr);
      // Per axis: world scale 1 under a parent of scale 2 becomes local 0.5.
      localScale_ = SafeDivide(ws, parent_->LossyScale());
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  dirty_ = false;  // force the subtree walk: the parent chain itself changed
  MarkDirty();
  // Comes last, so the object sees the new links and the final local pose.
  if (gameObject) gameObject->ParentChanged();
}

// The link lives in the watcher itself, so one watcher can be in only one transform's list, and
// only once.
void Transform::AddWatcher(ObjectWatcher* w) {
  w->next = watchers_;
  watchers_ = w;
}

void Transform::RemoveWatcher(ObjectWatcher* w) {
  // Walks the links rather than the nodes, so the head needs no special case. An unlisted watcher
  // changes nothing, and a queue entry already made stays in the queue.
  for (ObjectWatcher** at = &watchers_; *at; at = &(*at)->next)
    if (*at == w) {
      *at = w->next;
      w->next = nullptr;
      return;
    }
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Each step takes the first child of that name and does not go back to try a namesake: with two
// children "a", "a/b" searches only the first. An empty path gives null, and a trailing slash is
// ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject && c->gameObject->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

// A null other gives false, since the walk ends before comparing with null.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

}  // namespace platform
