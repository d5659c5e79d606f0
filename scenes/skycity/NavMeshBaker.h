#pragma once
#include "platform/core/Engine.h"

namespace scenes {

/// Builds the navigation surface once the map's colliders are in the physics world (they join it
/// when the loaded scene wakes up, after the builder has run).
class NavMeshBaker : public platform::Behaviour {
 public:
  void Start() override;
};

}  // namespace scenes
