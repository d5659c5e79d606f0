#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
class Random;
}  // namespace platform

/// A gun's sound set: a shared asset (not a component) that plays its clips through the caller's source.
class AudioConfigAsset {
 public:
  using Clip = platform::AudioClipPtr;

  float volumeFire = 0.0f;
  float volumeReload = 0.0f;
  Clip GunIsReady;
  std::vector<Clip> fireClips;
  Clip emptyClip;
  Clip reloadClip;
  Clip lastBulletClip;
  /// The source on which the reload sound last started (shared by every gun using the asset).
  platform::Ref<platform::AudioSource> reloadAudioSource;

  /// Plays the ready sound once, if there is one.
  void PlayReadyGunClip(platform::AudioSource& source);
  /// Plays the last-bullet clip when asked and present, else a random shot clip, once.
  void PlayShootingClip(platform::AudioSource& source, bool isLastBullet, platform::Random& random);
  /// Plays the empty-gun sound once, if there is one.
  void PlayOutOfAmmoClip(platform::AudioSource& source);
  /// Remembers the source and plays the reload sound once on it.
  void PlayReloadClip(platform::AudioSource& source);
  /// Pauses the last reload sound if it is playing.
  void PauseReloadClip();
  /// Resumes the last reload sound.
  void ResumeReloadClip();
};
