/*
 * Mixes the playing sources into one stereo block per frame and passes it to the current output.
 * Sources and listeners add and remove themselves, EndFrame turns elapsed time into a whole number
 * of frames, and Render asks each source to add its share. An output that discards its input skips
 * the mixing, but the sources still advance.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace platform {

void AudioListener::OnEnable() { engine->Service<Audio>().Add(this); }

void AudioListener::OnDisable() { engine->Service<Audio>().Remove(this); }

Audio::Audio(Engine& engine) : engine_(engine), output_(std::make_shared<NullOutput>()) {}

void Audio::SetOutput(std::shared_ptr<AudioOutput> output) {
  // Null becomes a NullOutput, so Render can use output_ without a check.
  output_ = output ? std::move(output) : std::make_shared<NullOutput>();
}

CaptureOutput& Audio::Capture(std::size_t maxFrames) {
  auto capture = std::make_shared<CaptureOutput>(maxFrames);
  // Taken before the move empties capture; the reference lasts only while this output is held.
  CaptureOutput& ref = *capture;
  output_ = std::move(capture);
  return ref;
}

std::vector<AudioSource*> Audio::Sources(bool includeInactive) const {
  return engine_.FindObjectsOfType<AudioSource>(includeInactive);
}

void Audio::Add(AudioSource* s) {
  // A source listed twice would be rendered twice in one block, doubling its loudness and speed.
  if (std::find(live_.begin(), live_.end(), s) == live_.end()) live_.push_back(s);
}

void Audio::Remove(AudioSource* s) { live_.erase(std::remove(live_.begin(), live_.end(), s), live_.end()); }

void Audio::Add(AudioListener* l) {
  if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void Audio::Remove(AudioListener* l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}


void Audio::Render(std::size_t frames) {
  if (frames == 0) return;
  if (output_->Discards()) {
    // Headless: nobody listens, so sources only move on (one-shots still end on time).
    std::vector<AudioSource*> sources = live_;
    for (AudioSource* s : sources) s->Render(nullptr, frames, kSampleRate, AudioSource::Placement{});
    return;
  }
  mix_.assign(frames * 2, 0.0f);
  const AudioListener* listener = Listener();
  // Index loop over a snapshot: rendering never enables or disables components, but stay safe.
  std::vector<AudioSource*> sources = live_;
  for (AudioSource* s : sources) {
    AudioSource::Placement place = s->PlaceFor(listener);
    const float group = std::max(0.0f, s->group == AudioGroup::Music ? musicVolume : effectsVolume);
    place.flat *= group;
    place.left *= group;
    place.right *= group;
    s->Render(mix_.data(), frames, kSampleRate, place);
  }
  float master = std::max(0.0f, masterVolume);
  // Clamped after the master volume, so a sum of 1.4 at master 0.5 comes out as 0.7, unclipped.
  for (float& v : mix_) v = Mathf::Clamp(v * master, -1.0f, 1.0f);
  output_->Write(mix_.data(), frames);
}

void Audio::EndFrame(float unscaledDeltaTime) {
  // A suspended game's sounds stand where they are; the device hears silence meanwhile.
  if (engine_.Suspended()) {
    // Drops the leftover fraction, so no time from before the pause is played after it.
    carry_ = 0.0;
    return;
  }
  // Carries the fraction of a frame forward: at 144 updates a second each is worth about 306.25
  // frames, so 306 are rendered and the quarters add up to one extra every fourth update.
  carry_ += static_cast<double>(std::max(0.0f, unscaledDeltaTime)) * kSampleRate;
  double whole = std::floor(carry_);
  carry_ -= whole;
  Render(static_cast<std::size_t>(whole));
}

}  // namespace platform
