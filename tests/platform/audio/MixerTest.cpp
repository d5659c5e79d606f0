/*
 * Checks the level each channel gets from a placed source, and the ring buffer that carries frames
 * from one thread to another. The placement test measures a full-scale tone, so a channel's peak
 * is its gain. The ring is first tested on one thread for padding and dropping, then with a
 * producer and a consumer running at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

TEST(Mixer, PlacesA3DToneByDirectionAndDistanceFromTheListener) {
  constexpr float kHalfPower = 0.70710678f;
  struct Case {
    const char* what;
    Vector3 source;
    float listenerYaw;
    float spatialBlend;
    AudioRolloff rolloff;
    float left, right;  // expected peak per channel for a full-scale tone
  };
  // Positions are offsets from the listener. Logarithmic gain is 1 / distance, so 4 m gives 0.25,
  // and past the maximum of 10 it stays at 0.1. Linear gain at 5.5 m is (10 - 5.5) / 9 = 0.5. A
  // source straight ahead puts 0.707 of its gain in each channel. Half 3D averages the flat 1, 1
  // with the placed 0, 0.25, giving 0.5 and 0.625.
  const Case cases[] = {
      {"2D ignores placement", {40, 0, 0}, 0, 0.0f, AudioRolloff::Logarithmic, 1.0f, 1.0f},
      {"right at 4 m", {4, 0, 0}, 0, 1.0f, AudioRolloff::Logarithmic, 0.0f, 0.25f},
      {"left at 2 m", {-2, 0, 0}, 0, 1.0f, AudioRolloff::Logarithmic, 0.5f, 0.0f},
      {"ahead inside min distance", {0, 0, 0.5f}, 0, 1.0f, AudioRolloff::Logarithmic, kHalfPower, kHalfPower},
      {"listener turned to face it", {4, 0, 0}, 90, 1.0f, AudioRolloff::Logarithmic, kHalfPower / 4, kHalfPower / 4},
      {"half 3D", {4, 0, 0}, 0, 0.5f, AudioRolloff::Logarithmic, 0.5f, 0.625f},
      {"log held past max", {20, 0, 0}, 0, 1.0f, AudioRolloff::Logarithmic, 0.0f, 0.1f},
      {"linear halfway", {0, 0, 5.5f}, 0, 1.0f, AudioRolloff::Linear, kHalfPower / 2, kHalfPower / 2},
      {"linear silent past max", {0, 0, 12}, 0, 1.0f, AudioRolloff::Linear, 0.0f, 0.0f},
  };
  // At 44100 samples a second a 441 Hz cycle is exactly 100 samples, so a sample falls on each
  // crest. The 4000 frames rendered below are 40 whole cycles and end before the 4410-frame tone
  // does.
  AudioClipPtr tone = SoundSynth::Tone(441.0f, 0.1f).ToClip("tone");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    Audio& audio = engine.Service<Audio>();
    CaptureOutput& out = audio.Capture();
    GameObject* ears = engine.CreateGameObject("camera");
    ears->AddComponent<AudioListener>();
    // The listener stands away from the origin, so a mix that used the source's world position
    // instead of its offset would give other levels.
    ears->transform.SetPosition({10, 1, 10});
    ears->transform.SetRotation(Quaternion::Euler(0, c.listenerYaw, 0));
    GameObject* zombie = engine.CreateGameObject("zombie");
    zombie->transform.SetPosition(Vector3{10, 1, 10} + c.source);
    auto* s = zombie->AddComponent<AudioSource>(tone);
    s->spatialBlend = c.spatialBlend;
    s->maxDistance = 10.0f;
    s->rolloff = c.rolloff;
    s->Play();
    audio.Render(4000);
    EXPECT_NEAR(out.Peak(0), c.left, 2e-3f);
    EXPECT_NEAR(out.Peak(1), c.right, 2e-3f);
    // A steady sine: its RMS is its peak over root two, so the level is the tone's, not a click.
    EXPECT_NEAR(out.Rms(1), c.right * kHalfPower, 2e-3f);
  }
}

TEST(RingBufferOutput, CarriesFramesInOrderBetweenThreadsDroppingWhenFullAndPaddingWhenDry) {
  RingBufferOutput ring(1000);
  // The requested size is rounded up to a power of two.
  EXPECT_EQ(ring.Capacity(), 1024u);

  float two[4] = {1, 2, 3, 4};
  float got[6] = {9, 9, 9, 9, 9, 9};
  ring.Write(two, 2);
  // Two frames were stored and three asked for: the third is filled with zeros and counted as one
  // frame of underrun.
  EXPECT_EQ(ring.Read(got, 3), 2u);
  EXPECT_EQ(std::vector<float>(got, got + 6), (std::vector<float>{1, 2, 3, 4, 0, 0}));
  EXPECT_EQ(ring.Underrun(), 1u);

  std::vector<float> block(2 * 2000, 0.5f);
  ring.Write(block.data(), 2000);
  EXPECT_EQ(ring.Available(), 1024u);
  EXPECT_EQ(ring.Dropped(), 2000u - 1024u);
  std::vector<float> drain(2 * 1024);
  // Emptying the ring here lets the counting sequence below start with nothing stale in front of
  // it.
  ring.Read(drain.data(), 1024);

  // The game thread writes a counting sequence in frame-sized chunks; the device thread reads it
  // in its own chunk size. Whatever arrives must be the sequence, in order, with no gaps.
  constexpr std::size_t kTotal = 200000;
  std::thread producer([&] {
    std::vector<float> chunk;
    std::size_t next = 0;
    while (next < kTotal) {
      std::size_t n = std::min<std::size_t>(735, kTotal - next);
      // Write drops what does not fit, so the producer waits for room first. It is the sole
      // writer, so the free space cannot shrink between this check and the write.
      if (ring.Capacity() - ring.Available() < n) {
        std::this_thread::yield();
        continue;
      }
      chunk.clear();
      for (std::size_t i = 0; i < n; ++i) {
        chunk.push_back(static_cast<float>(next + i));
        // The right channel carries the negated count, so swapped or shifted channels break the
        // comparison. Counts below 200000 are exact in a float.
        chunk.push_back(-static_cast<float>(next + i));
      }
      ring.Write(chunk.data(), n);
      next += n;
    }
  });
  std::size_t expected = 0;
  bool inOrder = true;
  std::vector<float> buf(2 * 512);
  while (expected < kTotal) {
    std::size_t n = ring.Read(buf.data(), 512);
    // The loop covers the n frames really read; the zero padding after them is not part of the
    // sequence.
    for (std::size_t i = 0; i < n; ++i) {
      inOrder = inOrder && buf[i * 2] == static_cast<float>(expected) && buf[i * 2 + 1] == -static_cast<float>(expected);
      ++expected;
    }
    if (n == 0) std::this_thread::yield();
  }
  producer.join();
  EXPECT_TRUE(inOrder);
  // The count is still the 976 frames from the oversized write, so the threaded part lost none.
  EXPECT_EQ(ring.Dropped(), 2000u - 1024u);
}

}  // namespace
