#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

class GameObject;

/// A facility outside the core that mirrors an object (physics: its colliders) hangs a watcher on
/// the object's transform instead of polling it: every change it mirrors is or'ed into its marks,
/// and the first mark puts it in the facility's queue, which the facility empties and clears.
struct ObjectWatcher {
  /// What changed: the world pose (the object's or an ancestor's transform, or its parent); the
  /// layer, or a value the facility mirrors from one of its own components; what listens on the
  /// object (its tag, or a component added or removed). Touched: the transform or an ancestor was
  /// written with the values it had, so the world pose is as it was (the version moved on all the
  /// same, as for any write).
  enum Kind : unsigned { Pose = 1u, Values = 2u, Listeners = 4u, Touched = 8u };
  unsigned marks = 0;
  bool queued = false;
  std::vector<ObjectWatcher*>* queue = nullptr;
  ObjectWatcher* next = nullptr;

  void Mark(unsigned kinds) {
    marks |= kinds;
    if (queued) return;
    queued = true;
    queue->push_back(this);
  }
};

/// Position, rotation and scale of a scene object, local to its parent; world values are cached.
class Transform {
 public:
  /// The object this transform belongs to.
  GameObject* gameObject = nullptr;

  Transform() = default;
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  /// World position.
  Vector3 Position() const;
  void SetPosition(Vector3 p);
  /// World rotation.
  Quaternion Rotation() const;
  void SetRotation(Quaternion q);
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  /// World rotation as Euler angles in degrees, each in [0, 360).
  Vector3 EulerAngles() const { return Rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  /// Both at once (one change of the subtree; animation writes every bone every frame).
  void SetLocalPositionAndRotation(Vector3 p, Quaternion q);
  Vector3 LocalEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);
  /// World scale as the product of the scales up the hierarchy.
  Vector3 LossyScale() const;

  /// World forward (+z), right (+x) and up (+y) directions.
  Vector3 Forward() const { return Rotation() * Vector3::forward(); }
  Vector3 Right() const { return Rotation() * Vector3::right(); }
  Vector3 Up() const { return Rotation() * Vector3::up(); }

  /// Local point to world space (scale, rotation, position).
  Vector3 TransformPoint(Vector3 p) const;
  /// World point to local space.
  Vector3 InverseTransformPoint(Vector3 p) const;
  /// Local direction to world space (rotation only).
  Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
  /// World direction to local space (rotation only).
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
  /// Local vector to world space (scale and rotation).
  Vector3 TransformVector(Vector3 v) const;

  /// Moves by a vector in world space, or in local axes when relativeToSelf.
  void Translate(Vector3 v, bool relativeToSelf = true);
  /// Turns by Euler angles about local axes (or world axes).
  void Rotate(Vector3 euler, bool relativeToSelf = true);
  /// Turns so forward points at a world point.
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());

  Transform* Parent() const { return parent_; }
  /// Re-parents; keeps the world pose when worldPositionStays, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<std::size_t>(i)]; }
  const std::vector<Transform*>& Children() const { return children_; }
  /// Direct child by name, or a path of names separated by '/'; null when absent.
  Transform* Find(std::string_view path) const;
  /// True when this is other or lies below it.
  bool IsChildOf(const Transform* other) const;

  /// Changes with every write of the pose, of this transform or an ancestor, even one that keeps
  /// the values (physics uses it to sync moved objects); the world values are only worked out
  /// again after a write that changed a value.
  std::uint32_t Version() const { return version_; }

  /// Adds a watcher told of this object's changes (ObjectWatcher); it must be removed before it dies.
  void AddWatcher(ObjectWatcher* w);
  void RemoveWatcher(ObjectWatcher* w);
  /// Tells this object's watchers of a change.
  void NotifyWatchers(unsigned kinds) const {
    for (ObjectWatcher* w = watchers_; w; w = w->next) w->Mark(kinds);
  }

 private:
  friend class Engine;
  void MarkDirty() {
    ++version_;
    // A dirty node's subtree is already dirty: a child is only cleaned after its parent.
    if (!dirty_) DirtySubtree();
  }
  void DirtySubtree();
  void TellMoved() const;
  // A write that keeps every bit: a new version for the subtree, its world values stay.
  void MarkTouched() {
    ++version_;
    if (!dirty_) TouchSubtree();
  }
  void TouchSubtree();
  void UpdateWorld() const;

  // The version and the dirty flag first: every move reads both.
  std::uint32_t version_ = 0;
  mutable bool dirty_ = false;
  Transform* parent_ = nullptr;
  ObjectWatcher* watchers_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};

  mutable Vector3 worldPosition_{};
  mutable Quaternion worldRotation_{};
  mutable Vector3 worldScale_{1, 1, 1};
};

}  // namespace platform
