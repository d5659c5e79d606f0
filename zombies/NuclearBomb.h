#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace platform {
class AudioSource;
class MeshRenderer;
}  // namespace platform
class Player;

/// A dropped bomb: walking into it kills every zombie but the main one and pays the taker 400
/// spendable points. Its object goes 30 s after the drop, taken or not.
class NuclearBomb : public platform::Behaviour {
 public:
  /// The zombies found by the tag "TargetFollow" when it was taken.
  std::vector<platform::Ref<platform::GameObject>> enemies;
  /// Zombies killed so far, for the trace line.
  int index = 0;
  /// Seconds since the drop.
  float timeToActivate = 0.0f;
  /// Never set: the 30 s run on after the bomb was taken.
  bool activated = false;
  /// The taker.
  platform::Ref<Player> player;
  /// Pick-up sound.
  platform::AudioClipPtr clip;
  /// Plays the pick-up sound.
  platform::Ref<platform::AudioSource> source;
  /// The bomb model, shown while the mesh is.
  platform::Ref<platform::GameObject> Bomb;
  /// The pick-up's mesh, found at start.
  platform::Ref<platform::MeshRenderer> mesh;

  /// Finds the mesh.
  void Start() override;
  /// The model follows the mesh; removal 30 s after the drop.
  void Update() override;
  /// The player walks in: the blast.
  void OnTriggerEnter(platform::Collider& other) override;
  /// Its volume reacts to the player only.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Player"};
    return &tags;
  }
};
