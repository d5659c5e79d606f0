#include "platform/audio/SynthKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Random.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// On x86-64 Linux with GCC each loop below is built twice, for the baseline SSE2 and for AVX2, and
// the loader picks the one the processor has when the program starts: the same IEEE operations in
// the same order (no fused multiply-add, see CMakeLists.txt), so the same samples on every machine,
// in fewer instructions where AVX's three-operand forms save the register copies. The sanitizer
// build keeps the baseline only, so the tests check both.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) && \
    !defined(__SANITIZE_ADDRESS__)
#define SYNTH_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define SYNTH_LOOP
#endif

namespace platform::synth {

namespace {

// Four lanes through the compiler's vector extensions (SSE on x86, SIMD or scalar code on the web).
typedef float F4 __attribute__((vector_size(16)));
typedef float F2 __attribute__((vector_size(8)));
typedef std::int32_t I4 __attribute__((vector_size(16)));
typedef std::uint32_t U4 __attribute__((vector_size(16)));
typedef double D2 __attribute__((vector_size(16)));
typedef std::int64_t L2 __attribute__((vector_size(16)));
// Loads and stores of four floats anywhere: typed as floats (not bytes), so the compiler knows they
// cannot touch a loop's own state and keeps that in registers.
typedef float F4u __attribute__((vector_size(16), aligned(4)));

constexpr int kRate = SoundSynth::kSampleRate;

[[gnu::always_inline]] inline F4 Splat(float x) { return F4{x, x, x, x}; }
[[gnu::always_inline]] inline D2 Splat2(double x) { return D2{x, x}; }
[[gnu::always_inline]] inline F4 Load(const float* p) { return *reinterpret_cast<const F4u*>(p); }
[[gnu::always_inline]] inline void Store(float* p, F4 v) { *reinterpret_cast<F4u*>(p) = v; }
[[gnu::always_inline]] inline F4 Select(I4 mask, F4 a, F4 b) { return (F4)((mask & (I4)a) | (~mask & (I4)b)); }
[[gnu::always_inline]] inline D2 Select2(L2 mask, D2 a, D2 b) { return (D2)((mask & (L2)a) | (~mask & (L2)b)); }
// max(a, b) and min(a, b) as a > b ? a : b and a < b ? a : b.
[[gnu::always_inline]] inline F4 Max(F4 a, F4 b) {
#if defined(__SSE2__)
  return (F4)_mm_max_ps((__m128)a, (__m128)b);
#else
  return Select(a > b, a, b);
#endif
}
[[gnu::always_inline]] inline F4 Min(F4 a, F4 b) {
#if defined(__SSE2__)
  return (F4)_mm_min_ps((__m128)a, (__m128)b);
#else
  return Select(a < b, a, b);
#endif
}
// The lanes moved up by L, zeros coming in: {0, v0, v1, v2} for L = 1.
template <int L>
[[gnu::always_inline]] inline F4 ShiftUp(F4 v) {
#if defined(__SSE2__)
  return (F4)_mm_slli_si128((__m128i)v, 4 * L);
#else
  const F4 zero = F4{};
  if constexpr (L == 1) return __builtin_shufflevector(zero, v, 3, 4, 5, 6);
  return __builtin_shufflevector(zero, v, 2, 3, 4, 5);
#endif
}
// Two pairs of doubles as four floats.
[[gnu::always_inline]] inline F4 Join(D2 lo, D2 hi) {
#if defined(__SSE2__)
  return (F4)_mm_movelh_ps(_mm_cvtpd_ps((__m128d)lo), _mm_cvtpd_ps((__m128d)hi));
#else
  return __builtin_shufflevector(__builtin_convertvector(lo, F2), __builtin_convertvector(hi, F2), 0, 1, 2, 3);
#endif
}

// p[i..i+3] = f(p[i..i+3], i) over the whole run; the last few samples go through a padded copy, so
// every sample takes the same arithmetic.
template <class F>
[[gnu::always_inline]] inline void Each(float* p, std::size_t n, F f) {
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) Store(p + i, f(Load(p + i), i));
  if (i < n) {
    float t[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::memcpy(t, p + i, (n - i) * sizeof(float));
    Store(t, f(Load(t), i));
    std::memcpy(p + i, t, (n - i) * sizeof(float));
  }
}

// p[i..i+3] = f(i), reading nothing.
template <class F>
[[gnu::always_inline]] inline void Generate(float* p, std::size_t n, F f) {
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) Store(p + i, f(i));
  if (i < n) {
    float t[4];
    Store(t, f(i));
    std::memcpy(p + i, t, (n - i) * sizeof(float));
  }
}

// sin(2 pi p) for |p| <= 1/2 (p in cycles): folded to a quarter turn, then the Taylor series to
// the 13th power (under 1e-9 there), so what is left is the float rounding.
[[gnu::always_inline]] inline F4 SinCycles(F4 p) {
  const I4 signBit = I4{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
  const I4 bits = (I4)p;
  const F4 a = (F4)(bits & ~signBit);
  const F4 folded = (F4)((bits & signBit) | (I4)(Splat(0.5f) - a));
  const F4 q = Select(a > Splat(0.25f), folded, p);
  const F4 z = q * q;
  F4 r = Splat(3.8199525848482803f);
  r = r * z + Splat(-15.094642576822984f);
  r = r * z + Splat(42.058693944897634f);
  r = r * z + Splat(-76.70585975306136f);
  r = r * z + Splat(81.60524927607504f);
  r = r * z + Splat(-41.341702240399755f);
  r = r * z + Splat(6.283185307179586f);
  return q * r;
}

// A steady sine by rotation: each lane's (sin, cos) turns by four samples' angle per step, in
// double, so that the rounding cannot add up to anything a float shows (under 1e-10 after a million
// steps).
template <class F>
[[gnu::always_inline]] inline void SineRun(float* p, std::size_t n, double cycles, bool read, F f) {
  const double w = 6.283185307179586 * cycles;
  D2 s01 = D2{0.0, std::sin(w)}, c01 = D2{1.0, std::cos(w)};
  D2 s23 = D2{std::sin(2.0 * w), std::sin(3.0 * w)}, c23 = D2{std::cos(2.0 * w), std::cos(3.0 * w)};
  const D2 cr = Splat2(std::cos(4.0 * w)), sr = Splat2(std::sin(4.0 * w));
  auto next = [&](F4 v) {
    const F4 out = f(v, Join(s01, s23));
    const D2 t01 = s01 * cr + c01 * sr, t23 = s23 * cr + c23 * sr;
    c01 = c01 * cr - s01 * sr;
    c23 = c23 * cr - s23 * sr;
    s01 = t01;
    s23 = t23;
    return out;
  };
  if (read) {
    Each(p, n, [&](F4 v, std::size_t) { return next(v); });
  } else {
    Generate(p, n, [&](std::size_t) { return next(F4{}); });
  }
}

// The four samples' phases (cycles, as two pairs) of an oscillator: phase(i, lo, hi) for i = 0, 4, ...
template <SoundSynth::Wave W, bool kBelow2To31, class Phase>
[[gnu::always_inline]] inline void Shape(float* p, std::size_t n, float amplitude, Phase phase) {
  const F4 amp = Splat(amplitude);
  const D2 magic = Splat2(6755399441055744.0);  // 1.5 * 2^52: adding it rounds to a whole number
  const D2 one = Splat2(1.0), half = Splat2(0.5);
  // Fraction of a non-negative phase, phase - floor(phase), exactly.
  auto fraction = [&](D2 x) {
#if defined(__SSE2__)
    if constexpr (kBelow2To31) return x - (D2)_mm_cvtepi32_pd(_mm_cvttpd_epi32((__m128d)x));
#endif
    const D2 r = (x + magic) - magic;
    return x - Select2(r > x, r - one, r);
  };
  auto wave = [&](D2 x) -> D2 {
    const D2 f = fraction(x);
    if constexpr (W == SoundSynth::Wave::Square) return Select2(f < half, one, -one);
    if constexpr (W == SoundSynth::Wave::Saw) return Splat2(2.0) * f - one;
    if constexpr (W == SoundSynth::Wave::Triangle)
      return Select2(f < half, Splat2(4.0) * f - one, Splat2(3.0) - Splat2(4.0) * f);
    return f;
  };
  Generate(p, n, [&](std::size_t i) {
    D2 lo, hi;
    phase(i, lo, hi);
    if constexpr (W == SoundSynth::Wave::Sine) {
      // The phase less its nearest whole number: [-1/2, 1/2] of a cycle.
      return amp * SinCycles(Join(lo - ((lo + magic) - magic), hi - ((hi + magic) - magic)));
    } else {
      return amp * Join(wave(lo), wave(hi));
    }
  });
}

// maxPhase bounds the phase (cycles) over the run: below 2^31 a phase's whole part is an int.
template <class Phase>
[[gnu::always_inline]] inline void ShapeAny(float* p, std::size_t n, SoundSynth::Wave wave, float amplitude,
                                            double maxPhase, Phase phase) {
  using W = SoundSynth::Wave;
  if (wave == W::Sine) {
    Shape<W::Sine, false>(p, n, amplitude, phase);
  } else if (maxPhase < 2147483647.0) {
    switch (wave) {
      case W::Square: Shape<W::Square, true>(p, n, amplitude, phase); break;
      case W::Saw: Shape<W::Saw, true>(p, n, amplitude, phase); break;
      default: Shape<W::Triangle, true>(p, n, amplitude, phase); break;
    }
  } else {
    switch (wave) {
      case W::Square: Shape<W::Square, false>(p, n, amplitude, phase); break;
      case W::Saw: Shape<W::Saw, false>(p, n, amplitude, phase); break;
      default: Shape<W::Triangle, false>(p, n, amplitude, phase); break;
    }
  }
}

// e^x for 0 <= x <= 20, as 2^(x log2 e): a whole power of two times 2^f, |f| <= 1/2, by the Taylor
// series of e^(f ln 2) to the 6th power (within 1.2e-7).
[[gnu::always_inline]] inline F4 ExpSmall(F4 x) {
  const F4 magic = Splat(12582912.0f);  // 1.5 * 2^23
  const F4 y = x * Splat(1.44269504f);
  const F4 k = (y + magic) - magic;
  const F4 f = y - k;
  F4 e = Splat(1.5403530393381606e-04f);
  e = e * f + Splat(1.3333558146428443e-03f);
  e = e * f + Splat(9.618129107628477e-03f);
  e = e * f + Splat(5.550410866482158e-02f);
  e = e * f + Splat(2.402265069591007e-01f);
  e = e * f + Splat(6.931471805599453e-01f);
  e = e * f + Splat(1.0f);
  const I4 scale = (__builtin_convertvector(k, I4) + 127) << 23;
  return e * (F4)scale;
}

}  // namespace

SYNTH_LOOP void Fill(float* p, std::size_t n, float value) {
  const F4 v = Splat(value);
  Generate(p, n, [&](std::size_t) { return v; });
}

SYNTH_LOOP void Copy(float* dst, const float* src, std::size_t n) {
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) Store(dst + i, Load(src + i));
  for (; i < n; ++i) dst[i] = src[i];
}

