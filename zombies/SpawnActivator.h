#pragma once
#include <vector>

#include "platform/core/Engine.h"

class puerta;

/// A player area's spawn gate: while the player stands in its trigger volume, and its door (if any)
/// is bought, its spawn points are on. A player hidden inside (his death) has not walked out: the
/// area stays open while he is away, and closes only if he comes back somewhere else.
class SpawnActivator : public platform::Behaviour {
 public:
  /// The gate's spawn points.
  std::vector<platform::Ref<platform::GameObject>> spawnPoint;
  /// The player is inside and the gate is open.
  bool transformEnabled = false;
  /// The door that must be bought first; empty for an area without one.
  platform::Ref<::puerta> puerta;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  /// Its volume reacts to the player only.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Player"};
    return &tags;
  }

 private:
  void Switch(bool on);

  // The player's object, hidden while inside this area.
  platform::Ref<platform::GameObject> away_;
  // He has been shown again for a physics step, and whether he touched the area since.
  bool back_ = false;
  bool touched_ = false;
};
