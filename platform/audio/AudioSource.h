#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

class Audio;
class AudioListener;

/// How a 3D sound fades with distance beyond minDistance.
/// Which volume setting a source answers to, besides its own volume and the master volume.
enum class AudioGroup : std::uint8_t { Effects, Music };

enum class AudioRolloff {
  Logarithmic,  ///< minDistance / distance, held from maxDistance on
  Linear,       ///< falls in a straight line to silence at maxDistance
};

/// Plays sounds from its object. The source's own clip plays with Play (restarting it); one-shots
/// play over it without touching the clip. Pause freezes everything the source plays, UnPause (or
/// Play on a paused source) resumes it; Stop ends everything. A source that is switched off, or
/// whose object is hidden, falls silent and forgets what it played.
class AudioSource : public Component {
 public:
  /// The source's own clip, played by Play.
  AudioClipPtr clip;
  /// Loudness of the source, 0..1.
  float volume = 1.0f;
  /// Playback rate (1 normal, 2 an octave up); also shifts the pitch of one-shots.
  float pitch = 1.0f;
  /// Whether the source's own clip repeats (one-shots never do).
  bool loop = false;
  /// Play the clip whenever the source becomes active and enabled.
  bool playOnAwake = false;
  /// 0: plain stereo at full level; 1: panned and faded by the position relative to the listener.
  float spatialBlend = 0.0f;
  /// Distance within which a 3D sound is at full level.
  float minDistance = 1.0f;
  /// Distance past which a 3D sound fades no further (or is silent, for linear roll-off).
  float maxDistance = 500.0f;
  AudioRolloff rolloff = AudioRolloff::Logarithmic;
  /// The group volume (effects or music) the source is mixed with.
  AudioGroup group = AudioGroup::Effects;

  AudioSource() = default;
  explicit AudioSource(AudioClipPtr c) : clip(std::move(c)) {}
  /// Copies the settings; the copy plays nothing until asked (or playOnAwake).
  AudioSource(const AudioSource& o);

  /// Starts the clip from its beginning; on a paused source resumes what was paused instead.
  void Play();
  /// Plays a clip once over whatever the source plays, at volume x volumeScale; the source's clip
  /// does not change.
  void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
  /// Stops the clip and every one-shot.
  void Stop();
  /// Freezes everything the source plays where it is.
  void Pause();
  /// Resumes after Pause.
  void UnPause();
  /// Whether the clip or a one-shot is audible (false while paused).
  bool IsPlaying() const;
  /// Whether the source is paused with something to resume.
  bool IsPaused() const { return paused_ && HasVoices(); }
  /// Seconds into the source's own clip.
  float PlaybackTime() const;
  /// Moves the source's own clip to a time (clamped to the clip).
  void SetPlaybackTime(float seconds);
  /// One-shots still sounding.
  std::size_t OneShotCount() const { return oneShots_.size(); }
  /// Whether a clip is among the one-shots still sounding.
  bool PlaysOneShot(const AudioClipPtr& c) const {
    for (const Voice& v : oneShots_)
      if (v.clip == c) return true;
    return false;
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Audio;

  struct Voice {
    AudioClipPtr clip;
    double position = 0.0;  // frames of the clip, fractional
    float gain = 1.0f;
  };
  // Left and right gains of this frame's placement: 2D part and panned 3D part.
  struct Placement {
    float flat = 1.0f;
    float left = 0.0f;
    float right = 0.0f;
  };

  bool HasVoices() const;
  /// Gains for this frame from the position relative to the listener.
  Placement PlaceFor(const AudioListener* listener) const;
  bool MainPlaying() const { return main_.clip != nullptr && main_.clip == clip; }
  /// Adds frames of this source to an interleaved stereo buffer at the output rate.
  void Render(float* out, std::size_t frames, int outputRate, const Placement& place);
  /// Mixes one voice; returns false once a voice that does not loop has ended.
  bool RenderVoice(Voice& v, bool loops, float* out, std::size_t frames, double step, const Placement& place);

  Voice main_;
  std::vector<Voice> oneShots_;
  bool paused_ = false;
};

}  // namespace platform
