/*
 * Checks the sound generator through its public calls only, by two kinds of test. The first
 * measure properties that can be worked out by hand: cycle counts, levels at chosen times, lengths
 * and loudness. The others rebuild the expected samples with a plain loop per sample and compare
 * the whole run, bit for bit where the arithmetic must match and within kInaudible elsewhere.
 * Shaping calls change the sound they are called on and can be chained, so a test that needs its
 * source again shapes a copy.
 */
#include "platform/audio/SoundSynth.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace platform;

namespace {

// Counts the steps from below zero to zero or above, one for each cycle of a tone. A wave that
// starts at zero gets no count for its first sample, as nothing comes before it, so callers allow
// a small margin.
template <class Samples>
int RisingZeroCrossings(const Samples& s) {
  int n = 0;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++n;
  return n;
}

TEST(SoundSynth, OscillatorsHaveTheirFrequencyAndLength) {
  for (auto wave : {SoundSynth::Wave::Sine, SoundSynth::Wave::Square, SoundSynth::Wave::Saw, SoundSynth::Wave::Triangle}) {
    SoundSynth tone = SoundSynth::Tone(200.0f, 0.5f, wave, 0.5f);
    // Half a second at 44100 samples a second is 22050, and 200 Hz for that time gives 100 cycles.
    EXPECT_EQ(tone.Samples().size(), 22050u);
    EXPECT_NEAR(RisingZeroCrossings(tone.Samples()), 100, 1);
    float peak = 0.0f;
    // The size is taken without its sign because saw and triangle start at their lowest point, so
    // their first sample already reaches the peak.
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
  // The sound was a constant 1 before shaping, so a sample read here is the envelope's level at
  // that time.
  auto at = [&](float t) { return s.Samples()[static_cast<std::size_t>(t * SoundSynth::kSampleRate)]; };
  struct Point {
    float t, level;
  };
  // Attack ends at 0.1 s, decay at 0.2 s, and release starts at 1.0 - 0.2 = 0.8 s. At 0.15 s the
  // decay is half done, 1 - 0.5 * 0.5 = 0.75; at 0.9 s the release is half done, 0.5 * 0.5 = 0.25.
  for (Point p : {Point{0.0f, 0.0f}, Point{0.05f, 0.5f}, Point{0.1f, 1.0f}, Point{0.15f, 0.75f}, Point{0.5f, 0.5f},
                  Point{0.9f, 0.25f}}) {
    SCOPED_TRACE(p.t);
    EXPECT_NEAR(at(p.t), p.level, 1e-3f);
  }
  // The last sample lies one step before the end, so its level is about 0.0001 and not exactly
  // zero.
  EXPECT_NEAR(s.Samples().back(), 0.0f, 1e-3f);
}

TEST(SoundSynth, NoiseFollowsItsSeedAndMixingPlacesSoundsInTime) {
  EXPECT_EQ(SoundSynth::Noise(0.01f, 5).Samples(), SoundSynth::Noise(0.01f, 5).Samples());
  EXPECT_NE(SoundSynth::Noise(0.01f, 5).Samples(), SoundSynth::Noise(0.01f, 6).Samples());

  SoundSynth base = SoundSynth::Tone(0.0f, 0.1f, SoundSynth::Wave::Square, 0.25f);
  // The second tone starts at 0.05 s, frame 2205, and runs past the first one's end at frame 4410
  // up to frame 6615. Frame 100 therefore holds the first alone, 3000 the sum and 6000 the second
  // alone.
  base.Mix(SoundSynth::Tone(0.0f, 0.1f, SoundSynth::Wave::Square, 0.5f), 0.05f);
  EXPECT_FLOAT_EQ(base.Length(), 0.15f);
  EXPECT_EQ(base.Samples()[100], 0.25f);
  EXPECT_EQ(base.Samples()[3000], 0.75f);
  EXPECT_EQ(base.Samples()[6000], 0.5f);

  // Frame 3000 becomes 0.75 * 4 = 3, well out of range, which gives the clip something to clamp.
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
  // A full sine has an RMS of about 0.707, so 0.65 allows only a small loss. At 8000 Hz, eight
  // times the cutoff, roughly an eighth of the level is left, about 0.09.
  double low = rms(SoundSynth::Tone(100.0f, 0.5f).LowPass(1000.0f));
  double high = rms(SoundSynth::Tone(8000.0f, 0.5f).LowPass(1000.0f));
  EXPECT_GT(low, 0.65);
  EXPECT_LT(high, 0.15);
  EXPECT_LT(rms(SoundSynth::Tone(100.0f, 0.5f).HighPass(1000.0f)), 0.15);
}

// The oscillator and shaping formulas as first written, with the library's pow, sin and tanh on
// every sample: the fast paths must make the same sound.
std::vector<float> ReferenceSweep(float from, float to, float seconds, SoundSynth::Wave wave, float amplitude) {
  // Rounded, not cut off, so that a product just under a whole number keeps its last sample. The
  // count has to equal the generator's, as comparisons also depend on the length.
  const std::size_t n = static_cast<std::size_t>(std::lround(seconds * SoundSynth::kSampleRate));
  std::vector<float> out(n);
  const double f0 = from, f1 = to;
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    // Runs from 0 on the first sample to 1 on the last, so both end frequencies are reached. A
    // single sample would divide by zero, hence the check.
    const double u = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
    // Equal times give equal ratios: halfway from 100 Hz to 400 Hz the frequency is 200 Hz, not
    // 250 Hz.
    const double f = f0 * std::pow(f1 / f0, u);
    // The phase counts cycles, not radians, and is never wrapped in the sum; only its fraction
    // picks the place in the wave.
    const double p = phase - std::floor(phase);
    float v = 0.0f;
    switch (wave) {
      case SoundSynth::Wave::Sine: v = static_cast<float>(std::sin(6.283185307179586 * p)); break;
      case SoundSynth::Wave::Square: v = p < 0.5 ? 1.0f : -1.0f; break;
      case SoundSynth::Wave::Saw: v = static_cast<float>(2.0 * p - 1.0); break;
      case SoundSynth::Wave::Triangle: v = static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p); break;
    }
    out[i] = amplitude * v;
    // Advanced after the sample is written, so sample 0 sits at phase 0 and each step uses the
    // frequency of the sample just made.
    phase += f / SoundSynth::kSampleRate;
  }
  return out;
}