SYNTH_LOOP void Scale(float* p, std::size_t n, float factor) {
  const F4 f = Splat(factor);
  Each(p, n, [&](F4 v, std::size_t) { return v * f; });
}

SYNTH_LOOP void AddScaled(float* dst, const float* src, std::size_t n, float scale, float gain) {
  const F4 g = Splat(gain), f = Splat(scale);
  std::size_t i = 0;
  if (scale == 1.0f) {
    for (; i + 4 <= n; i += 4) Store(dst + i, Load(dst + i) + g * Load(src + i));
    for (; i < n; ++i) dst[i] += gain * src[i];
  } else {
    for (; i + 4 <= n; i += 4) Store(dst + i, Load(dst + i) + g * (Load(src + i) * f));
    for (; i < n; ++i) dst[i] += gain * (src[i] * scale);
  }
}

SYNTH_LOOP void ScaleCopy(float* dst, const float* src, std::size_t n, float scale) {
  if (scale == 1.0f) {
    Copy(dst, src, n);
    return;
  }
  const F4 f = Splat(scale);
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) Store(dst + i, Load(src + i) * f);
  for (; i < n; ++i) dst[i] = src[i] * scale;
}

SYNTH_LOOP float Peak(const float* p, std::size_t n) {
  const I4 absMask = I4{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
  F4 top = F4{};
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    top = Max((F4)((I4)Load(p + i) & absMask), top);
  }
  float best = std::max(std::max(top[0], top[1]), std::max(top[2], top[3]));
  for (; i < n; ++i) best = std::max(best, std::fabs(p[i]));
  return best;
}

