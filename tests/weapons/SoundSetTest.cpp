#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "scenes/common/Guns.h"
#include "tests/support/PlayerScene.h"
#include "weapons/AudioConfigAsset.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponAnimation.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {
std::shared_ptr<AudioConfigAsset> SoundSet() {
  auto a = std::make_shared<AudioConfigAsset>();
  a->volumeFire = 1.0f;
  a->volumeReload = 1.0f;
  a->fireClips = {SoundSynth::Noise(0.1f, 3).ToClip("shot")};
  a->reloadClip = SoundSynth::Tone(300.0f, 2.0f).ToClip("reload");
  return a;
}
}  // namespace

TEST(SoundSet, SharedSetPausesTheLaterReloadAndShotsNeverInterruptIt) {
  Engine e;
  auto set = SoundSet();
  AudioSource* a = e.CreateGameObject("gunA")->AddComponent<AudioSource>();
  AudioSource* b = e.CreateGameObject("gunB")->AddComponent<AudioSource>();
  set->PlayReloadClip(*a);
  set->PlayReloadClip(*b);
  e.Frame(0.02);
  set->PauseReloadClip();
  EXPECT_TRUE(b->IsPaused());
  EXPECT_FALSE(a->IsPaused());
  set->ResumeReloadClip();
  EXPECT_FALSE(b->IsPaused());

  // A shot on the same source overlaps the reload sound; the source's own clip never changes.
  set->PlayShootingClip(*a, false, e.random);
  EXPECT_EQ(a->OneShotCount(), 2u);
  EXPECT_EQ(a->clip, nullptr);
  // Missing optional clips and an empty shot list are silent.
  AudioConfigAsset quiet;
  quiet.PlayReadyGunClip(*a);
  quiet.PlayOutOfAmmoClip(*a);
  quiet.PlayShootingClip(*a, true, e.random);
  EXPECT_EQ(a->OneShotCount(), 2u);
}

