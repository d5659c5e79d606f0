#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// Which sides touched something during the last Move.
enum CollisionFlags : unsigned {
  CollisionNone = 0,
  CollisionSides = 1,
  CollisionAbove = 2,
  CollisionBelow = 4,
};

/// An upright capsule moved by Move with collide-and-slide against solid colliders: it climbs steps up
/// to stepOffset and slopes up to slopeLimit, and slides along walls. Triggers never block it, but it
/// takes part in their events like any collider. It is not pushed by rigid bodies.
class CharacterController : public Collider {
 public:
  /// Total height of the capsule.
  float Height() const { return height_; }
  void SetHeight(float value) {
    height_ = value;
    Changed();
  }
  /// Capsule radius.
  float Radius() const { return radius_; }
  void SetRadius(float value) {
    radius_ = value;
    Changed();
  }
  /// Steepest walkable slope, degrees.
  float slopeLimit = 45.0f;
  /// Highest step it walks up, metres.
  float stepOffset = 0.3f;
  /// Gap kept between the capsule and what it touches.
  float skinWidth = 0.02f;
  /// Moves shorter than this are ignored.
  float minMoveDistance = 0.0f;
  /// Actual velocity of the last Move (moved distance over the frame or step time).
  Vector3 velocity{};
  /// Whether the last Move ended standing on walkable ground.
  bool isGrounded = false;
  /// Sides touched during the last Move.
  unsigned collisionFlags = CollisionNone;

  CharacterController() = default;
  CharacterController(const CharacterController& o) = default;

  ColliderShape Shape() const override { return ColliderShape::Capsule; }
  platform::Bounds Bounds() const override;

  /// Moves by a world displacement with collision; returns the CollisionFlags touched.
  unsigned Move(Vector3 motion);

 private:
  float height_ = 2.0f;
  float radius_ = 0.5f;
};

}  // namespace platform
