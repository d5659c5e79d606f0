#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

/// Where the mixer's stereo frames go. Write is called on the game thread once per frame.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// Takes frames of interleaved stereo (left, right) samples.
  virtual void Write(const float* stereo, std::size_t frames) = 0;
  /// True when nothing written is ever heard, so the mixer may only advance playback.
  virtual bool Discards() const { return false; }
};

/// Discards everything (headless runs).
class NullOutput : public AudioOutput {
 public:
  void Write(const float*, std::size_t) override {}
  bool Discards() const override { return true; }
};

/// Keeps what the mixer produced so tests can read it; bounded so long runs stay small.
class CaptureOutput : public AudioOutput {
 public:
  /// Keeps at most this many frames (the oldest go first).
  explicit CaptureOutput(std::size_t maxFrames = 44100 * 10) : maxFrames_(maxFrames) {}

  void Write(const float* stereo, std::size_t frames) override;

  /// The kept interleaved stereo samples.
  const std::vector<float>& Samples() const { return samples_; }
  /// Number of kept frames.
  std::size_t Frames() const { return samples_.size() / 2; }
  /// Frames written since creation, kept or not.
  std::size_t TotalFrames() const { return total_; }
  /// Forgets the kept frames.
  void Clear() { samples_.clear(); }
  /// Root mean square of one channel (0 left, 1 right) over kept frames [first, first + count).
  float Rms(int channel, std::size_t first = 0, std::size_t count = static_cast<std::size_t>(-1)) const;
  /// Largest absolute sample of one channel over kept frames [first, first + count).
  float Peak(int channel, std::size_t first = 0, std::size_t count = static_cast<std::size_t>(-1)) const;

 private:
  std::size_t maxFrames_;
  std::size_t total_ = 0;
  std::vector<float> samples_;
};

/// A lock-free single-producer / single-consumer ring of stereo frames between the game thread
/// (Write, from the mixer) and the sound device's callback thread (Read). When the ring is full the
/// newest frames are dropped; when it runs dry Read pads with silence.
class RingBufferOutput : public AudioOutput {
 public:
  /// Capacity in frames (rounded up to a power of two).
  explicit RingBufferOutput(std::size_t capacityFrames = 8192);

  void Write(const float* stereo, std::size_t frames) override;
  /// Consumer side: fills frames of interleaved stereo, padding with silence; returns frames read.
  std::size_t Read(float* stereo, std::size_t frames);
  /// Frames waiting to be read.
  std::size_t Available() const;
  /// Capacity in frames.
  std::size_t Capacity() const { return capacity_; }
  /// Frames dropped because the ring was full.
  std::size_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }
  /// Frames of silence Read had to pad with.
  std::size_t Underrun() const { return underrun_.load(std::memory_order_relaxed); }

 private:
  std::size_t capacity_;
  std::vector<float> ring_;
  // Counts of frames written and read so far; each is written by one side only.
  std::atomic<std::size_t> head_{0};
  std::atomic<std::size_t> tail_{0};
  std::atomic<std::size_t> dropped_{0};
  std::atomic<std::size_t> underrun_{0};
};

}  // namespace platform
