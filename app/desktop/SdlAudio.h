#pragma once
#include <SDL.h>

#include <memory>

namespace platform {
class Audio;
class RingBufferOutput;
}  // namespace platform

namespace app {

/// Plays the platform mixer on the sound device: the mixer writes a ring on the game thread and
/// SDL's callback thread reads it.
class SdlAudio {
 public:
  ~SdlAudio() { Close(); }
  /// Opens the default device and points the mixer at it; false (sound stays off) when there is none.
  bool Open(platform::Audio& audio);
  /// Closes the device; the mixer keeps writing to the ring, unheard.
  void Close();

 private:
  static void Callback(void* user, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  std::shared_ptr<platform::RingBufferOutput> ring_;
};

}  // namespace app
