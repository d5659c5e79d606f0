#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class AudioSource;
}
class GrenadeScript;

/// On the grenade hand model: the throw animation's events throw, sound and check the stock.
class GrenadeInsta : public platform::Behaviour {
 public:
  platform::Ref<GrenadeScript> gs;
  /// The thrown grenade template (rigid body and Explosive).
  platform::Ref<platform::GameObject> Grenade;
  platform::Ref<platform::GameObject> tr;
  platform::AudioClipPtr audio;
  platform::Ref<platform::AudioSource> asc;

  /// Throws one grenade.
  void Insta();
  /// Plays the throw sound.
  void audios();
  /// With the stock empty, puts the hand away and hides the grenade button.
  void verify();

  const platform::OperationTable* Operations() const override;
};
