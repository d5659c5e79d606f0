#pragma once
#include "platform/core/Engine.h"

/// The explosive projectile. For now only its explosion template; what it does on contact comes later.
class Bala : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> explosion;
};
