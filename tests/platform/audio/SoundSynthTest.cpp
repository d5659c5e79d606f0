/*
 * Checks generated sound by measuring its samples: zero crossings for frequency, single samples
 * for envelopes and mixes, and RMS for filters. Tones of 0 Hz serve as constant signals, which
 * makes expected sample values simple sums.
 */
#include "platform/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

// Counts steps from below zero to zero or above. A wave that starts at zero has no step there, so
// the count can be one short of the number of cycles.
int RisingZeroCrossings(const std::vector<float>& s) {
  int n = 0;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++n;
  return n;
}

TEST(SoundSynth, OscillatorsHaveTheirFrequencyAndLength) {
  for (auto wave : {SoundSynth::Wave::Sine, SoundSynth::Wave::Square, SoundSynth::Wave::Saw, SoundSynth::Wave::Triangle}) {
    SoundSynth tone = SoundSynth::Tone(200.0f, 0.5f, wave, 0.5f);
    EXPECT_EQ(tone.Samples().size(), 22050u);
    // 200 Hz for 0.5 s is 100 cycles.
    EXPECT_NEAR(RisingZeroCrossings(tone.Samples()), 100, 1);
    float peak = 0.0f;
    for (float v : tone.Samples()) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 1e-3f);
  }
  // A sweep from 100 Hz to 400 Hz over a second averages between them (exponential: 300 / ln 4).
  SoundSynth sweep = SoundSynth::Sweep(100.0f, 400.0f, 1.0f);
  EXPECT_NEAR(RisingZeroCrossings(sweep.Samples()), 216, 2);
}

TEST(SoundSynth, EnvelopeRisesDecaysSustainsAndReleasesToSilence) {
  SoundSynth s = SoundSynth::Tone(0.0f, 1.0f, SoundSynth::Wave::Square);  // a constant 1
  // Attack 0.1 s, decay 0.1 s, sustain level 0.5, release 0.2 s. At 0.15 s the decay is halfway
  // from 1 to 0.5, so 0.75; the release begins at 0.8 s and at 0.9 s is halfway down from 0.5, so
  // 0.25.
  s.Envelope({0.1f, 0.1f, 0.5f, 0.2f});
  auto at = [&](float t) { return s.Samples()[static_cast<std::size_t>(t * SoundSynth::kSampleRate)]; };
  struct Point {
    float t, level;
  };
  for (Point p : {Point{0.0f, 0.0f}, Point{0.05f, 0.5f}, Point{0.1f, 1.0f}, Point{0.15f, 0.75f}, Point{0.5f, 0.5f},
                  Point{0.9f, 0.25f}}) {
    SCOPED_TRACE(p.t);
    EXPECT_NEAR(at(p.t), p.level, 1e-3f);
  }
  EXPECT_NEAR(s.Samples().back(), 0.0f, 1e-3f);
}

TEST(SoundSynth, NoiseFollowsItsSeedAndMixingPlacesSoundsInTime) {
  EXPECT_EQ(SoundSynth::Noise(0.01f, 5).Samples(), SoundSynth::Noise(0.01f, 5).Samples());
  EXPECT_NE(SoundSynth::Noise(0.01f, 5).Samples(), SoundSynth::Noise(0.01f, 6).Samples());

  SoundSynth base = SoundSynth::Tone(0.0f, 0.1f, SoundSynth::Wave::Square, 0.25f);
  // The second sound runs from sample 2205 to 6615 and the base ends at 4410, so the result grows
  // to 0.15 s. Sample 100 has the base alone, 3000 both and 6000 the second alone.
  base.Mix(SoundSynth::Tone(0.0f, 0.1f, SoundSynth::Wave::Square, 0.5f), 0.05f);
  EXPECT_FLOAT_EQ(base.Length(), 0.15f);
  EXPECT_EQ(base.Samples()[100], 0.25f);
  EXPECT_EQ(base.Samples()[3000], 0.75f);
  EXPECT_EQ(base.Samples()[6000], 0.5f);

  base.Gain(4.0f);
  AudioClipPtr clip = base.ToClip("loud");
  EXPECT_EQ(clip->samples[3000], 1.0f);  // clamped into range
  EXPECT_EQ(clip->sampleRate, 44100);
  // Sample 3000 is at 3.0 after the gain, the loudest level, so normalising brings it to 0.5.
  // Clamping happens in the clip, not in the synth's own samples.
  EXPECT_NEAR(SoundSynth(base).Normalize(0.5f).Samples()[3000], 0.5f, 1e-6f);

  // Filters keep their own band: a low tone survives the low-pass, a high one the high-pass.
  auto rms = [](const SoundSynth& s) {
    double sum = 0;
    for (float v : s.Samples()) sum += v * v;
    return std::sqrt(sum / s.Samples().size());
  };
  // An untouched full-scale sine has an RMS of about 0.707, so 0.65 means nearly unchanged and
  // 0.15 means mostly removed.
  double low = rms(SoundSynth::Tone(100.0f, 0.5f).LowPass(1000.0f));
  double high = rms(SoundSynth::Tone(8000.0f, 0.5f).LowPass(1000.0f));
  EXPECT_GT(low, 0.65);
  EXPECT_LT(high, 0.15);
  EXPECT_LT(rms(SoundSynth::Tone(100.0f, 0.5f).HighPass(1000.0f)), 0.15);
}

}  // namespace
