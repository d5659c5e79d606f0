#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/audio/SoundSynth.h"

namespace platform::synth {

// The sample loops behind SoundSynth, four samples at a time. Each names the formula it makes; the
// ones with "the same samples" give bit for bit what the plain per-sample loop gives, the others
// stay within a few float roundings of it (see tests/platform/audio/SoundSynthTest.cpp).

/// p[i] = value (the same samples).
void Fill(float* p, std::size_t n, float value);
/// dst[i] = src[i] (the same samples).
void Copy(float* dst, const float* src, std::size_t n);
/// p[i] *= factor (the same samples).
void Scale(float* p, std::size_t n, float factor);
/// dst[i] += gain * (src[i] * scale) (the same samples; no first product for a scale of 1).
void AddScaled(float* dst, const float* src, std::size_t n, float scale, float gain);
/// dst[i] = src[i] * scale (the same samples).
void ScaleCopy(float* dst, const float* src, std::size_t n, float scale);
/// The largest |p[i]|, 0 for none.
float Peak(const float* p, std::size_t n);
/// dst[i] = clamp(src[i] * scale, -1, 1); dst may be src (the same samples).
void ClampCopy(float* dst, const float* src, std::size_t n, float scale);
/// p[i] *= start + step * i.
void ScaleRamp(float* p, std::size_t n, float start, float step);
/// p[i] *= k^i.
void ExpDecay(float* p, std::size_t n, double k);
/// One-pole low-pass y += k * (x - y) from y = 0, in place; or the high-pass x - y.
void OnePole(float* p, std::size_t n, float k, bool highPass);
/// p[i] *= 1 - depth * (1 + sin(2 pi i cycles)) / 2.
void Tremolo(float* p, std::size_t n, double cycles, float depth);
/// p[i] = tanh(drive * p[i]) / norm.
void Saturate(float* p, std::size_t n, float drive, float norm);
/// p[i] = amplitude * rng.Range(-1, 1), drawn in order (the same samples and generator state).
void Noise(float* p, std::size_t n, std::uint64_t seed, float amplitude);

/// p[i] = amplitude * wave(phase_i), phase_0 = 0 and phase_{i+1} = phase_i + cycles (the same samples
/// for every wave but the sine).
void Steady(float* p, std::size_t n, SoundSynth::Wave wave, float amplitude, double cycles);
/// The same with the frequency gliding from f0 to f1 (Hz) over the n samples: exponentially when both
/// are above 0, linearly otherwise.
void Glide(float* p, std::size_t n, SoundSynth::Wave wave, float amplitude, double f0, double f1);

}  // namespace platform::synth