// Copies into an ordinary vector so that generated samples and references have one type and can be
// compared with ==.
std::vector<float> Plain(const SampleVector& s) { return std::vector<float>(s.begin(), s.end()); }

float MaxDifference(const std::vector<float>& a, const std::vector<float>& b) {
  // A difference in length starts the result at 1e9, which fails every tolerance here even if the
  // shared samples agree.
  float d = a.size() == b.size() ? 0.0f : 1e9f;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) d = std::max(d, std::fabs(a[i] - b[i]));
  return d;
}

// The tolerance for the steps that reorganise float arithmetic (lanes, recurrences, polynomials):
// 5e-7 of full scale (-126 dB), sixty times finer than a 16-bit output's step; the steps here stay
// within 1.8e-7, three float roundings at full scale.
constexpr float kInaudible = 5e-7f;

TEST(SoundSynth, FastOscillatorsAndShapesMakeTheSamplesOfTheLibraryFormulas) {
  using W = SoundSynth::Wave;
  struct Case {
    float from, to, seconds;
    W wave;
    float amplitude;
  };
  // Steady square, saw and triangle tones sum their phase as the formula does and come out bit for
  // bit (their edges fall on the same samples); steady sines turn by rotation, within kInaudible.
  // Odd lengths check the last few samples of a run.
  for (Case c : {Case{440.0f, 440.0f, 0.5f, W::Sine, 1.0f}, Case{2650.0f, 2650.0f, 0.7f, W::Sine, 0.4f},
                 Case{5310.0f, 5310.0f, 0.4f, W::Sine, 0.12f}, Case{98.0f, 98.0f, 1.5f, W::Triangle, 1.0f},
                 Case{1318.5f, 1318.5f, 0.09f, W::Square, 0.5f}, Case{150.0f, 150.0f, 0.16f, W::Square, 0.5f},
                 Case{100.0f, 100.0f, 1.0f, W::Saw, 0.15f}, Case{30.0f, 30.0f, 4.0f, W::Sine, 0.7f},
                 Case{15000.0f, 15000.0f, 0.01f, W::Sine, 1.0f}, Case{700.0f, 700.0f, 0.00007f, W::Saw, 1.0f},
                 Case{700.0f, 700.0f, 0.00005f, W::Sine, 1.0f}, Case{0.0f, 0.0f, 0.01f, W::Sine, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << c.from << " Hz, wave " << static_cast<int>(c.wave) << ", " << c.seconds << " s");
    const std::vector<float> fast = Plain(SoundSynth::Tone(c.from, c.seconds, c.wave, c.amplitude).Samples());
    const std::vector<float> reference = ReferenceSweep(c.from, c.to, c.seconds, c.wave, c.amplitude);
    if (c.wave == W::Sine) {
      EXPECT_LT(MaxDifference(fast, reference), kInaudible);
    } else {
      EXPECT_EQ(fast, reference);
    }
  }
  // Sweeps sum the frequency's geometric series in closed form: within kInaudible, and a square
  // wave's edge may land one sample over where the phase is within a rounding of a half cycle.
  for (Case c : {Case{90.0f, 28.0f, 1.4f, W::Sine, 1.0f}, Case{440.0f, 880.0f, 0.18f, W::Triangle, 1.0f},
                 Case{55.0f, 110.0f, 4.0f, W::Saw, 1.0f}, Case{205.0f, 123.0f, 0.5f, W::Square, 0.6f},
                 Case{220.0f, 55.0f, 2.5f, W::Saw, 0.6f}, Case{660.0f, 220.0f, 1.2f, W::Sine, 1.0f},
                 Case{170.0f, 70.0f, 0.07f, W::Sine, 0.6f}, Case{300.0f, 301.0f, 0.3f, W::Sine, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " Hz, wave " << static_cast<int>(c.wave));
    const std::vector<float> reference = ReferenceSweep(c.from, c.to, c.seconds, c.wave, c.amplitude);
    const std::vector<float> fast = Plain(SoundSynth::Sweep(c.from, c.to, c.seconds, c.wave, c.amplitude).Samples());
    if (c.wave == W::Square) {
      // One edge a sample out differs by twice the amplitude, 1.2 for the 0.6 case, which no
      // tolerance on the difference could accept. Differing samples are counted instead.
      std::size_t flips = 0;
      for (std::size_t i = 0; i < fast.size(); ++i) flips += fast[i] != reference[i];
      EXPECT_LE(flips, 2u);
    } else {
      EXPECT_LT(MaxDifference(fast, reference), kInaudible);
    }
  }
  // A glide from or to silence is linear in frequency.
  {
    const std::vector<float> fast = Plain(SoundSynth::Sweep(0.0f, 400.0f, 0.25f, W::Sine).Samples());
    // ReferenceSweep multiplies its start frequency by a ratio, and zero times any ratio stays
    // zero, so this glide needs its own reference. Its frequency is 400 * i / (n - 1), 200 Hz at
    // the middle.
    std::vector<float> reference(fast.size());
    double phase = 0.0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
      reference[i] = static_cast<float>(std::sin(6.283185307179586 * (phase - std::floor(phase))));
      phase += 400.0 * static_cast<double>(i) / static_cast<double>(reference.size() - 1) / SoundSynth::kSampleRate;
    }
    EXPECT_LT(MaxDifference(fast, reference), kInaudible);
  }
}

// Every shaping step against its formula written per sample with the library's functions, on noise
// of an odd length (so the last few samples of each run are checked as well).
TEST(SoundSynth, ShapingStepsMakeTheSamplesOfTheirPlainFormulas) {
  const SoundSynth noise = SoundSynth::Noise(0.7f + 1.0f / SoundSynth::kSampleRate, 9);
  const std::vector<float> in = Plain(noise.Samples());
  // 0.7 s is 30870 samples and one more makes 30871, three over a multiple of four. A change of
  // length that lost this remainder would stop the test here.
  ASSERT_EQ(in.size() % 4, 3u);
  {
    // The noise itself is the generator's own draws, bit for bit.
    Random rng(9);
    std::vector<float> reference(in.size());
    // One draw per sample in order, from the same seed; an extra or missing draw would shift all
    // that follow.
    for (float& v : reference) v = rng.Range(-1.0f, 1.0f);
    EXPECT_EQ(in, reference);
    Random quiet(4);
    std::vector<float> softer(1001);
    for (float& v : softer) v = 0.25f * quiet.Range(-1.0f, 1.0f);
    EXPECT_EQ(Plain(SoundSynth::Noise(1001.0f / SoundSynth::kSampleRate, 4, 0.25f).Samples()), softer);
  }
  // Gives the share of the gap to the input that a one-pole filter closes per sample. For 1800 Hz,
  // rc is about 88.4 µs and dt 22.7 µs, so the share is about 0.204.
  auto pole = [](float cutoff) {
    const double rc = 1.0 / (6.283185307179586 * cutoff), dt = 1.0 / SoundSynth::kSampleRate;
    return static_cast<float>(dt / (rc + dt));
  };
  struct Step {
    const char* name;
    std::function<void(SoundSynth&)> fast;
    // Called once per sample in rising order. The filters keep their last output in state, so
    // skipping or reordering samples would change the result.
    std::function<float(float v, std::size_t i, float& state)> plain;
    float tolerance;  // 0: bit for bit
  };
  const float k = pole(1800.0f);
  // The factor per sample that halves the level every 0.05 s: raised to the power 2205 it gives
  // 0.5.
  const double decay = std::exp(-std::log(2.0) / (0.05 * SoundSynth::kSampleRate));
  // Both saturate formulas divide by tanh of the drive, so an input of 1 still comes out as 1. The
  // hard one multiplies by 8 first, taking tanh's argument up to 20, far into its flat part.
  const std::vector<Step> steps = {
      {"gain", [](SoundSynth& s) { s.Gain(0.37f); }, [](float v, std::size_t, float&) { return v * 0.37f; }, 0.0f},
      {"low-pass", [](SoundSynth& s) { s.LowPass(1800.0f); },
       [k](float v, std::size_t, float& y) { return y += k * (v - y); }, kInaudible},
      {"high-pass", [](SoundSynth& s) { s.HighPass(1800.0f); },
       [k](float v, std::size_t, float& y) {
         // The same low-pass update as above; what it leaves of the input is the high-pass output.
         y += k * (v - y);
         return v - y;
       },
       kInaudible},
      {"exponential decay", [](SoundSynth& s) { s.ExpDecay(0.05f); },
       [decay](float v, std::size_t i, float&) {
         // Worked out from the index instead of as a running product, so rounding does not build
         // up in the reference.
         return v * static_cast<float>(std::pow(decay, static_cast<double>(i)));
       },
       kInaudible},
      {"tremolo", [](SoundSynth& s) { s.Tremolo(6.0f, 0.6f); },
       [](float v, std::size_t i, float&) {
         const double t = static_cast<double>(i) / SoundSynth::kSampleRate;
         // The gain swings between 1 - 0.6 = 0.4 and 1, and starts at 0.7 where the sine is zero.
         return v * (1.0f - 0.6f * (0.5f * (1.0f + static_cast<float>(std::sin(6.283185307179586 * 6.0 * t)))));
       },
       kInaudible},
      {"saturate", [](SoundSynth& s) { s.Saturate(3.0f); },
       [](float v, std::size_t, float&) { return std::tanh(3.0f * v) / std::tanh(3.0f); }, kInaudible},
      {"saturate hard", [](SoundSynth& s) { s.Gain(8.0f).Saturate(2.5f); },
       [](float v, std::size_t, float&) { return std::tanh(2.5f * (v * 8.0f)) / std::tanh(2.5f); }, kInaudible},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Each step gets a fresh copy of the noise, so no step hears the one before it.
    SoundSynth s = noise;
    step.fast(s);
    std::vector<float> reference(in.size());
    float state = 0.0f;
    for (std::size_t i = 0; i < in.size(); ++i) reference[i] = step.plain(in[i], i, state);
    if (step.tolerance == 0.0f) {
      EXPECT_EQ(Plain(s.Samples()), reference);
    } else {
      EXPECT_LT(MaxDifference(Plain(s.Samples()), reference), step.tolerance);
    }
  }
}

// The envelope as first written, one level per sample.
std::vector<float> PlainEnvelope(std::vector<float> s, const SoundSynth::Adsr& env) {
  const double total = static_cast<double>(s.size()) / SoundSynth::kSampleRate;
  const double a = std::max(0.0f, env.attack), d = std::max(0.0f, env.decay);
  const double sustain = std::clamp(env.sustain, 0.0f, 1.0f);
  // A release longer than the sound starts at 0 and covers all of it, as with 2.0 s on 0.9 s of
  // noise.
  const double releaseStart = std::max(0.0, total - std::max(0.0f, env.release));
  // The level before release. With a zero attack or decay its condition never holds, so neither
  // division by zero is reached.
  auto before = [&](double t) {
    if (t < a) return t / a;
    if (t < a + d) return 1.0 - (1.0 - sustain) * (t - a) / d;
    return sustain;
  };
  // Release falls from the level reached, not from sustain. With attack 0.6 s and release 0.6 s on
  // 0.9 s, it starts at 0.3 s from a level of about 0.5.
  const double atRelease = before(releaseStart);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / SoundSynth::kSampleRate;
    const double g = t < releaseStart ? before(t) : atRelease * (total - t) / std::max(total - releaseStart, 1e-9);
    s[i] *= static_cast<float>(g);
  }
  return s;
}

