#pragma once
#include "platform/core/Engine.h"

namespace platform {
class BoxCollider;
class SphereCollider;
}  // namespace platform

/// Ties a zombie's hit colliders to its head and body points. The colliders sit on objects parented
/// to the animated bones, so the hierarchy carries them; nothing is moved per frame.
class EnemyCollider : public platform::Behaviour {
 public:
  /// The head point (the head bone).
  platform::Ref<platform::GameObject> posCabeza;
  /// The body point (the torso bone).
  platform::Ref<platform::GameObject> posCuerpo;
  /// The body box on this object, found at start.
  platform::Ref<platform::BoxCollider> colliderCuerpo;
  /// The head sphere on this object, found at start.
  platform::Ref<platform::SphereCollider> colliderCabeza;

  /// Finds the head sphere and the body box on this object.
  void Start() override;
};
