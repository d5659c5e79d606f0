#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "weapons/AudioConfigAsset.h"
#include "weapons/WeaponAnimation.h"

using namespace platform;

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
