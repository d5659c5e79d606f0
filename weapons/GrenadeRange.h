#pragma once
#include "platform/core/Engine.h"

class Enemy;

/// A grenade's blast volume. For now only the damage that a zombie's hit zone takes from it and
/// the last zombie touched; what the blast does on contact comes with the grenades.
class GrenadeRange : public platform::Behaviour {
 public:
  /// Blast damage.
  float d = 0.0f;
  /// The zombie touched last.
  platform::Ref<Enemy> en;
};
