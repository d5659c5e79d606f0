#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace platform {
class AudioSource;
class MeshRenderer;
}  // namespace platform

/// A dropped ammunition box: walking into it fills both carried guns' magazines and reserves.
/// Its object goes 30 s after the drop, taken or not.
class MaxAmmo : public platform::Behaviour {
 public:
  /// Seconds since the drop.
  float timeToActivate = 0.0f;
  /// Never set: the 30 s run on after the box was taken.
  bool activated = false;
  /// Pick-up sound.
  platform::AudioClipPtr clip;
  /// Plays the pick-up sound.
  platform::Ref<platform::AudioSource> source;
  /// The box model, shown while the mesh is.
  platform::Ref<platform::GameObject> ammoBox;
  /// The pick-up's mesh, found at start.
  platform::Ref<platform::MeshRenderer> mesh;

  /// Finds the mesh.
  void Start() override;
  /// The model follows the mesh; removal 30 s after the drop.
  void Update() override;
  /// The player walks in: both guns refilled.
  void OnTriggerEnter(platform::Collider& other) override;
  /// Its volume reacts to the player only.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Player"};
    return &tags;
  }
};
