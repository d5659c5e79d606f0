/*
 * Builds mono sounds in a sample buffer whose inner loops live in the synth kernels. A maker sizes
 * and fills the buffer, shaping steps rewrite it in place, and ToClip clamps it and moves it into
 * a clip. Normalize merely records a factor, so code that touches the samples must first call
 * Settle or multiply that factor in itself. Kept stores finished clips by name in one map for the
 * process, guarded by a mutex.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>

#include "platform/audio/SynthKernels.h"
#include "platform/math/Mathf.h"

namespace platform {

namespace {

constexpr double kTwoPi = 6.283185307179586;

std::atomic<std::size_t> clipsMade{0};

// Smoothing factor of a one-pole filter for a cutoff.
float PoleFor(float cutoffHz) {
  // The 1 Hz floor avoids dividing by zero. At about 7019 Hz rc equals dt and the factor is 0.5.
  double rc = 1.0 / (kTwoPi * std::max(1.0f, cutoffHz));
  double dt = 1.0 / SoundSynth::kSampleRate;
  return static_cast<float>(dt / (rc + dt));
}

// The first sample whose time i / rate is at or after t (n when none is).
std::size_t FirstAtOrAfter(double t, std::size_t n) {
  // Written as a negation so that a NaN time also gives 0.
  if (!(t > 0.0)) return 0;
  auto at = [](std::size_t i) { return static_cast<double>(i) / SoundSynth::kSampleRate; };
  // The product can round to a neighbouring sample, so the loops below correct the guess with the
  // same division Envelope uses for its times. Comparing with n first keeps a huge value out of
  // the integer cast.
  const double guess = std::ceil(t * SoundSynth::kSampleRate);
  std::size_t i = guess >= static_cast<double>(n) ? n : static_cast<std::size_t>(guess);
  while (i > 0 && at(i - 1) >= t) --i;
  while (i < n && at(i) < t) ++i;
  return i;
}

}  // namespace

std::size_t SoundSynth::FramesFor(float seconds) {
  return static_cast<std::size_t>(std::lround(std::max(0.0f, seconds) * kSampleRate));
}

void SoundSynth::GrowTo(std::size_t n) {
  const std::size_t old = samples_.size();
  if (n <= old) return;
  if (n > samples_.capacity()) {
    // Moved by hand: the library would copy byte by byte here.
    SampleVector grown;
    // Reserving at least half as much again spares repeated appends a copy each time: growing from
    // 1000 to 1100 samples reserves 1500.
    grown.reserve(std::max(n, old + old / 2));
    grown.resize(n);
    synth::Copy(grown.data(), samples_.data(), old);
    samples_.swap(grown);
  } else {
    samples_.resize(n);
  }
  // Mix adds onto these samples, so they must start at zero.
  synth::Fill(samples_.data() + old, n - old, 0.0f);
}

SoundSynth SoundSynth::Silence(float seconds) {
  SoundSynth s;
  s.GrowTo(FramesFor(seconds));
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
  if (f0 == f1) {
    // A steady tone: f0 * pow(1, u) and f0 + 0 * u are both f0, so one step serves every sample.
    synth::Steady(s.samples_.data(), n, wave, amplitude, f0 / kSampleRate);
  } else {
    // With one end at 0 Hz the glide is linear, as an exponential one cannot start from or reach
    // zero.
    synth::Glide(s.samples_.data(), n, wave, amplitude, f0, f1);
  }
  return s;
}

SoundSynth SoundSynth::Noise(float seconds, std::uint64_t seed, float amplitude) {
  SoundSynth s;
  s.samples_.resize(FramesFor(seconds));
  synth::Noise(s.samples_.data(), s.samples_.size(), seed, amplitude);
  return s;
}

SoundSynth& SoundSynth::Envelope(const Adsr& env) & {
  Settle();
  // Each stretch of the envelope is a straight line in time (or a constant level), so it is applied
  // as a ramp from its first sample's exact level.
  const std::size_t n = samples_.size();
  const double total = static_cast<double>(n) / kSampleRate;
  const double a = std::max(0.0f, env.attack);
  const double d = std::max(0.0f, env.decay);
  const double sustain = Mathf::Clamp01(env.sustain);
  // A release longer than the sound starts at 0 and covers all of it.
  const double releaseStart = std::max(0.0, total - std::max(0.0f, env.release));
  auto before = [&](double t) {
    if (t < a) return t / a;
    if (t < a + d) return 1.0 - (1.0 - sustain) * (t - a) / d;
    return sustain;
  };
  // In a short sound the release can cut into the attack: with attack 0.1, release 0.15 and 0.2
  // seconds in total it starts at 0.05, from level 0.5.
  const double atRelease = before(releaseStart);
  const double releaseLength = std::max(total - releaseStart, 1e-9);
  auto time = [](std::size_t i) { return static_cast<double>(i) / kSampleRate; };
  const std::size_t release = FirstAtOrAfter(releaseStart, n);
  // Capping at release keeps the stretches in order, 0 <= decay <= hold <= release <= n, so no
  // sample is scaled by two of them.
  const std::size_t decay = std::min(FirstAtOrAfter(a, n), release);
  const std::size_t hold = std::min(FirstAtOrAfter(a + d, n), release);
  float* p = samples_.data();
  auto ramp = [&](std::size_t from, std::size_t to, double level, double perSecond) {
    if (to > from) {
      synth::ScaleRamp(p + from, to - from, static_cast<float>(level), static_cast<float>(perSecond / kSampleRate));
    }
  };
  // A non-empty attack stretch implies a > 0, and likewise a non-empty decay stretch implies d >
  // 0, so neither slope divides by zero.
  if (decay > 0) ramp(0, decay, 0.0, 1.0 / a);
  if (hold > decay && sustain != 1.0) ramp(decay, hold, before(time(decay)), -(1.0 - sustain) / d);
  if (release > hold && sustain != 1.0) synth::Scale(p + hold, release - hold, static_cast<float>(sustain));
  // The first release sample may fall slightly after releaseStart, so its level is worked out from
  // its own time.
  if (n > release) ramp(release, n, atRelease * (total - time(release)) / releaseLength, -atRelease / releaseLength);
  return *this;
}

SoundSynth& SoundSynth::Gain(float factor) & {
  Settle();
  synth::Scale(samples_.data(), samples_.size(), factor);
  return *this;
}

SoundSynth& SoundSynth::ExpDecay(float halfLife) & {
  Settle();
  // The factor whose power over halfLife * kSampleRate samples is one half: 0.1 seconds halves the
  // level every 4410 samples.
  const double perSample = std::exp(-std::log(2.0) / (std::max(1e-5f, halfLife) * kSampleRate));
  synth::ExpDecay(samples_.data(), samples_.size(), perSample);
  return *this;
}

SoundSynth& SoundSynth::LowPass(float cutoffHz) & {
  Settle();
  synth::OnePole(samples_.data(), samples_.size(), PoleFor(cutoffHz), false);
  return *this;
}

SoundSynth& SoundSynth::HighPass(float cutoffHz) & {
  Settle();
  // The same filter as LowPass; true makes the kernel return the input minus the smoothed signal.
  synth::OnePole(samples_.data(), samples_.size(), PoleFor(cutoffHz), true);
  return *this;
}

SoundSynth& SoundSynth::Tremolo(float rateHz, float depth) & {
  Settle();
  synth::Tremolo(samples_.data(), samples_.size(), static_cast<double>(rateHz) / kSampleRate, Mathf::Clamp01(depth));
  return *this;
}

SoundSynth& SoundSynth::Saturate(float drive) & {
  Settle();
  const float k = std::max(1e-3f, drive);
  // Dividing by tanh(k) keeps an input of 1 at 1 for any drive, and the floor keeps that divisor
  // above zero.
  synth::Saturate(samples_.data(), samples_.size(), k, std::tanh(k));
  return *this;
}

SoundSynth& SoundSynth::Mix(const SoundSynth& other, float atSeconds, float gain) & {
  // Settled first, or this sound's waiting factor would later scale the added samples too.
  Settle();
  const std::size_t offset = FramesFor(atSeconds);
  GrowTo(offset + other.samples_.size());
  // The other sound's waiting factor is multiplied in here, leaving that sound itself unchanged.
  synth::AddScaled(samples_.data() + offset, other.samples_.data(), other.samples_.size(), other.pendingGain_, gain);
  return *this;
}

SoundSynth& SoundSynth::Append(const SoundSynth& other) & {
  Settle();
  const std::size_t old = samples_.size();
  GrowTo(old + other.samples_.size());
  synth::ScaleCopy(samples_.data() + old, other.samples_.data(), other.samples_.size(), other.pendingGain_);
  return *this;
}

SoundSynth& SoundSynth::Normalize(float peak) & {
  // The factor waits for the next step: most sounds are normalized just before they are mixed
  // into another or made into a clip, which then multiply it in as they go.
  Settle();
  const float top = synth::Peak(samples_.data(), samples_.size());
  // A top of 0.3 with peak 0.9 leaves a factor of 3; silence keeps 1, avoiding a division by zero.
  if (top > 0.0f) pendingGain_ = peak / top;
  return *this;
}

// Although const, this rewrites the samples, so two threads must not read the same unsettled sound
// at once.
void SoundSynth::Settle() const {
  if (pendingGain_ == 1.0f) return;
  synth::Scale(samples_.data(), samples_.size(), pendingGain_);
  pendingGain_ = 1.0f;
}

SoundSynth::SoundSynth(const SoundSynth& other) { *this = other; }

SoundSynth& SoundSynth::operator=(const SoundSynth& other) {
  if (this != &other) {
    samples_.resize(other.samples_.size());
    synth::Copy(samples_.data(), other.samples_.data(), other.samples_.size());
    pendingGain_ = other.pendingGain_;
  }
  return *this;
}

// The copy is a temporary, so this calls the overload below rather than itself, and the original
// stays usable.
AudioClipPtr SoundSynth::ToClip(std::string name) const& { return SoundSynth(*this).ToClip(std::move(name)); }

AudioClipPtr SoundSynth::ToClip(std::string name) && {
  ++clipsMade;
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->channels = 1;
  clip->sampleRate = kSampleRate;
  // Clamps in place and multiplies in the waiting factor in the same pass, before the buffer is
  // moved out.
  synth::ClampCopy(samples_.data(), samples_.data(), samples_.size(), pendingGain_);
  pendingGain_ = 1.0f;
  clip->samples = std::move(samples_);
  samples_.clear();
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
  // If another thread stored the name meanwhile, emplace keeps that clip and this one is dropped,
  // so callers share one clip although ClipsMade counted both.
  return store.clips.emplace(name, std::move(clip)).first->second;
}

std::size_t SoundSynth::ClipsMade() { return clipsMade.load(); }

}  // namespace platform
