#pragma once
#include <cstdint>

namespace platform {

/// The game's one seedable generator (xoshiro128**): same seed, same sequence on every machine.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }

  /// Restarts the sequence from a seed.
  void Seed(std::uint64_t seed);
  /// Uniform integer in [min, max); returns min when max <= min.
  int Range(int min, int max);
  /// Uniform real in [min, max], both bounds included.
  float Range(float min, float max) {
    // 24 bits over the closed unit interval, so both bounds can come up.
    float u = static_cast<float>(Next() >> 8) / 16777215.0f;
    return min + (max - min) * u;
  }
  /// Uniform real in [0, 1], both bounds included.
  float Value() { return Range(0.0f, 1.0f); }
  /// Next raw 32-bit value.
  std::uint32_t Next() {
    std::uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
    std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
  }

  /// Current generator state, for replays and state hashes.
  struct State {
    std::uint32_t s[4];
  };
  State GetState() const { return {{s_[0], s_[1], s_[2], s_[3]}}; }
  void SetState(const State& st) {
    for (int i = 0; i < 4; ++i) s_[i] = st.s[i];
  }

 private:
  static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  std::uint32_t s_[4] = {1, 2, 3, 4};
};

}  // namespace platform
