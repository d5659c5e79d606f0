#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/core/Random.h"
#include "platform/math/Mathf.h"

namespace platform {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// sin(x) for 0 <= x < 2^20, within an ulp of the C library's (so the float samples come out the
// same): a Cody-Waite reduction to a quarter turn and fdlibm's kernels, without the library's
// general range reduction and checks, at a third of its cost.
double KernelSin(double x) {
  constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                   S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                   S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
  const double z = x * x;
  const double v = z * x;
  const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
  return x + v * (S1 + z * r);
}

double KernelCos(double x) {
  constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                   C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                   C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
  const double z = x * x;
  const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
  const double ax = std::fabs(x);
  if (ax < 0.3) return 1.0 - (0.5 * z - z * r);
  // 1 - z/2 split so that the large part is exact (fdlibm's qx: a quarter of x, low word dropped).
  double qx = 0.28125;
  if (ax <= 0.78125) {
    std::uint64_t bits;
    std::memcpy(&bits, &ax, sizeof bits);
    bits = (bits - (std::uint64_t{2} << 52)) & 0xFFFFFFFF00000000ull;
    std::memcpy(&qx, &bits, sizeof qx);
  }
  const double hz = 0.5 * z - qx;
  const double a = 1.0 - qx;
  return a - (hz - z * r);
}

double FastSin(double x) {
  constexpr double kInvPio2 = 6.36619772367581382433e-01;
  constexpr double kPio2Hi = 1.57079632673412561417e+00;  // the first 33 bits of pi/2
  constexpr double kPio2Lo = 6.07710050650619224932e-11;  // pi/2 - kPio2Hi
  const int k = static_cast<int>(x * kInvPio2 + 0.5);
  const double fk = k;
  const double r = (x - fk * kPio2Hi) - fk * kPio2Lo;
  switch (k & 3) {
    case 0: return KernelSin(r);
    case 1: return KernelCos(r);
    case 2: return -KernelSin(r);
    default: return -KernelCos(r);
  }
}

// The fraction of a non-negative phase, as phase - floor(phase).
double Cycles(double phase) { return phase - static_cast<double>(static_cast<std::int64_t>(phase)); }

float WaveAt(SoundSynth::Wave wave, double phase) {
  const double p = Cycles(phase);  // cycles, 0..1
  switch (wave) {
    case SoundSynth::Wave::Sine:
      return static_cast<float>(FastSin(kTwoPi * p));
    case SoundSynth::Wave::Square:
      return p < 0.5 ? 1.0f : -1.0f;
    case SoundSynth::Wave::Saw:
      return static_cast<float>(2.0 * p - 1.0);
    case SoundSynth::Wave::Triangle:
      return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
  }
  return 0.0f;
}

// Fills out[i] = amplitude * wave(phase_i) while phase advances by step(i) cycles after each
// sample; one loop per wave so that the shape is chosen once.
template <class Step>
void Oscillate(std::vector<float>& out, SoundSynth::Wave wave, float amplitude, Step step) {
  double phase = 0.0;
  const std::size_t n = out.size();
  auto run = [&](SoundSynth::Wave w) {
    for (std::size_t i = 0; i < n; ++i) {
      out[i] = amplitude * WaveAt(w, phase);
      phase += step(i);
    }
  };
  switch (wave) {
    case SoundSynth::Wave::Sine: run(SoundSynth::Wave::Sine); break;
    case SoundSynth::Wave::Square: run(SoundSynth::Wave::Square); break;
    case SoundSynth::Wave::Saw: run(SoundSynth::Wave::Saw); break;
    case SoundSynth::Wave::Triangle: run(SoundSynth::Wave::Triangle); break;
  }
}

std::atomic<std::size_t> clipsMade{0};

// Smoothing factor of a one-pole filter for a cutoff.
float PoleFor(float cutoffHz) {
  double rc = 1.0 / (kTwoPi * std::max(1.0f, cutoffHz));
  double dt = 1.0 / SoundSynth::kSampleRate;
  return static_cast<float>(dt / (rc + dt));
}

}  // namespace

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
  const std::size_t n = FramesFor(seconds);
  s.samples_.resize(n);
  const double f0 = std::max(0.0f, fromFrequency);
  const double f1 = std::max(0.0f, toFrequency);
  const bool exponential = f0 > 0.0 && f1 > 0.0;
  const double last = n > 1 ? static_cast<double>(n - 1) : 1.0;
  if (f0 == f1) {
    // A steady tone: f0 * pow(1, u) and f0 + 0 * u are both f0, so one step serves every sample.
    const double step = f0 / kSampleRate;
    Oscillate(s.samples_, wave, amplitude, [step](std::size_t) { return step; });
  } else if (exponential) {
    // f0 * pow(ratio, i / last), with pow taken every kAnchor samples and a constant factor between,
    // which keeps the frequency within a few parts in 1e15 of the per-sample pow.
    constexpr std::size_t kAnchor = 32;
    const double ratio = f1 / f0;
    const double factor = std::pow(ratio, 1.0 / last);
    double f = f0;
    Oscillate(s.samples_, wave, amplitude, [&](std::size_t i) {
      const double step = f / kSampleRate;
      const std::size_t next = i + 1;
      f = next % kAnchor == 0 ? f0 * std::pow(ratio, static_cast<double>(next) / last) : f * factor;
      return step;
    });
  } else {
    Oscillate(s.samples_, wave, amplitude, [&](std::size_t i) {
      const double u = n > 1 ? static_cast<double>(i) / last : 0.0;
      return (f0 + (f1 - f0) * u) / kSampleRate;
    });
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
  const double releaseStart = std::max(0.0, total - std::max(0.0f, env.release));
  auto before = [&](double t) {
    if (t < a) return t / a;
    if (t < a + d) return 1.0 - (1.0 - sustain) * (t - a) / d;
    return sustain;
  };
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
    v -= low;
  }
  return *this;
}

