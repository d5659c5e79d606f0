/*
 * Builds mono sounds as plain float buffers and shapes them in memory. The static makers fill a
 * fresh buffer; the shaping steps then rewrite that same buffer and return the object, so a chain
 * runs strictly left to right and a filter before Saturate sounds different from one after it.
 * Lengths in seconds become sample counts through FramesFor, and both filters take their
 * coefficient from PoleFor. Levels may pass 1 between steps, because samples are clamped in
 * ToClip, which copies the buffer into a clip and leaves the sound usable.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/math/Mathf.h"

namespace platform {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Takes the phase in cycles, not radians, and wraps it, so callers may let it grow. Sine starts at
// 0, Square at +1, Saw and Triangle at -1; Triangle reaches +1 at half a cycle.
float WaveAt(SoundSynth::Wave wave, double phase) {
  double p = phase - std::floor(phase);  // cycles, 0..1
  switch (wave) {
    case SoundSynth::Wave::Sine:
      return static_cast<float>(std::sin(kTwoPi * p));
    case SoundSynth::Wave::Square:
      return p < 0.5 ? 1.0f : -1.0f;
    case SoundSynth::Wave::Saw:
      return static_cast<float>(2.0 * p - 1.0);
    case SoundSynth::Wave::Triangle:
      return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
  }
  return 0.0f;
}

// Smoothing factor of a one-pole filter for a cutoff.
float PoleFor(float cutoffHz) {
  // The 1 Hz floor avoids a division by zero. For 1800 Hz, rc is about 88.4 µs and dt 22.7 µs,
  // giving a factor near 0.204.
  double rc = 1.0 / (kTwoPi * std::max(1.0f, cutoffHz));
  double dt = 1.0 / SoundSynth::kSampleRate;
  return static_cast<float>(dt / (rc + dt));
}

}  // namespace

// Rounds to the nearest sample and treats negative times as 0: 0.3 s gives 13230.
std::size_t SoundSynth::FramesFor(float seconds) {
  return static_cast<std::size_t>(std::lround(std::max(0.0f, seconds) * kSampleRate));
}

SoundSynth SoundSynth::Silence(float seconds) {
  SoundSynth s;
  s.samples_.assign(FramesFor(seconds), 0.0f);
  return s;
}

SoundSynth SoundSynth::Tone(float frequency, float seconds, Wave wave, float amplitude) {
  return Sweep(frequency, frequency, seconds, wave, amplitude);
}

SoundSynth SoundSynth::Sweep(float fromFrequency, float toFrequency, float seconds, Wave wave, float amplitude) {
  SoundSynth s;
  std::size_t n = FramesFor(seconds);
  s.samples_.resize(n);
  double f0 = std::max(0.0f, fromFrequency);
  double f1 = std::max(0.0f, toFrequency);
  bool exponential = f0 > 0.0 && f1 > 0.0;
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    // Reaches exactly 1 on the last sample; a single-sample sound would otherwise divide 0 by 0.
    double u = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
    // Equal ratios in equal times: 880 to 220 Hz passes 440 halfway. If either end is 0 the ratio
    // is useless, so the glide is linear.
    double f = exponential ? f0 * std::pow(f1 / f0, u) : f0 + (f1 - f0) * u;
    s.samples_[i] = amplitude * WaveAt(wave, phase);
    // Adding up the phase keeps the wave continuous while the frequency changes.
    phase += f / kSampleRate;
  }
  return s;
}

SoundSynth SoundSynth::Noise(float seconds, std::uint64_t seed, float amplitude) {
  SoundSynth s;
  Random rng(seed);
  std::size_t n = FramesFor(seconds);
  s.samples_.resize(n);
  for (auto& v : s.samples_) v = amplitude * rng.Range(-1.0f, 1.0f);
  return s;
}

SoundSynth& SoundSynth::Envelope(const Adsr& env) {
  const double total = static_cast<double>(samples_.size()) / kSampleRate;
  const double a = std::max(0.0f, env.attack);
  const double d = std::max(0.0f, env.decay);
  const double sustain = Mathf::Clamp01(env.sustain);
  // With a 0.2 s release on a 0.3 s sound the fade starts at 0.1 s; from a sustain of 0.25 the
  // gain is 0.125 at 0.2 s.
  const double releaseStart = std::max(0.0, total - std::max(0.0f, env.release));
  auto before = [&](double t) {
    if (t < a) return t / a;
    if (t < a + d) return 1.0 - (1.0 - sustain) * (t - a) / d;
    return sustain;
  };
  // The release fades from whatever level was reached, so cutting the attack or decay short causes
  // no jump.
  const double atRelease = before(releaseStart);
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double g = t < releaseStart ? before(t) : atRelease * (total - t) / std::max(total - releaseStart, 1e-9);
    samples_[i] *= static_cast<float>(g);
  }
  return *this;
}

SoundSynth& SoundSynth::Gain(float factor) {
  for (auto& v : samples_) v *= factor;
  return *this;
}

SoundSynth& SoundSynth::ExpDecay(float halfLife) {
  // Per-sample factor, so long sounds cost no exp per sample.
  const double k = std::exp(-std::log(2.0) / (std::max(1e-5f, halfLife) * kSampleRate));
  // Kept in double because rounding builds up over thousands of multiplications.
  double g = 1.0;
  for (auto& v : samples_) {
    v *= static_cast<float>(g);
    g *= k;
  }
  return *this;
}

SoundSynth& SoundSynth::LowPass(float cutoffHz) {
  float k = PoleFor(cutoffHz);
  float y = 0.0f;
  for (auto& v : samples_) {
    y += k * (v - y);
    v = y;
  }
  return *this;
}

SoundSynth& SoundSynth::HighPass(float cutoffHz) {
  float k = PoleFor(cutoffHz);
  float low = 0.0f;
  for (auto& v : samples_) {
    low += k * (v - low);
    // Subtracting the low-passed signal leaves the highs; the filter has to read the sample before
    // it is overwritten.
    v -= low;
  }
  return *this;
}

SoundSynth& SoundSynth::Tremolo(float rateHz, float depth) {
  float dep = Mathf::Clamp01(depth);
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    // Runs from 0 to 1, so the gain swings between 1 - depth and 1, starting midway.
    float wobble = 0.5f * (1.0f + static_cast<float>(std::sin(kTwoPi * rateHz * t)));
    samples_[i] *= 1.0f - dep * wobble;
  }
  return *this;
}

SoundSynth& SoundSynth::Saturate(float drive) {
  float k = std::max(1e-3f, drive);
  // Dividing by tanh of the drive maps an input of 1 back to 1; the floor on the drive prevents 0
  // / 0.
  float norm = std::tanh(k);
  for (auto& v : samples_) v = std::tanh(k * v) / norm;
  return *this;
}

SoundSynth& SoundSynth::Mix(const SoundSynth& other, float atSeconds, float gain) {
  std::size_t offset = FramesFor(atSeconds);
  // Grows the buffer first, filling any gap before the start time with silence.
  if (samples_.size() < offset + other.samples_.size()) samples_.resize(offset + other.samples_.size(), 0.0f);
  for (std::size_t i = 0; i < other.samples_.size(); ++i) samples_[offset + i] += gain * other.samples_[i];
  return *this;
}

SoundSynth& SoundSynth::Append(const SoundSynth& other) {
  samples_.insert(samples_.end(), other.samples_.begin(), other.samples_.end());
  return *this;
}

SoundSynth& SoundSynth::Normalize(float peak) {
  float top = 0.0f;
  for (float v : samples_) top = std::max(top, std::fabs(v));
  // A top of 0.45 with peak 0.9 gives a gain of 2; the test avoids dividing by zero on silence.
  if (top > 0.0f) Gain(peak / top);
  return *this;
}

AudioClipPtr SoundSynth::ToClip(std::string name) const {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->channels = 1;
  clip->sampleRate = kSampleRate;
  clip->samples.reserve(samples_.size());
  for (float v : samples_) clip->samples.push_back(Mathf::Clamp(v, -1.0f, 1.0f));
  return clip;
}

}  // namespace platform
