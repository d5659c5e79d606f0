#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

/// A mono sound under construction at 44.1 kHz, for the game's synthesized effects (shots, reloads,
/// groans, round jingles). Makers start a sound; the shaping steps change it in place and chain:
///   SoundSynth::Noise(0.3f, 7).LowPass(1800).Envelope({0.002f, 0.06f, 0.25f, 0.2f}).ToClip("shot")
/// A chain on a temporary moves the sound along, never copying it. Everything is deterministic:
/// noise comes from the seed it is given.
class SoundSynth {
 public:
  static constexpr int kSampleRate = 44100;

  /// Oscillator shapes.
  enum class Wave { Sine, Square, Saw, Triangle };

  /// Attack, decay and release in seconds, sustain as a level 0..1. Attack rises from 0 to 1, decay
  /// falls to the sustain level, and the release fades the last seconds of the sound to 0.
  struct Adsr {
    float attack = 0.01f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.1f;
  };

  SoundSynth() = default;
  SoundSynth(const SoundSynth& other);
  SoundSynth& operator=(const SoundSynth& other);
  SoundSynth(SoundSynth&&) noexcept = default;
  SoundSynth& operator=(SoundSynth&&) noexcept = default;

  /// Seconds of silence.
  static SoundSynth Silence(float seconds);
  /// A steady tone.
  static SoundSynth Tone(float frequency, float seconds, Wave wave = Wave::Sine, float amplitude = 1.0f);
  /// A tone gliding exponentially from one frequency to another (a falling sweep reads as a groan or
  /// a power-down, a rising one as a pick-up).
  static SoundSynth Sweep(float fromFrequency, float toFrequency, float seconds, Wave wave = Wave::Sine,
                          float amplitude = 1.0f);
  /// White noise from a seed.
  static SoundSynth Noise(float seconds, std::uint64_t seed, float amplitude = 1.0f);

  /// Shapes the loudness over the whole sound.
  SoundSynth& Envelope(const Adsr& env) &;
  SoundSynth&& Envelope(const Adsr& env) && { return std::move(Envelope(env)); }
  /// Multiplies every sample.
  SoundSynth& Gain(float factor) &;
  SoundSynth&& Gain(float factor) && { return std::move(Gain(factor)); }
  /// Exponential fade from full level, halving every halfLife seconds: the natural die-away of a
  /// struck or exploding sound (clicks, shots, ringing metal).
  SoundSynth& ExpDecay(float halfLife) &;
  SoundSynth&& ExpDecay(float halfLife) && { return std::move(ExpDecay(halfLife)); }
  /// One-pole low-pass: keeps what is below the cutoff (thumps, muffled bodies).
  SoundSynth& LowPass(float cutoffHz) &;
  SoundSynth&& LowPass(float cutoffHz) && { return std::move(LowPass(cutoffHz)); }
  /// One-pole high-pass: keeps what is above the cutoff (clicks, hiss).
  SoundSynth& HighPass(float cutoffHz) &;
  SoundSynth&& HighPass(float cutoffHz) && { return std::move(HighPass(cutoffHz)); }
  /// Loudness wobble at a rate; depth 0..1.
  SoundSynth& Tremolo(float rateHz, float depth) &;
  SoundSynth&& Tremolo(float rateHz, float depth) && { return std::move(Tremolo(rateHz, depth)); }
  /// Soft clipping (tanh) with a drive factor: grit for shots and growls.
  SoundSynth& Saturate(float drive) &;
  SoundSynth&& Saturate(float drive) && { return std::move(Saturate(drive)); }
  /// Adds another sound starting at a time, lengthening this one if needed.
  SoundSynth& Mix(const SoundSynth& other, float atSeconds = 0.0f, float gain = 1.0f) &;
  SoundSynth&& Mix(const SoundSynth& other, float atSeconds = 0.0f, float gain = 1.0f) && {
    return std::move(Mix(other, atSeconds, gain));
  }
  /// Plays another sound after this one.
  SoundSynth& Append(const SoundSynth& other) &;
  SoundSynth&& Append(const SoundSynth& other) && { return std::move(Append(other)); }
  /// Scales so the loudest sample reaches peak (silence stays silent).
  SoundSynth& Normalize(float peak = 0.9f) &;
  SoundSynth&& Normalize(float peak = 0.9f) && { return std::move(Normalize(peak)); }

  /// Duration in seconds.
  float Length() const { return static_cast<float>(samples_.size()) / kSampleRate; }
  /// The samples so far.
  const SampleVector& Samples() const {
    Settle();
    return samples_;
  }
  /// The finished clip (mono, 44.1 kHz), samples clamped to [-1, 1]. A sound about to go away
  /// hands its samples over instead of copying them.
  AudioClipPtr ToClip(std::string name) const&;
  AudioClipPtr ToClip(std::string name) &&;

  /// make().ToClip(name) the first time the name is asked for in the process, and that same clip
  /// every time after (clips are immutable): a kept sound's name stands for its recipe, so scenes
  /// loaded again, or another engine, synthesize nothing.
  static AudioClipPtr Kept(const std::string& name, const std::function<SoundSynth()>& make);
  /// How many clips the process has made so far (by ToClip, kept or not).
  static std::size_t ClipsMade();

 private:
  static std::size_t FramesFor(float seconds);
  // Lengthens to n samples, the new ones silent.
  void GrowTo(std::size_t n);
  // Multiplies in a factor Normalize left for the next step (see there).
  void Settle() const;
  // Normalize's factor, not yet multiplied into the samples: a mix of this sound or its clip folds
  // it into its own pass, any other step applies it first. The samples read the same either way.
  mutable SampleVector samples_;
  mutable float pendingGain_ = 1.0f;
};

}  // namespace platform