SoundSynth& SoundSynth::Tremolo(float rateHz, float depth) {
  float dep = Mathf::Clamp01(depth);
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    float wobble = 0.5f * (1.0f + static_cast<float>(FastSin(kTwoPi * rateHz * t)));
    samples_[i] *= 1.0f - dep * wobble;
  }
  return *this;
}

SoundSynth& SoundSynth::Saturate(float drive) {
  float k = std::max(1e-3f, drive);
  float norm = std::tanh(k);
  // tanh as 1 - 2 / (e^2x + 1) in double: within a float's rounding of the library's tanhf, at a
  // fraction of its cost.
  for (auto& v : samples_) {
    const double e = std::exp(2.0 * static_cast<double>(std::fabs(k * v)));
    const float t = static_cast<float>(1.0 - 2.0 / (e + 1.0));
    v = std::copysign(t, k * v) / norm;
  }
  return *this;
}

SoundSynth& SoundSynth::Mix(const SoundSynth& other, float atSeconds, float gain) {
  std::size_t offset = FramesFor(atSeconds);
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
  if (top > 0.0f) Gain(peak / top);
  return *this;
}

AudioClipPtr SoundSynth::ToClip(std::string name) const {
  ++clipsMade;
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->channels = 1;
  clip->sampleRate = kSampleRate;
  clip->samples.resize(samples_.size());
  std::transform(samples_.begin(), samples_.end(), clip->samples.begin(),
                 [](float v) { return Mathf::Clamp(v, -1.0f, 1.0f); });
  return clip;
}

namespace {

struct KeptSounds {
  std::mutex mutex;
  std::map<std::string, AudioClipPtr, std::less<>> clips;
};

KeptSounds& Store() {
  static KeptSounds store;
  return store;
}

}  // namespace

AudioClipPtr SoundSynth::Kept(const std::string& name, const std::function<SoundSynth()>& make) {
  KeptSounds& store = Store();
  {
    std::lock_guard<std::mutex> lock(store.mutex);
    auto it = store.clips.find(name);
    if (it != store.clips.end()) return it->second;
  }
  // Made outside the lock: a recipe may keep sounds of its own.
  AudioClipPtr clip = make().ToClip(name);
  std::lock_guard<std::mutex> lock(store.mutex);
  return store.clips.emplace(name, std::move(clip)).first->second;
}

std::size_t SoundSynth::ClipsMade() { return clipsMade.load(); }

}  // namespace platform