TEST(WeaponAnimation, ReportsMissingClipsAndPlaysOnKeys) {
  Engine e;
  e.log.StartCapture();
  auto fire = std::make_shared<AnimationClip>("fire", 0.3f);
  auto reload = std::make_shared<AnimationClip>("reload", 1.0f);
  WeaponAnimation* wa = nullptr;
  Animation* anim = nullptr;
  e.scenes.Register("t", [&](Engine& en) {
    GameObject* go = en.CreateGameObject("gun");
    anim = go->AddComponent<Animation>();
    anim->clips = {fire, reload};
    wa = go->AddComponent<WeaponAnimation>();
    wa->anim = anim;
    wa->fire = fire;
    wa->reload = reload;
  });
  e.LoadScene("t");
  EXPECT_EQ(e.log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(e.log.Contains(LogLevel::Error, "Please assign a draw animation in the inspector!"));

  Input& in = e.Service<Input>();
  in.FeedKey(KeyCode::R, true);
  e.Frame(0.02);
  EXPECT_TRUE(anim->IsPlaying("reload"));
  in.FeedKey(KeyCode::R, false);
  in.FeedKey(KeyCode::D, true);  // no draw clip: nothing new plays
  e.Frame(0.02);
  EXPECT_FALSE(anim->IsPlaying("fire"));
}

namespace {

// Largest absolute sample in each 5 ms window of a mono clip.
std::vector<float> WindowPeaks(const AudioClip& c) {
  const std::size_t w = static_cast<std::size_t>(c.sampleRate / 200);
  std::vector<float> peaks;
  for (std::size_t i = 0; i < c.samples.size(); i += w) {
    float p = 0.0f;
    for (std::size_t j = i; j < std::min(i + w, c.samples.size()); ++j) p = std::max(p, std::fabs(c.samples[j]));
    peaks.push_back(p);
  }
  return peaks;
}

// Sudden rises: a window at least three times louder than the one before and loud in the clip.
int Onsets(const AudioClip& c) {
  std::vector<float> p = WindowPeaks(c);
  float top = *std::max_element(p.begin(), p.end());
  int n = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    float before = i == 0 ? 0.0f : p[i - 1];
    if (p[i] > 0.15f * top && p[i] > 3.0f * before) ++n;
  }
  return n;
}

// Strength of one pitch between two times (Goertzel), per sample: high where the clip rings at it.
float PitchLevel(const AudioClip& c, float hz, float from, float to) {
  std::size_t a = std::min(c.samples.size(), static_cast<std::size_t>(from * static_cast<float>(c.sampleRate)));
  std::size_t b = std::min(c.samples.size(), static_cast<std::size_t>(to * static_cast<float>(c.sampleRate)));
  const double k = 2.0 * std::cos(2.0 * 3.141592653589793 * hz / c.sampleRate);
  double s1 = 0.0, s2 = 0.0;
  for (std::size_t i = a; i < b; ++i) {
    double s0 = c.samples[i] + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  double power = s1 * s1 + s2 * s2 - k * s1 * s2;
  return b > a ? static_cast<float>(std::sqrt(power) / static_cast<double>(b - a)) : 0.0f;
}

// Root mean square between two times in seconds (clamped to the clip).
float Rms(const AudioClip& c, float from, float to) {
  std::size_t a = std::min(c.samples.size(), static_cast<std::size_t>(from * static_cast<float>(c.sampleRate)));
  std::size_t b = std::min(c.samples.size(), static_cast<std::size_t>(to * static_cast<float>(c.sampleRate)));
  double sum = 0.0;
  for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(c.samples[i]) * c.samples[i];
  return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0.0f;
}

}  // namespace

TEST(SoundSet, EveryKindOfGunHasShapedSounds) {
  const Shooter::typeOfGun kinds[] = {Shooter::Semiauto, Shooter::Auto, Shooter::Explosive, Shooter::Shotgun};
  std::vector<const AudioClip*> firstShots;
  for (Shooter::typeOfGun kind : kinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    auto set = scenes::MakeGunSounds(kind);
    ASSERT_GE(set->fireClips.size(), 2u);
    ASSERT_TRUE(set->reloadClip && set->emptyClip && set->GunIsReady && set->lastBulletClip);
    EXPECT_GT(set->volumeFire, 0.3f);
    EXPECT_GT(set->volumeReload, 0.3f);
    std::vector<AudioConfigAsset::Clip> all = set->fireClips;
    all.insert(all.end(), {set->reloadClip, set->emptyClip, set->GunIsReady, set->lastBulletClip});
    for (const auto& c : all) {
      ASSERT_FALSE(c->samples.empty()) << c->name;
      std::vector<float> peaks = WindowPeaks(*c);
      EXPECT_GT(*std::max_element(peaks.begin(), peaks.end()), 0.5f) << c->name;
      for (float v : c->samples) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f) << c->name;
    }
    for (const auto& shot : set->fireClips) {
      // A sharp transient: loud within the first 5 ms; then a tail that dies away.
      EXPECT_GT(WindowPeaks(*shot)[0], 0.5f) << shot->name;
      float length = shot->Length();
      EXPECT_LT(Rms(*shot, 0.8f * length, length), 0.1f * Rms(*shot, 0.0f, 0.2f * length)) << shot->name;
      EXPECT_NE(shot->samples, set->lastBulletClip->samples);
    }
    EXPECT_NE(set->fireClips[0]->samples, set->fireClips[1]->samples) << "shots vary";
    // A reload and a ready sound are mechanical: several separate clicks, not one burst.
    EXPECT_GE(Onsets(*set->reloadClip), 3) << set->reloadClip->name;
    EXPECT_GE(Onsets(*set->GunIsReady), 2) << set->GunIsReady->name;
    EXPECT_LT(set->emptyClip->Length(), 0.1f);
    // The last round rings after the blast (the action locking open), where a normal shot only roars.
    float ring = 0.0f, plain = 0.0f;
    for (float hz : {2000.0f, 2650.0f, 3300.0f, 4000.0f}) {
      ring = std::max(ring, PitchLevel(*set->lastBulletClip, hz, 0.1f, 0.4f));
      plain = std::max(plain, PitchLevel(*set->fireClips[0], hz, 0.1f, 0.4f));
    }
    EXPECT_GT(ring, 4.0f * plain);
    firstShots.push_back(set->fireClips[0].get());
  }
  for (std::size_t i = 0; i < firstShots.size(); ++i)
    for (std::size_t j = i + 1; j < firstShots.size(); ++j)
      EXPECT_NE(firstShots[i]->samples, firstShots[j]->samples) << "each kind sounds its own";
}

