#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// Sample storage that a resize leaves unset: synthesis writes every value it makes, and zeroing
/// megabytes first would cost as much as making them.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using SampleVector = std::vector<float, UninitializedAllocator<float>>;

/// A sound: PCM float samples in [-1, 1], interleaved by channel. Shared and immutable once made.
struct AudioClip {
  std::string name;
  /// 1 (mono) or 2 (stereo).
  int channels = 1;
  /// Frames per second of the samples.
  int sampleRate = 44100;
  /// channels x Frames() values, frame after frame.
  SampleVector samples;

  /// Number of frames (one value per channel each).
  std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  /// Duration in seconds.
  float Length() const { return sampleRate > 0 ? static_cast<float>(Frames()) / static_cast<float>(sampleRate) : 0.0f; }
};

/// Clips are shared between sources, sound sets and template copies.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace platform
