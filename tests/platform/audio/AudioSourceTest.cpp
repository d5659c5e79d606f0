#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

// A clip holding one value, so the mix can be read exactly.
AudioClipPtr Level(float value, std::size_t frames, std::string name = "level") {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->samples.assign(frames, value);
  return c;
}

// A clip whose sample i is i / frames: the output tells where playback stands.
AudioClipPtr Ramp(std::size_t frames) {
  auto c = std::make_shared<AudioClip>();
  c->name = "ramp";
  for (std::size_t i = 0; i < frames; ++i) c->samples.push_back(static_cast<float>(i) / static_cast<float>(frames));
  return c;
}

// Members are initialised in the order they are declared, and each one here uses an earlier one,
// so the order must stay.
struct AudioFixture : ::testing::Test {
  Engine engine;
  Audio& audio = engine.Service<Audio>();
  CaptureOutput& out = audio.Capture();
  GameObject* go = engine.CreateGameObject("player");
  AudioSource* src = go->AddComponent<AudioSource>();

  // Samples are interleaved, left then right: frame 10 is at indices 20 and 21.
  float Left(std::size_t frame) const { return out.Samples()[frame * 2]; }
  float Right(std::size_t frame) const { return out.Samples()[frame * 2 + 1]; }
};

TEST_F(AudioFixture, OneShotsOverlapWhatPlaysAndNeverChangeTheClip) {
  AudioClipPtr music = Level(0.125f, 1000, "music");
  AudioClipPtr shot = Level(0.25f, 100, "shot");
  src->clip = music;
  src->loop = true;
  src->Play();
  audio.Render(50);
  src->PlayOneShot(shot);
  audio.Render(50);
  src->PlayOneShot(shot, 0.5f);
  audio.Render(100);  // first shot ends at 150, the second runs to 200
  audio.Render(50);

  // The first shot covers frames 50 to 149 and the half-volume one 100 to 199, over music at
  // 0.125. Frame 60 is 0.125 + 0.25, frame 110 adds another 0.125, and frame 160 has the music and
  // the second shot left. These values are exact in binary, so equality holds.
  EXPECT_EQ(Left(10), 0.125f);
  EXPECT_EQ(Left(60), 0.375f);
  EXPECT_EQ(Left(110), 0.5f);
  EXPECT_EQ(Right(160), 0.25f);
  EXPECT_EQ(Left(210), 0.125f);
  EXPECT_EQ(src->clip, music);
  EXPECT_EQ(src->OneShotCount(), 0u);
  EXPECT_FLOAT_EQ(src->PlaybackTime(), 250.0f / 44100.0f);  // the clip went on under the shots

  // A one-shot alone makes the source play, until it ends.
  src->Stop();
  src->PlayOneShot(shot);
  EXPECT_TRUE(src->IsPlaying());
  audio.Render(99);
  EXPECT_TRUE(src->IsPlaying());
  audio.Render(1);
  EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioFixture, PauseFreezesThePositionOfEverythingAndBothResumesContinueIt) {
  for (bool resumeWithPlay : {false, true}) {
    SCOPED_TRACE(resumeWithPlay ? "Play" : "UnPause");
    // Each pass must start with an empty buffer, since frames 100 and 200 are addressed from its
    // beginning.
    out.Clear();
    src->clip = Ramp(1000);
    src->Play();
    src->PlayOneShot(Level(0.5f, 300));
    audio.Render(100);
    src->Pause();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_TRUE(src->IsPaused());
    audio.Render(100);
    EXPECT_EQ(out.Peak(0, 100, 100), 0.0f);
    EXPECT_FLOAT_EQ(src->PlaybackTime(), 100.0f / 44100.0f);

    if (resumeWithPlay) src->Play();
    else src->UnPause();
    EXPECT_TRUE(src->IsPlaying());
    audio.Render(1);
    EXPECT_FLOAT_EQ(Left(200), 0.1f + 0.5f);  // ramp frame 100 plus the one-shot, both where they stopped
    src->Stop();
  }
}