TEST(SoundSynth, EnvelopeStretchesMakeTheSamplesOfThePlainFormula) {
  const SoundSynth noise = SoundSynth::Noise(0.9f + 1.0f / SoundSynth::kSampleRate, 3);
  struct Case {
    SoundSynth::Adsr env;
    bool exact;  // only constant levels: bit for bit
  };
  for (Case c : {Case{{0.01f, 0.05f, 0.7f, 0.1f}, false}, Case{{0.0004f, 0.001f, 1.0f, 0.03f}, false},
                 Case{{0.0f, 0.0f, 1.0f, 0.0f}, true}, Case{{0.0f, 0.0f, 0.5f, 0.0f}, true},
                 Case{{0.3f, 0.2f, 0.6f, 0.4f}, false}, Case{{0.6f, 0.6f, 0.2f, 0.6f}, false},
                 Case{{0.0f, 0.3f, 0.0f, 2.0f}, false}, Case{{0.9f, 0.0f, 0.5f, 0.0f}, false}}) {
    SCOPED_TRACE(testing::Message() << c.env.attack << " " << c.env.decay << " " << c.env.sustain << " "
                                    << c.env.release);
    const std::vector<float> fast = Plain(SoundSynth(noise).Envelope(c.env).Samples());
    const std::vector<float> reference = PlainEnvelope(Plain(noise.Samples()), c.env);
    if (c.exact) {
      EXPECT_EQ(fast, reference);
    } else {
      EXPECT_LT(MaxDifference(fast, reference), kInaudible);
    }
  }
}

