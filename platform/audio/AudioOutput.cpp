/*
 * Stores mixed stereo either in a bounded capture that can be measured, or in a ring that hands it
 * to another thread. In the ring, Write advances only head_ and Read only tail_, which is why no
 * lock is needed.
 */
#include "platform/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

namespace platform {

void CaptureOutput::Write(const float* stereo, std::size_t frames) {
  total_ += frames;
  samples_.insert(samples_.end(), stereo, stereo + frames * 2);
  if (samples_.size() > maxFrames_ * 2)
    samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(samples_.size() - maxFrames_ * 2));
}

float CaptureOutput::Rms(int channel, std::size_t first, std::size_t count) const {
  // The default count is the largest size_t, so first + count would wrap: with first at 10 it
  // would give 9. Any count above the kept frames therefore means up to the end.
  std::size_t end = std::min(Frames(), count > Frames() ? Frames() : first + count);
  if (first >= end) return 0.0f;
  double sum = 0.0;
  for (std::size_t i = first; i < end; ++i) {
    double v = samples_[i * 2 + static_cast<std::size_t>(channel)];
    sum += v * v;
  }
  return static_cast<float>(std::sqrt(sum / static_cast<double>(end - first)));
}

float CaptureOutput::Peak(int channel, std::size_t first, std::size_t count) const {
  std::size_t end = std::min(Frames(), count > Frames() ? Frames() : first + count);
  float peak = 0.0f;
  for (std::size_t i = first; i < end; ++i)
    peak = std::max(peak, std::fabs(samples_[i * 2 + static_cast<std::size_t>(channel)]));
  return peak;
}

RingBufferOutput::RingBufferOutput(std::size_t capacityFrames) {
  // A power of two lets a mask pick the slot; a request for 5000 frames gives 8192.
  capacity_ = 1;
  while (capacity_ < capacityFrames) capacity_ <<= 1;
  ring_.assign(capacity_ * 2, 0.0f);
}

void RingBufferOutput::Write(const float* stereo, std::size_t frames) {
  std::size_t head = head_.load(std::memory_order_relaxed);
  std::size_t tail = tail_.load(std::memory_order_acquire);
  // Both counters run on without being wrapped to the ring. With capacity 8, head 10 and tail 5,
  // five frames wait, three fit, and the next goes to slot 2.
  std::size_t room = capacity_ - (head - tail);
  std::size_t n = std::min(frames, room);
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t slot = ((head + i) & (capacity_ - 1)) * 2;
    ring_[slot] = stereo[i * 2];
    ring_[slot + 1] = stereo[i * 2 + 1];
  }
  // Published after the samples are copied, so a reader that acquires this head also sees them.
  head_.store(head + n, std::memory_order_release);
  if (n < frames) dropped_.fetch_add(frames - n, std::memory_order_relaxed);
}

std::size_t RingBufferOutput::Read(float* stereo, std::size_t frames) {
  std::size_t tail = tail_.load(std::memory_order_relaxed);
  std::size_t head = head_.load(std::memory_order_acquire);
  std::size_t n = std::min(frames, head - tail);
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t slot = ((tail + i) & (capacity_ - 1)) * 2;
    stereo[i * 2] = ring_[slot];
    stereo[i * 2 + 1] = ring_[slot + 1];
  }
  std::fill(stereo + n * 2, stereo + frames * 2, 0.0f);
  // Frees the slots only once they are copied out; sooner, Write could overwrite them during the
  // copy.
  tail_.store(tail + n, std::memory_order_release);
  if (n < frames) underrun_.fetch_add(frames - n, std::memory_order_relaxed);
  return n;
}

std::size_t RingBufferOutput::Available() const {
  return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
}

}  // namespace platform
