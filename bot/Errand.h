#pragma once
#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

class Shooter;

/// One walk to a station and what to do there.
struct Errand {
  enum class Kind { Ammo, Gun, Door, Perk, Upgrade, Box, Grenades };
  platform::Ref<platform::GameObject> station;
  platform::Ref<platform::GameObject> button;
  /// The button that hands the result over (the box's and the upgrade's take buttons).
  platform::Ref<platform::GameObject> collect;
  platform::Vector3 standAt;
  Kind kind = Kind::Ammo;
  /// The gun that must be in hand when the button is tapped (replaced, upgraded), or none.
  platform::Ref<Shooter> inHand;
  bool urgent = false;
  bool active = false;
  /// Paid; waiting at the station for the take button (seconds so far).
  bool collecting = false;
  float waited = 0.0f;
  /// Seconds at the station without a button to tap.
  float idle = 0.0f;
};
