#pragma once
#include "platform/core/Engine.h"

namespace platform {
class Text;
}

/// The guard around the ritual's sphere: once the sphere has moved on the ground plane or been
/// taken, it warns the player and 2 s later starts the extra spawner. A change of height alone
/// does not count.
class DoNotTouch : public platform::Behaviour {
 public:
  /// Switched off once the consequence has been triggered (the guard itself: it fires once).
  platform::Ref<platform::Behaviour> script;
  platform::Ref<platform::Text> text;
  platform::Ref<platform::GameObject> Sphere;
  /// The extra spawner; its "Spawn" operation is called.
  platform::Ref<platform::Component> spawn;
  float timer = 0.0f;
  bool robbed = false;
  platform::Vector3 SpherePos;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  /// Its volume reacts to the player only.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Player"};
    return &tags;
  }
};
