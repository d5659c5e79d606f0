#pragma once
#include "platform/core/Engine.h"

class SpawnActivator;

namespace scenes {

/// Opens the spawn gate on its object while the player stands in the area's trigger volume and
/// closes it when he leaves: the gate's spawn points on or off and its player-inside flag. Stands in
/// for the gate's own trigger handling until that exists; areas have no doors yet.
///
/// A player hidden inside (his death) has not left: the area stays open while he is away, and
/// closes only if he comes back somewhere else.
class AreaGate : public platform::Behaviour {
 public:
  /// The gate driven; found on the same object when left empty.
  platform::Ref<SpawnActivator> gate;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  /// Every hook reacts to the player alone.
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

}  // namespace scenes