SYNTH_LOOP void ClampCopy(float* dst, const float* src, std::size_t n, float scale) {
  // Min(Max(v, -1), 1) is v < -1 ? -1 : (v > 1 ? 1 : v) for every number.
  const F4 lo = Splat(-1.0f), hi = Splat(1.0f), f = Splat(scale);
  auto clamp = [](float v) { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); };
  std::size_t i = 0;
  if (scale == 1.0f) {
    for (; i + 4 <= n; i += 4) Store(dst + i, Min(Max(Load(src + i), lo), hi));
    for (; i < n; ++i) dst[i] = clamp(src[i]);
  } else {
    for (; i + 4 <= n; i += 4) Store(dst + i, Min(Max(Load(src + i) * f, lo), hi));
    for (; i < n; ++i) dst[i] = clamp(src[i] * scale);
  }
}

SYNTH_LOOP void ScaleRamp(float* p, std::size_t n, float start, float step) {
  const F4 s = Splat(start), d = Splat(step), four = Splat(4.0f);
  F4 j = F4{0.0f, 1.0f, 2.0f, 3.0f};  // whole numbers below 2^24: exact
  Each(p, n, [&](F4 v, std::size_t) {
    const F4 out = v * (s + d * j);
    j += four;
    return out;
  });
}

SYNTH_LOOP void ExpDecay(float* p, std::size_t n, double k) {
  // k^i as the exact level at each block's start (a double stepping by k^64) times a table of k^j.
  constexpr std::size_t kBlock = 64;
  float table[kBlock];
  double kj = 1.0;
  for (std::size_t j = 0; j < kBlock; ++j) {
    table[j] = static_cast<float>(kj);
    kj *= k;
  }
  double level = 1.0;
  for (std::size_t start = 0; start < n; start += kBlock) {
    const F4 g = Splat(static_cast<float>(level));
    Each(p + start, std::min(kBlock, n - start), [&](F4 v, std::size_t j) { return v * (g * Load(table + j)); });
    level *= kj;
  }
}

