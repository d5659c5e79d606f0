#pragma once
#include <vector>

#include "platform/core/Engine.h"

class Shooter;

/// Lists every gun the player can ever hold, so perks, the upgrade station and revival reach all of them.
class weaponIndex : public platform::Behaviour {
 public:
  std::vector<platform::Ref<Shooter>> shooters;
  std::vector<platform::Ref<Shooter>> shooterPhase1;
};
