#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/UninitialisedAllocator.h"

namespace platform {

/// Sample storage that a resize leaves unset: synthesis writes every value it makes.
using SampleVector = std::vector<float, UninitialisedAllocator<float>>;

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
