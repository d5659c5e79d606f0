#pragma once
#include "platform/core/Engine.h"

class SpawnActivator;

namespace scenes {

/// Opens the spawn gate on its object while the player stands in the area's trigger volume and
/// closes it when he leaves: the gate's spawn points on or off and its player-inside flag. Stands in
/// for the gate's own trigger handling until that exists; areas have no doors yet.
class AreaGate : public platform::Behaviour {
 public:
  /// The gate driven; found on the same object when left empty.
  platform::Ref<SpawnActivator> gate;

  void Start() override;
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

 private:
  void Switch(bool on);
};

}  // namespace scenes