TEST_F(AudioFixture, ClipEndsOrLoopsAndPlayRestartsIt) {
  src->clip = Ramp(100);
  src->Play();
  audio.Render(60);
  src->Play();  // restart
  audio.Render(1);
  // Output frame 60 is the first one after the restart, so it holds ramp sample 0 rather than 0.6.
  EXPECT_EQ(Left(60), 0.0f);
  audio.Render(99);
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_EQ(src->PlaybackTime(), 0.0f);

  src->loop = true;
  src->Play();
  audio.Render(150);
  EXPECT_TRUE(src->IsPlaying());
  // The buffer already held 60 + 1 + 99 = 160 frames. Frame 120 after them is frame 20 of the
  // second pass, with the value 20 / 100.
  EXPECT_FLOAT_EQ(Left(160 + 120), 0.2f);  // second pass, frame 20

  // Giving the source another clip ends what the old one played.
  src->clip = Level(0.5f, 10);
  EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioFixture, PitchAndClipRateSetThePlaybackSpeed) {
  struct Case {
    float pitch;
    int rate;
    std::size_t framesToEnd;
  };
  // At pitch 2 the position goes 0, 2, ... 440, which takes 221 output frames for 441 samples. A
  // clip at half the output rate advances half a sample per frame and takes 882.
  for (const Case& c : {Case{1.0f, 44100, 441}, Case{2.0f, 44100, 221}, Case{1.0f, 22050, 882}}) {
    SCOPED_TRACE(c.framesToEnd);
    auto clip = std::make_shared<AudioClip>(*Level(0.5f, 441));
    clip->sampleRate = c.rate;
    src->clip = clip;
    src->pitch = c.pitch;
    src->Play();
    audio.Render(c.framesToEnd - 1);
    EXPECT_TRUE(src->IsPlaying());
    audio.Render(1);
    EXPECT_FALSE(src->IsPlaying());
  }
}

TEST_F(AudioFixture, SwitchedOffSourceFallsSilentAndPlayOnAwakeRestartsIt) {
  src->clip = Level(0.5f, 44100);
  src->Play();
  src->SetEnabled(false);  // a dead zombie's walking sound
  EXPECT_FALSE(src->IsPlaying());
  // Play has no effect while the source is disabled.
  src->Play();
  EXPECT_FALSE(src->IsPlaying());
  audio.Render(10);
  EXPECT_EQ(out.Peak(0), 0.0f);

  src->playOnAwake = true;
  src->SetEnabled(true);
  EXPECT_TRUE(src->IsPlaying());
  go->SetActive(false);
  EXPECT_FALSE(src->IsPlaying());

  // A template copy takes the settings, not the playback.
  go->SetActive(true);
  // Reactivating the object has just restarted the source through playOnAwake. The flag is cleared
  // before copying so that the copy cannot start by the same route, which would hide whether
  // playback itself is copied.
  src->playOnAwake = false;
  GameObject* copy = engine.Instantiate(*go);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_FALSE(copy->GetComponent<AudioSource>()->IsPlaying());
  EXPECT_EQ(copy->GetComponent<AudioSource>()->clip, src->clip);
}

TEST_F(AudioFixture, MixerRendersTheUnscaledFrameTimeEvenWhileTimeIsFrozen) {
  src->clip = Level(0.5f, 44100 * 3);
  src->Play();
  engine.time.timeScale = 0.0f;
  for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60.0);
  // Sixty frames of 1/60 s make one second, 44100 output frames, although the time scale is 0. The
  // clip lasts three seconds, so it cannot end first.
  EXPECT_EQ(out.TotalFrames(), 44100u);
  EXPECT_NEAR(src->PlaybackTime(), 1.0f, 1e-4f);

  audio.masterVolume = 4.0f;  // loud enough to clip
  out.Clear();
  engine.Frame(0.01);
  // 0.5 x 4 would be 2.0; the output is held at 1.
  EXPECT_EQ(out.Peak(0), 1.0f);
}

