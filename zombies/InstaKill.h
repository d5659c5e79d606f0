#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace platform {
class AudioSource;
class MeshRenderer;
}  // namespace platform
class Spawneador;

/// A dropped insta-kill: taken by walking into it, it gives 28 s of one-hit kills to every zombie
/// below scale 1.5 (new ones start at 1 health) and animates the HUD skull icon. Gone after 30 s
/// when nobody takes it.
class InstaKill : public platform::Behaviour {
 public:
  /// The zombies found by the tag "TargetFollow" at the last activation or end.
  std::vector<platform::Ref<platform::GameObject>> enemies;
  /// Seconds since it was taken; at 28 the insta-kill ends.
  float timeToDestroy = 0.0f;
  /// Seconds since the drop while nobody took it; at 30 it disappears.
  float timeToActivate = 0.0f;
  /// The object "Spawner", found at start.
  platform::Ref<platform::GameObject> s;
  /// Its round spawner.
  platform::Ref<Spawneador> spawner;
  /// Taken: the 28 s are running.
  bool activated = false;
  /// Pick-up sound.
  platform::AudioClipPtr clip;
  /// Plays the pick-up sound.
  platform::Ref<platform::AudioSource> source;
  /// The HUD skull icon "SkullImage", found at start.
  platform::Ref<platform::GameObject> image;
  /// Another insta-kill was already running when this one was taken (not read otherwise).
  bool otherInstaIsEnabled = false;
  /// That other insta-kill's object (not read otherwise).
  platform::Ref<platform::GameObject> otherInsta;
  /// The skull model shown on the pick-up.
  platform::Ref<platform::GameObject> skull;
  /// The pick-up's mesh, found at start.
  platform::Ref<platform::MeshRenderer> mesh;

  /// Finds the icon, the spawner and the mesh.
  void Start() override;
  /// The skull follows the mesh; the untaken lifetime, or the 28 s once taken.
  void Update() override;
  /// The player walks in.
  void OnTriggerEnter(platform::Collider& other) override;
  /// Its volume reacts to the player only.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Player"};
    return &tags;
  }

  /// Taken: every small zombie down to 1 health, the spawner told, the icon animated.
  void Activate();
  /// The end: health restored, unless a later insta-kill still runs.
  void Desactivate();

 private:
  /// The first other insta-kill in the scene that has been taken, or null.
  InstaKill* OtherActive() const;
};
