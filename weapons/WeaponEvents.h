#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class AudioSource;
}
class Shooter;

/// Receives the reload animation's events on the gun model: the sound starts, then the bullets go in.
class WeaponEvents : public platform::Behaviour {
 public:
  platform::Ref<Shooter> sh;
  platform::Ref<platform::AudioSource> asc;
  platform::Ref<Shooter> shooter;

  /// The reload sound starts.
  void playSound();
  /// The bullets go in and the reload ends.
  void Reload();

  const platform::OperationTable* Operations() const override;
};
