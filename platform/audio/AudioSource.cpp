/*
 * Keeps one main voice for the source's own clip and a list of overlapping one-shots, each voice a
 * clip with a fractional frame position. The control calls merely change this state; sound is made
 * when Render hands the voices to RenderVoice, which mixes them with gains of the kind PlaceFor
 * computes, and then drops those that ended. One paused flag covers the main voice and the
 * one-shots alike. Enabling registers the source with the Audio service; disabling stops it and
 * takes it out again.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"

namespace platform {

namespace {
// An automatic gun's shots overlap; past this many the oldest one-shot of a source gives way.
constexpr std::size_t kMaxOneShots = 32;
}  // namespace

// A setting added to the class must be added here too, or copies fall back to its default.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      spatialBlend(o.spatialBlend),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance),
      rolloff(o.rolloff),
      group(o.group) {}

bool AudioSource::HasVoices() const { return MainPlaying() || !oneShots_.empty(); }

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) return;
  // Pausing an idle source also sets the flag, so without voices to resume the call falls through
  // to a fresh start.
  if (paused_ && HasVoices()) {
    paused_ = false;
    return;
  }
  paused_ = false;
  main_ = {};
  // The voice holds its own pointer; once clip is reassigned the two differ and the voice no
  // longer counts as playing.
  main_.clip = clip;
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
  if (!IsActiveAndEnabled() || !oneShot) return;
  if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
  // A paused source still accepts the one-shot, which waits at its start until playback resumes.
  oneShots_.push_back({std::move(oneShot), 0.0, volumeScale});
}

void AudioSource::Stop() {
  main_ = {};
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() { paused_ = true; }

void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::IsPlaying() const { return !paused_ && HasVoices(); }

float AudioSource::PlaybackTime() const {
  if (!MainPlaying() || main_.clip->sampleRate <= 0) return 0.0f;
  return static_cast<float>(main_.position / main_.clip->sampleRate);
}

void AudioSource::SetPlaybackTime(float seconds) {
  if (!MainPlaying()) return;
  double frames = static_cast<double>(main_.clip->Frames());
  // The very end is allowed: the next render then finishes a clip that does not loop and wraps one
  // that does to frame 0.
  main_.position = std::clamp(static_cast<double>(seconds) * main_.clip->sampleRate, 0.0, frames);
}

void AudioSource::OnEnable() {
  engine->Service<Audio>().Add(this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  engine->Service<Audio>().Remove(this);
}

bool AudioSource::RenderVoice(Voice& v, bool loops, float* out, std::size_t frames, double step,
                              const Placement& place) {
  const AudioClip& c = *v.clip;
  const std::size_t n = c.Frames();
  // Ends an empty clip even when it loops, since the wrap below divides by n.
  if (n == 0 || c.channels < 1) return false;
  const float* s = c.samples.data();
  const std::size_t ch = static_cast<std::size_t>(c.channels);
  const float gain = volume * v.gain;
  double pos = v.position;
  if (!out) {
    // Nothing to mix into: move the voice on by the whole block at once.
    pos += step * static_cast<double>(frames);
    if (pos >= static_cast<double>(n)) {
      if (!loops) {
        v.position = pos;
        return false;
      }
      // A block can span several loops: position 350 in a 100-frame clip lands on 50.
      pos = std::fmod(pos, static_cast<double>(n));
    }
    v.position = pos;
    return true;
  }
  for (std::size_t f = 0; f < frames; ++f) {
    if (pos >= static_cast<double>(n)) {
      if (!loops) {
        v.position = pos;
        return false;
      }
      pos = std::fmod(pos, static_cast<double>(n));
    }
    std::size_t i = static_cast<std::size_t>(pos);
    // The last frame blends into the first when looping, for a seamless join, and otherwise into
    // itself.
    std::size_t j = i + 1 < n ? i + 1 : (loops ? 0 : i);
    float frac = static_cast<float>(pos - static_cast<double>(i));
    float l = s[i * ch] + (s[j * ch] - s[i * ch]) * frac;
    float r = ch > 1 ? s[i * ch + 1] + (s[j * ch + 1] - s[i * ch + 1]) * frac : l;
    float mono = (l + r) * 0.5f;
    // The flat part keeps the clip's stereo, while the 3D part pans its mono average.
    out[f * 2] += gain * (place.flat * l + place.left * mono);
    out[f * 2 + 1] += gain * (place.flat * r + place.right * mono);
    pos += step;
  }
  if (!loops && pos >= static_cast<double>(n)) {
    v.position = pos;
    return false;
  }
  v.position = pos;
  return true;
}

AudioSource::Placement AudioSource::PlaceFor(const AudioListener* listener) const {
  const AudioSource& s = *this;
  AudioSource::Placement p;
  float blend = Mathf::Clamp01(s.spatialBlend);
  if (blend <= 0.0f || !listener) return p;
  Vector3 rel = s.transform->Position() - listener->transform->Position();
  float d = rel.magnitude();
  // The floor keeps the divisions below away from zero; if hi equals lo, the linear branch gives 0
  // before dividing.
  float lo = std::max(s.minDistance, 1e-4f);
  float hi = std::max(s.maxDistance, lo);
  float fade = 1.0f;
  if (d > lo) {
    if (s.rolloff == AudioRolloff::Logarithmic) fade = lo / std::min(d, hi);
    else fade = d >= hi ? 0.0f : 1.0f - (d - lo) / (hi - lo);
  }
  // Turns the offset into the listener's own axes, so turning the listener moves the sound between
  // the ears.
  Vector3 local = Quaternion::Inverse(listener->transform->Rotation()) * rel;
  float pan = d > 1e-4f ? Mathf::Clamp(local.x / d, -1.0f, 1.0f) : 0.0f;
  // Constant power: a sound straight ahead is as loud overall as one hard to a side.
  float angle = (pan + 1.0f) * Mathf::PI * 0.25f;
  p.flat = 1.0f - blend;
  p.left = blend * fade * std::cos(angle);
  p.right = blend * fade * std::sin(angle);
  return p;
}


void AudioSource::Render(float* out, std::size_t frames, int outputRate, const Placement& place) {
  if (paused_) return;
  double rate = std::max(0.0f, pitch);
  if (main_.clip && main_.clip != clip) main_ = {};  // a new clip ends what the old one played
  if (main_.clip) {
    // Clip frames per output frame: a 22050 Hz clip at pitch 2 into 44100 Hz output steps by 1.
    double step = rate * main_.clip->sampleRate / outputRate;
    if (!RenderVoice(main_, loop, out, frames, step, place)) main_ = {};
  }
  // The index stays put after an erase, because the next voice has moved into its place.
  for (std::size_t k = 0; k < oneShots_.size();) {
    Voice& v = oneShots_[k];
    double step = rate * v.clip->sampleRate / outputRate;
    if (RenderVoice(v, false, out, frames, step, place)) ++k;
    else oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

}  // namespace platform