namespace {

template <bool kHighPass>
[[gnu::always_inline]] inline void Pole(float* p, std::size_t n, float k) {
  // y_i = a y_{i-1} + k x_i with a = 1 - k, four at a time: a prefix sum of the k x_j weighted by
  // powers of a, plus the last output carried in by a^(j+1).
  const float a = 1.0f - k;
  const F4 kv = Splat(k), a1 = Splat(a), a2 = Splat(a * a);
  const F4 carry = F4{a, a * a, a * a * a, a * a * a * a};
  F4 last = F4{};
  Each(p, n, [&](F4 x, std::size_t) {
    F4 w = kv * x;
    w += a1 * ShiftUp<1>(w);
    w += a2 * ShiftUp<2>(w);
    const F4 y = w + carry * last;
    last = __builtin_shufflevector(y, y, 3, 3, 3, 3);
    return kHighPass ? x - y : y;
  });
}

}  // namespace

SYNTH_LOOP void OnePole(float* p, std::size_t n, float k, bool highPass) {
  if (highPass) {
    Pole<true>(p, n, k);
  } else {
    Pole<false>(p, n, k);
  }
}

SYNTH_LOOP void Tremolo(float* p, std::size_t n, double cycles, float depth) {
  const F4 dep = Splat(depth), half = Splat(0.5f), one = Splat(1.0f);
  SineRun(p, n, cycles, true, [&](F4 v, F4 s) { return v * (one - dep * (half * (one + s))); });
}

