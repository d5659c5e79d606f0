/*
 * Plays one-shot clips through whichever source the caller passes and stays silent for a clip that
 * is not set. Only the reload keeps its source, so that pausing and resuming can reach it later
 * without the caller; a second gun's reload replaces it.
 */
#include "weapons/AudioConfigAsset.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"

using namespace platform;

void AudioConfigAsset::PlayReadyGunClip(AudioSource& source) {
  if (GunIsReady) source.PlayOneShot(GunIsReady, volumeFire);
}

void AudioConfigAsset::PlayShootingClip(AudioSource& source, bool isLastBullet, Random& random) {
  if (isLastBullet && lastBulletClip) {
    source.PlayOneShot(lastBulletClip, volumeFire);
    return;
  }
  // Guards the index below, which needs at least one element: 3 clips allow indices 0 to 2.
  if (fireClips.empty()) return;
  const Clip& clip = fireClips[static_cast<std::size_t>(random.Range(0, static_cast<int>(fireClips.size())))];
  if (clip) source.PlayOneShot(clip, volumeFire);
}

void AudioConfigAsset::PlayOutOfAmmoClip(AudioSource& source) {
  if (emptyClip) source.PlayOneShot(emptyClip, volumeFire);
}

void AudioConfigAsset::PlayReloadClip(AudioSource& source) {
  reloadAudioSource = &source;
  if (reloadClip) source.PlayOneShot(reloadClip, volumeReload);
}

void AudioConfigAsset::PauseReloadClip() {
  if (reloadAudioSource && reloadAudioSource->IsPlaying()) reloadAudioSource->Pause();
}

void AudioConfigAsset::ResumeReloadClip() {
  if (reloadAudioSource) reloadAudioSource->UnPause();
}