TEST_F(AudioFixture, PauseMenuRoundTripResumesWhatPlayedAndKeepsSilentSourcesSilent) {
  // Music on the player, a reload one-shot on the gun, an idle source on a door, and a hidden one.
  src->clip = Level(0.125f, 44100, "music");
  src->loop = true;
  src->Play();
  auto* gun = engine.CreateGameObject("gun")->AddComponent<AudioSource>();
  gun->PlayOneShot(Level(0.25f, 44100, "reload"));
  auto* door = engine.CreateGameObject("door")->AddComponent<AudioSource>();
  door->clip = Level(0.5f, 100);
  GameObject* hidden = engine.CreateGameObject("hidden");
  hidden->AddComponent<AudioSource>();
  hidden->SetActive(false);
  auto* off = engine.CreateGameObject("deadZombie")->AddComponent<AudioSource>();
  off->SetEnabled(false);

  std::vector<AudioSource*> sources = audio.Sources();
  // A disabled source on an active object is listed, while one on an inactive object needs the
  // argument true.
  EXPECT_EQ(sources, (std::vector<AudioSource*>{src, gun, door, off}));
  EXPECT_EQ(audio.Sources(true).size(), 5u);

  std::vector<std::pair<AudioSource*, bool>> saved;
  for (AudioSource* s : sources) saved.emplace_back(s, s->IsPlaying());
  for (auto& [s, was] : saved)
    if (s->IsPlaying()) s->Pause();
  audio.Render(100);
  EXPECT_EQ(out.Peak(0), 0.0f);
  door->Play();  // started during the pause

  // After the pause, the player and the gun are silent but were playing, so Play resumes them
  // where they stopped. The door is the reverse case, playing now but silent before, and gets
  // paused.
  for (auto& [s, was] : saved)
    if (s->IsPlaying() != was) {
      if (was) s->Play();
      else s->Pause();
    }
  for (auto& [s, was] : saved)
    if (was && s->IsPlaying()) s->UnPause();
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_TRUE(gun->IsPlaying());
  EXPECT_FALSE(door->IsPlaying());
  out.Clear();
  audio.Render(10);
  // Music 0.125 plus reload 0.25; the door's 0.5 would show here if it were still heard.
  EXPECT_EQ(Left(5), 0.375f);
  // The pause came before anything was rendered, and the 100 paused frames do not count, so the
  // position is just the last 10 frames.
  EXPECT_FLOAT_EQ(src->PlaybackTime(), 10.0f / 44100.0f);
}

}  // namespace

// The master volume scales everything; the music and effects volumes only their own group, and a
// change is heard from the next block on.
TEST_F(AudioFixture, GroupVolumesScaleTheirOwnSourcesLive) {
  AudioSource* music = engine.CreateGameObject("music")->AddComponent<AudioSource>(Level(0.25f, 1000));
  music->group = AudioGroup::Music;
  music->loop = true;
  music->Play();
  src->clip = Level(0.125f, 1000);
  src->loop = true;
  src->Play();
  const struct {
    float master, musicVol, effects, expected;
  } cases[] = {{1, 1, 1, 0.375f}, {1, 0, 1, 0.125f}, {1, 1, 0, 0.25f}, {0.5f, 1, 0.5f, 0.15625f}, {0, 1, 1, 0.0f}};
  std::size_t frame = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(frame);
    audio.masterVolume = c.master;
    audio.musicVolume = c.musicVol;
    audio.effectsVolume = c.effects;
    audio.Render(10);
    EXPECT_FLOAT_EQ(Left(frame + 5), c.expected);
    EXPECT_FLOAT_EQ(Right(frame + 5), c.expected);
    frame += 10;
  }
}