SYNTH_LOOP void Saturate(float* p, std::size_t n, float drive, float norm) {
  // tanh |x| = 1 - 2 / (e^2|x| + 1), with the sign put back; beyond |x| = 10 it is 1 in a float.
  const I4 signBit = I4{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
  const F4 k = Splat(drive), one = Splat(1.0f), two = Splat(2.0f), cap = Splat(20.0f), nv = Splat(norm);
  Each(p, n, [&](F4 v, std::size_t) {
    const F4 x = k * v;
    const I4 bits = (I4)x;
    const F4 y = Min(two * (F4)(bits & ~signBit), cap);
    const F4 t = one - two / (ExpSmall(y) + one);
    return (F4)((I4)t | (bits & signBit)) / nv;
  });
}

SYNTH_LOOP void Noise(float* p, std::size_t n, std::uint64_t seed, float amplitude) {
  // The generator's state steps one by one (it cannot be split); the output mix of each step's
  // second word and the float it makes are done four at a time, as Random::Range makes them.
  Random rng(seed);
  Random local = rng;
#pragma GCC unroll 4
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t word = local.GetState().s[1];
    std::memcpy(p + i, &word, sizeof word);
    local.Next();
  }
  const F4 amp = Splat(amplitude), lo = Splat(-1.0f), span = Splat(2.0f), top = Splat(16777215.0f);
  Each(p, n, [&](F4 v, std::size_t) {
    const U4 s = (U4)v;
    const U4 x5 = s + (s << 2);
    const U4 r = (x5 << 7) | (x5 >> 25);
    const U4 out = r + (r << 3);
    const F4 u = __builtin_convertvector((I4)(out >> 8), F4) / top;
    return amp * (lo + span * u);
  });
}

SYNTH_LOOP void Steady(float* p, std::size_t n, SoundSynth::Wave wave, float amplitude, double cycles) {
  if (wave == SoundSynth::Wave::Sine) {
    const F4 amp = Splat(amplitude);
    SineRun(p, n, cycles, false, [&](F4, F4 s) { return amp * s; });
    return;
  }
  // The phase summed sample by sample, as the plain loop does, so edges fall on the same samples.
  double phase = 0.0;
  ShapeAny(p, n, wave, amplitude, 2.0 * static_cast<double>(n + 4) * cycles, [&](std::size_t, D2& lo, D2& hi) {
    const double p0 = phase, p1 = p0 + cycles, p2 = p1 + cycles, p3 = p2 + cycles;
    phase = p3 + cycles;
    lo = D2{p0, p1};
    hi = D2{p2, p3};
  });
}

SYNTH_LOOP void Glide(float* p, std::size_t n, SoundSynth::Wave wave, float amplitude, double f0, double f1) {
  const double last = n > 1 ? static_cast<double>(n - 1) : 1.0;
  // Twice the phase a steady tone at the higher frequency reaches, with the padded last lanes.
  const double maxPhase = 2.0 * std::max(f0, f1) * static_cast<double>(n + 4) / kRate;
  if (f0 > 0.0 && f1 > 0.0) {
    // f_i = f0 q^i with q = (f1/f0)^(1/last), so the phase sum of f_j / rate over j < i is
    // c (q^i - 1) with c = f0 / (rate (q - 1)); q^i - 1 steps by q^4 in each lane and is taken
    // afresh (expm1) every kAnchor samples.
    constexpr std::size_t kAnchor = 256;
    const double l = std::log(f1 / f0) / last;
    const double c = f0 / (kRate * std::expm1(l));
    const D2 q01 = D2{1.0, std::exp(l)}, q23 = D2{std::exp(2.0 * l), std::exp(3.0 * l)};
    const D2 m01 = D2{0.0, std::expm1(l)}, m23 = D2{std::expm1(2.0 * l), std::expm1(3.0 * l)};
    const D2 q4 = Splat2(std::exp(4.0 * l)), m4 = Splat2(std::expm1(4.0 * l)), cv = Splat2(c);
    D2 e01{}, e23{};
    ShapeAny(p, n, wave, amplitude, maxPhase, [&](std::size_t i, D2& lo, D2& hi) {
      if (i % kAnchor == 0) {
        const D2 e = Splat2(std::expm1(static_cast<double>(i) * l));
        e01 = e * q01 + m01;
        e23 = e * q23 + m23;
      } else {
        e01 = e01 * q4 + m4;
        e23 = e23 * q4 + m4;
      }
      lo = cv * e01;
      hi = cv * e23;
    });
    return;
  }
  // Linear: the sum of f0 + (f1 - f0) j / last over j < i, over the rate.
  const double slope = n > 1 ? (f1 - f0) / (2.0 * last) : 0.0;
  auto at = [&](std::size_t i) {
    const double x = static_cast<double>(i);
    return (f0 * x + slope * x * (x - 1.0)) / kRate;
  };
  ShapeAny(p, n, wave, amplitude, maxPhase, [&](std::size_t i, D2& lo, D2& hi) {
    lo = D2{at(i), at(i + 1)};
    hi = D2{at(i + 2), at(i + 3)};
  });
}

}  // namespace platform::synth
