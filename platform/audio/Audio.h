#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Subsystem.h"

namespace platform {

class AudioListener;
class AudioSource;
class Engine;

/// The audio facility: knows every source, and at the end of each frame mixes the unscaled frame
/// time's worth of 44.1 kHz stereo from the playing sources into the output. Sounds go on while
/// game time is frozen (pausing is up to the sources), but not while the engine is suspended: then
/// every source stands where it is. Headless it mixes to a null output, so
/// playback positions and IsPlaying advance exactly as with a sound device.
class Audio : public Subsystem {
 public:
  /// Output frames per second.
  static constexpr int kSampleRate = 44100;

  explicit Audio(Engine& engine);

  /// Loudness of everything, 0..1.
  float masterVolume = 1.0f;
  /// Loudness of the sources in the music group, 0..1 (times the master volume).
  float musicVolume = 1.0f;
  /// Loudness of the sources in the effects group, 0..1 (times the master volume).
  float effectsVolume = 1.0f;

  /// Sends the mix somewhere else (a ring for the sound device, a capture for tests).
  void SetOutput(std::shared_ptr<AudioOutput> output);
  /// The current output.
  AudioOutput& Output() const { return *output_; }
  /// Switches to a fresh capture output and returns it.
  CaptureOutput& Capture(std::size_t maxFrames = kSampleRate * 10);

  /// Every audio source in the scene (on active objects unless includeInactive), enabled or not,
  /// in creation order.
  std::vector<AudioSource*> Sources(bool includeInactive = false) const;
  /// The listener in use, or null (then every source is heard flat, as if 2D).
  AudioListener* Listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

  /// Mixes frames now (EndFrame calls it with the frame's share).
  void Render(std::size_t frames);
  void EndFrame(float unscaledDeltaTime) override;

  /// Called by sources and listeners as they are switched on and off.
  void Add(AudioSource* s);
  void Remove(AudioSource* s);
  void Add(AudioListener* l);
  void Remove(AudioListener* l);

 private:
  Engine& engine_;
  std::shared_ptr<AudioOutput> output_;
  std::vector<AudioSource*> live_;
  std::vector<AudioListener*> listeners_;
  std::vector<float> mix_;
  double carry_ = 0.0;
};

}  // namespace platform