// Mixing, appending, normalising and the clip's clamping are plain float arithmetic: bit for bit.
TEST(SoundSynth, MixingAndFinishingMakeTheSamplesOfThePlainFormulas) {
  const SoundSynth a = SoundSynth::Noise(0.3f, 1);
  // Three times full scale, so the mix goes past 1 and the clamping below has work to do.
  const SoundSynth b = SoundSynth::Noise(0.2f + 2.0f / SoundSynth::kSampleRate, 2, 3.0f);
  const std::vector<float> pa = Plain(a.Samples()), pb = Plain(b.Samples());
  const std::size_t at = static_cast<std::size_t>(std::lround(0.17f * SoundSynth::kSampleRate));
  // This length holds only while b ends after a: b starts at 7497 and has 8822 samples, ending at
  // 16319, against 13230 in a. Other times may need the larger of the two ends.
  std::vector<float> mixed(at + pb.size(), 0.0f);
  std::copy(pa.begin(), pa.end(), mixed.begin());
  for (std::size_t i = 0; i < pb.size(); ++i) mixed[at + i] += 0.6f * pb[i];
  EXPECT_EQ(Plain(SoundSynth(a).Mix(b, 0.17f, 0.6f).Samples()), mixed);

  std::vector<float> appended = pa;
  appended.insert(appended.end(), pb.begin(), pb.end());
  EXPECT_EQ(Plain(SoundSynth(a).Append(b).Samples()), appended);

  float top = 0.0f;
  for (float v : mixed) top = std::max(top, std::fabs(v));
  std::vector<float> normalized = mixed;
  // The factor 0.8f / top is formed first and then applied; multiplying by 0.8 and dividing after
  // would round differently and break the exact match.
  for (float& v : normalized) v *= 0.8f / top;
  SoundSynth loud = SoundSynth(a).Mix(b, 0.17f, 0.6f);
  EXPECT_EQ(Plain(SoundSynth(loud).Normalize(0.8f).Samples()), normalized);

  std::vector<float> clamped = mixed;
  for (float& v : clamped) v = std::clamp(v, -1.0f, 1.0f);
  // Both forms of ToClip, on a kept sound and on one given up, must yield the same samples. The
  // moving call comes last because loud is not to be read after it.
  EXPECT_EQ(Plain(loud.ToClip("copied")->samples), clamped);
  EXPECT_EQ(Plain(std::move(loud).ToClip("moved")->samples), clamped);
  EXPECT_EQ(Plain(SoundSynth::Silence(0.01f).Samples()), std::vector<float>(441, 0.0f));
}

TEST(SoundSynth, AKeptSoundIsMadeOnceAndSharedAfter) {
  int made = 0;
  // Counts its own calls, which shows whether Kept made a sound or returned one it had.
  auto make = [&] {
    ++made;
    return SoundSynth::Tone(300.0f, 0.05f);
  };
  AudioClipPtr first = SoundSynth::Kept("kept test tone", make);
  // Read after the first clip exists, so the later check concerns the second request alone and not
  // clips made elsewhere.
  const std::size_t clips = SoundSynth::ClipsMade();
  AudioClipPtr again = SoundSynth::Kept("kept test tone", make);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(first.get(), again.get());
  EXPECT_EQ(SoundSynth::ClipsMade(), clips);
  EXPECT_EQ(first->name, "kept test tone");
  EXPECT_EQ(first->samples.size(), 2205u);
  // The same maker under a new name runs again: the name decides what is shared, not the function.
  AudioClipPtr other = SoundSynth::Kept("kept test tone 2", make);
  EXPECT_EQ(made, 2);
  EXPECT_NE(other.get(), first.get());
}

}  // namespace
