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
  platform::Ref<platform::GameObject> posCabeza;
  platform::Ref<platform::GameObject> posCuerpo;
  platform::Ref<platform::BoxCollider> colliderCuerpo;
  platform::Ref<platform::SphereCollider> colliderCabeza;

  void Start() override;
};
