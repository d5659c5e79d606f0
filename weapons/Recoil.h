#pragma once
#include "platform/core/Engine.h"

/// The gun's recoil kick. For now only the members the gun drives; the kick and spring-back arrive
/// with the recoil and sway work.
class Recoil : public platform::Behaviour {
 public:
  /// The gun is aiming; written every step by the gun.
  bool isAiming = false;

  /// One shot's kick.
  void recoil() {}
};
