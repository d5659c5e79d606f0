/*
 * Opens the default sound device with a callback that drains a shared ring, hands that ring to the
 * mixer to fill, and on failure reports the SDL error and leaves sound off.
 */
#include "app/desktop/SdlAudio.h"

#include <cstdio>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioOutput.h"

namespace app {

bool SdlAudio::Open(platform::Audio& audio) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "sound off: %s\n", SDL_GetError());
    return false;
  }
  // About 190 ms of ring: enough to ride out a slow frame without adding much delay.
  ring_ = std::make_shared<platform::RingBufferOutput>(8192);
  SDL_AudioSpec want{}, have{};
  want.freq = platform::Audio::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudio::Callback;
  want.userdata = ring_.get();
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    std::fprintf(stderr, "sound off: %s\n", SDL_GetError());
    ring_.reset();
    return false;
  }
  // The mixer gets the ring only once a device exists; SDL opens devices paused, so the callback
  // starts after this hand-over.
  audio.SetOutput(ring_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Close() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
}

void SdlAudio::Callback(void* user, Uint8* stream, int bytes) {
  auto* ring = static_cast<platform::RingBufferOutput*>(user);
  // A frame is two floats, 8 bytes, so 8192 bytes ask for 1024 frames.
  ring->Read(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

}  // namespace app
