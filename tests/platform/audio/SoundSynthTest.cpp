#include "platform/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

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
  base.Mix(SoundSynth::Tone(0.0f, 0.1f, SoundSynth::Wave::Square, 0.5f), 0.05f);
  EXPECT_FLOAT_EQ(base.Length(), 0.15f);
  EXPECT_EQ(base.Samples()[100], 0.25f);
  EXPECT_EQ(base.Samples()[3000], 0.75f);
  EXPECT_EQ(base.Samples()[6000], 0.5f);

  base.Gain(4.0f);
  AudioClipPtr clip = base.ToClip("loud");
  EXPECT_EQ(clip->samples[3000], 1.0f);  // clamped into range
  EXPECT_EQ(clip->sampleRate, 44100);
  EXPECT_NEAR(SoundSynth(base).Normalize(0.5f).Samples()[3000], 0.5f, 1e-6f);

  // Filters keep their own band: a low tone survives the low-pass, a high one the high-pass.
  auto rms = [](const SoundSynth& s) {
    double sum = 0;
    for (float v : s.Samples()) sum += v * v;
    return std::sqrt(sum / s.Samples().size());
  };
  double low = rms(SoundSynth::Tone(100.0f, 0.5f).LowPass(1000.0f));
  double high = rms(SoundSynth::Tone(8000.0f, 0.5f).LowPass(1000.0f));
  EXPECT_GT(low, 0.65);
  EXPECT_LT(high, 0.15);
  EXPECT_LT(rms(SoundSynth::Tone(100.0f, 0.5f).HighPass(1000.0f)), 0.15);
}

// The oscillator and shaping formulas as first written, with the library's pow, sin and tanh on
// every sample: the fast paths must make the same sound.
std::vector<float> ReferenceSweep(float from, float to, float seconds, SoundSynth::Wave wave, float amplitude) {
  const std::size_t n = static_cast<std::size_t>(std::lround(seconds * SoundSynth::kSampleRate));
  std::vector<float> out(n);
  const double f0 = from, f1 = to;
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double u = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
    const double f = f0 * std::pow(f1 / f0, u);
    const double p = phase - std::floor(phase);
    float v = 0.0f;
    switch (wave) {
      case SoundSynth::Wave::Sine: v = static_cast<float>(std::sin(6.283185307179586 * p)); break;
      case SoundSynth::Wave::Square: v = p < 0.5 ? 1.0f : -1.0f; break;
      case SoundSynth::Wave::Saw: v = static_cast<float>(2.0 * p - 1.0); break;
      case SoundSynth::Wave::Triangle: v = static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p); break;
    }
    out[i] = amplitude * v;
    phase += f / SoundSynth::kSampleRate;
  }
  return out;
}

float MaxDifference(const std::vector<float>& a, const std::vector<float>& b) {
  float d = a.size() == b.size() ? 0.0f : 1e9f;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) d = std::max(d, std::fabs(a[i] - b[i]));
  return d;
}

TEST(SoundSynth, FastOscillatorsAndShapesMakeTheSamplesOfTheLibraryFormulas) {
  using W = SoundSynth::Wave;
  struct Case {
    float from, to, seconds;
    W wave;
    float amplitude;
  };
  // Steady tones (no pow at all) come out bit for bit; sweeps, which take pow every few samples and
  // step between, within a few float roundings.
  for (Case c : {Case{440.0f, 440.0f, 0.5f, W::Sine, 1.0f}, Case{2650.0f, 2650.0f, 0.7f, W::Sine, 0.4f},
                 Case{5310.0f, 5310.0f, 0.4f, W::Sine, 0.12f}, Case{98.0f, 98.0f, 1.5f, W::Triangle, 1.0f},
                 Case{1318.5f, 1318.5f, 0.09f, W::Square, 0.5f}, Case{100.0f, 100.0f, 1.0f, W::Saw, 0.15f},
                 Case{30.0f, 30.0f, 4.0f, W::Sine, 0.7f}}) {
    SCOPED_TRACE(testing::Message() << c.from << " Hz, wave " << static_cast<int>(c.wave));
    EXPECT_EQ(SoundSynth::Tone(c.from, c.seconds, c.wave, c.amplitude).Samples(),
              ReferenceSweep(c.from, c.to, c.seconds, c.wave, c.amplitude));
  }
  for (Case c : {Case{90.0f, 28.0f, 1.4f, W::Sine, 1.0f}, Case{440.0f, 880.0f, 0.18f, W::Triangle, 1.0f},
                 Case{55.0f, 110.0f, 4.0f, W::Saw, 1.0f}, Case{205.0f, 123.0f, 0.5f, W::Square, 0.6f}}) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " Hz, wave " << static_cast<int>(c.wave));
    const std::vector<float> reference = ReferenceSweep(c.from, c.to, c.seconds, c.wave, c.amplitude);
    const std::vector<float> fast = SoundSynth::Sweep(c.from, c.to, c.seconds, c.wave, c.amplitude).Samples();
    // A square wave flips where the phase crosses a half cycle; elsewhere the samples agree closely.
    if (c.wave == W::Square) {
      std::size_t flips = 0;
      for (std::size_t i = 0; i < fast.size(); ++i) flips += fast[i] != reference[i];
      EXPECT_LE(flips, 2u);
    } else {
      EXPECT_LT(MaxDifference(fast, reference), 2e-6f);
    }
  }

  // Tremolo and soft clipping against the library's sin and tanhf.
  SoundSynth noise = SoundSynth::Noise(1.0f, 9);
  std::vector<float> tremolo = noise.Samples(), clipped = noise.Samples();
  for (std::size_t i = 0; i < tremolo.size(); ++i) {
    const double t = static_cast<double>(i) / SoundSynth::kSampleRate;
    tremolo[i] *= 1.0f - 0.6f * (0.5f * (1.0f + static_cast<float>(std::sin(6.283185307179586 * 6.0 * t))));
    clipped[i] = std::tanh(3.0f * clipped[i]) / std::tanh(3.0f);
  }
  EXPECT_LT(MaxDifference(SoundSynth(noise).Tremolo(6.0f, 0.6f).Samples(), tremolo), 1e-7f);
  EXPECT_LT(MaxDifference(SoundSynth(noise).Saturate(3.0f).Samples(), clipped), 3e-7f);
}

TEST(SoundSynth, AKeptSoundIsMadeOnceAndSharedAfter) {
  int made = 0;
  auto make = [&] {
    ++made;
    return SoundSynth::Tone(300.0f, 0.05f);
  };
  AudioClipPtr first = SoundSynth::Kept("kept test tone", make);
  const std::size_t clips = SoundSynth::ClipsMade();
  AudioClipPtr again = SoundSynth::Kept("kept test tone", make);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(first.get(), again.get());
  EXPECT_EQ(SoundSynth::ClipsMade(), clips);
  EXPECT_EQ(first->name, "kept test tone");
  EXPECT_EQ(first->samples.size(), 2205u);
  AudioClipPtr other = SoundSynth::Kept("kept test tone 2", make);
  EXPECT_EQ(made, 2);
  EXPECT_NE(other.get(), first.get());
}

}  // namespace
