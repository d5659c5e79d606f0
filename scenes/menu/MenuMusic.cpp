/*
 * Synthesises the menu loop from plain tones: each bar lays a filtered drone and then eight
 * decaying notes into one silent buffer at their start times, and the sum is normalised and turned
 * into a clip.
 */
#include "scenes/menu/MenuMusic.h"

#include "platform/audio/SoundSynth.h"

using platform::SoundSynth;

namespace scenes {

platform::AudioClipPtr MenuMusic() {
  constexpr float kEighth = 0.3f;
  // A minor, F major, G major, E major: four bars of eight notes each.
  const float bars[4][4] = {
      {220.0f, 261.6f, 329.6f, 440.0f},
      {174.6f, 220.0f, 261.6f, 349.2f},
      {196.0f, 246.9f, 293.7f, 392.0f},
      {164.8f, 207.7f, 246.9f, 329.6f},
  };
  const float roots[4] = {55.0f, 43.65f, 49.0f, 41.2f};
  // Indices into a bar's four notes: the first bar plays 220, 261.6, 329.6, 440, 329.6, 261.6,
  // 329.6, 261.6.
  const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
  SoundSynth music = SoundSynth::Silence(kEighth * 32);
  for (int bar = 0; bar < 4; ++bar) {
    const float start = static_cast<float>(bar) * kEighth * 8;
    SoundSynth drone = SoundSynth::Tone(roots[bar], kEighth * 8, SoundSynth::Wave::Triangle, 0.5f);
    drone.Mix(SoundSynth::Tone(roots[bar] * 2.0f, kEighth * 8, SoundSynth::Wave::Sine, 0.25f));
    music.Mix(drone.LowPass(400.0f).Envelope({0.6f, 0.4f, 0.8f, 0.6f}), start);
    for (int n = 0; n < 8; ++n) {
      // A note lasts 0.48 s but the next starts after 0.3 s, so neighbours overlap.
      SoundSynth note = SoundSynth::Tone(bars[bar][pattern[n]], kEighth * 1.6f, SoundSynth::Wave::Triangle, 0.35f);
      music.Mix(note.ExpDecay(0.18f).Envelope({0.01f, 0.1f, 0.6f, 0.2f}), start + static_cast<float>(n) * kEighth);
    }
  }
  return music.Normalize(0.5f).ToClip("menu_music");
}

}  // namespace scenes
