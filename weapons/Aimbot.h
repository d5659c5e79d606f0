#pragma once
#include <vector>

#include "platform/core/Engine.h"

/// The aim assist. For now only the zombie list that the zombies refresh when they start and die.
class Aimbot : public platform::Behaviour {
 public:
  /// Every zombie root, as of the last start or death of a zombie.
  std::vector<platform::Ref<platform::GameObject>> enemies;
};