namespace {

// Whether the last frame's mix (left channel) is exactly the clip from its start at this gain.
bool LastBlockIs(const CaptureOutput& out, std::size_t blockFrames, const AudioClip& clip, float gain) {
  if (out.Frames() < blockFrames) return false;
  const std::size_t first = out.Frames() - blockFrames;
  for (std::size_t i = 0; i < blockFrames && i < clip.Frames(); ++i)
    if (std::fabs(out.Samples()[2 * (first + i)] - gain * clip.samples[i]) > 1e-5f) return false;
  return true;
}

bool LastBlockIsOneOf(const CaptureOutput& out, std::size_t blockFrames, const AudioConfigAsset& set) {
  for (const auto& c : set.fireClips)
    if (LastBlockIs(out, blockFrames, *c, set.volumeFire)) return true;
  return false;
}

}  // namespace

TEST(SoundSet, ShotsAndReloadsOfTheRigsGunsReachTheMixer) {
  PlayerScene s;
  CaptureOutput& out = s.engine.Service<Audio>().Capture();
  const std::size_t block = 882;  // one 0.02 s frame at 44.1 kHz
  WeaponController* w = s.rig.weapons;
  for (Shooter* gun : {s.rig.pistol, s.rig.rifle}) {
    SCOPED_TRACE(gun->gameObject->name);
    ASSERT_TRUE(gun->audioConfig);
    const AudioConfigAsset& set = *gun->audioConfig;
    if (gun == s.rig.rifle) {
      w->SwitchButton();
      s.Steps(20);
    }
    ASSERT_TRUE(gun->gameObject->ActiveInHierarchy());
    ASSERT_FALSE(gun->asc->IsPlaying());
    int magazine = gun->CargadorOculto;
    w->AutoShootOn();
    ASSERT_GT(s.StepsUntil([&] { return gun->CargadorOculto < magazine; }, 20), 0);
    w->AutoShootOff();
    EXPECT_TRUE(gun->asc->IsPlaying());
    EXPECT_EQ(gun->asc->OneShotCount(), 1u);
    EXPECT_TRUE(LastBlockIsOneOf(out, block, set)) << "the mix carries the shot from its first sample";

    // Let the shot die away, then reload: the reload sound starts at the animation's event.
    ASSERT_GT(s.StepsUntil([&] { return !gun->asc->IsPlaying(); }, 100), 0);
    s.Steps(1);
    EXPECT_LT(out.Peak(0, out.Frames() - block), 1e-6f);
    w->reload();
    ASSERT_GT(s.StepsUntil([&] { return gun->asc->IsPlaying(); }, 50), 0);
    EXPECT_TRUE(gun->isReloading);
    EXPECT_EQ(set.reloadAudioSource.get(), gun->asc.get());
    EXPECT_TRUE(LastBlockIs(out, block, *set.reloadClip, set.volumeReload));
    ASSERT_GT(s.StepsUntil([&] { return !gun->isReloading; }, 200), 0);
    EXPECT_EQ(gun->CargadorOculto, gun->balas);
  }
  EXPECT_NE(s.rig.pistol->audioConfig->reloadClip, s.rig.rifle->audioConfig->reloadClip);
}
