#pragma once
#include "platform/core/Engine.h"

/// The grenade hand. For now only the held grenade model that the weapon switch hides.
class GrenadeScript : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> Grenade;
};
