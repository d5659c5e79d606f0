/*
 * Times two per-frame jobs on their own: posing a crowd of animated rigs, and mixing many looping
 * sound sources. Each benchmark builds its engine and objects before the timed loop, then calls
 * the service directly instead of running whole engine frames. The rigs share one controller,
 * whose walk events carry the name of an operation on each rig's root.
 */
#include <benchmark/benchmark.h>
#include "bench/BenchArgs.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

using namespace platform;

namespace {

// The table publishes Step under the same text the walk clip's events use, so the two names must
// change together.
struct Footsteps : Component {
  int steps = 0;
  void Step() { ++steps; }
  const OperationTable* Operations() const override {
    static const OperationTable t = OperationTable::Of<Footsteps>({{"Step", &Footsteps::Step}});
    return &t;
  }
};

// A zombie-like rig: 14 limbs, a looping walk posing every limb with two events per pass, and an attack.
AnimatorControllerPtr RigController() {
  auto walk = std::make_shared<AnimationClip>("walk", 1.0f, true);
  auto attack = std::make_shared<AnimationClip>("attack", 0.8f);
  for (int i = 0; i < 14; ++i) {
    // These paths must match the child names BM_AnimateZombies gives the limbs, or the keys have
    // nothing to pose.
    std::string path = "limb" + std::to_string(i);
    walk->PositionKey(path, 0.0f, {0, 0, 0}).PositionKey(path, 0.5f, {0, 0.1f, 0}).PositionKey(path, 1.0f, {0, 0, 0});
    walk->RotationKey(path, 0.0f, Quaternion::Euler(-20, 0, 0)).RotationKey(path, 1.0f, Quaternion::Euler(20, 0, 0));
    attack->RotationKey(path, 0.0f, Quaternion::identity()).RotationKey(path, 0.8f, Quaternion::Euler(60, 0, 0));
  }
  walk->AddEvent(0.0f, "Step").AddEvent(0.5f, "Step");
  auto c = std::make_shared<AnimatorController>("rig");
  c->AddState("Walk", walk);
  c->AddState("Attack", attack);
  c->AddTransition("Walk", "Attack", TransitionSpec::OnTrigger("attack").Blend(0.1f));
  c->AddTransition("Attack", "Walk", TransitionSpec::AtExit(1.0f).Blend(0.1f));
  return c;
}

void BM_AnimateZombies(benchmark::State& state) {
  Engine e;
  AnimatorControllerPtr controller = RigController();
  std::vector<Animator*> animators;
  for (int z = 0; z < state.range(0); ++z) {
    GameObject* root = e.CreateGameObject("zombie");
    for (int i = 0; i < 14; ++i) e.CreateGameObject("limb" + std::to_string(i), &root->transform);
    root->AddComponent<Footsteps>();
    animators.push_back(root->AddComponent<Animator>(controller));
    // Speeds rise by 0.01 per rig, from 1.0 to 1.23 with 24, so the rigs drift out of step instead
    // of crossing their events together.
    animators.back()->speed = 1.0f + 0.01f * static_cast<float>(z);
  }
  AnimationSystem& system = e.Service<AnimationSystem>();
  int frame = 0;
  for (auto _ : state) {
    // Triggers come 90 frames, or 1.5 simulated seconds, apart; the attack lasts 0.8 s at speed 1,
    // which leaves time to return to the walk.
    if (++frame % 90 == 0)
      for (Animator* a : animators) a->SetTrigger("attack");
    system.Animate(1.0f / 60.0f);
  }
  state.counters["animators"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_AnimateZombies)->Arg(1)->Arg(24)->Arg(100);

void BM_MixOneFrame(benchmark::State& state) {
  Engine e;
  Audio& audio = e.Service<Audio>();
  GameObject* ears = e.CreateGameObject("camera");
  ears->AddComponent<AudioListener>();
  AudioClipPtr groan = SoundSynth::Sweep(180.0f, 90.0f, 1.5f, SoundSynth::Wave::Saw).LowPass(900).ToClip("groan");
  AudioClipPtr shot = SoundSynth::Noise(0.3f, 3).LowPass(2000).Envelope({0.001f, 0.05f, 0.3f, 0.2f}).ToClip("shot");
  std::vector<AudioSource*> sources;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* z = e.CreateGameObject("zombie");
    // Rows of seven, 3 units apart: source 23 stands at x = -3, z = 9.
    z->transform.SetPosition({static_cast<float>(i % 7) * 3.0f - 9.0f, 0, static_cast<float>(i / 7) * 3.0f});
    auto* s = z->AddComponent<AudioSource>(groan);
    s->loop = true;
    s->spatialBlend = 1.0f;
    s->Play();
    sources.push_back(s);
  }
  int frame = 0;
  for (auto _ : state) {
    // The index wraps at the source count, which must not be zero: with 24 sources, frames 6, 12,
    // 18 and 24 pick 6, 12, 18 and 0.
    if (++frame % 6 == 0) sources[static_cast<std::size_t>(frame) % sources.size()]->PlayOneShot(shot);
    audio.Render(735);  // one 60 Hz frame at 44.1 kHz
  }
  state.counters["sources"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_MixOneFrame)->Arg(1)->Arg(24)->Arg(64);

}  // namespace
int main(int argc, char** argv) { return bench::RunBenchmarks("anim_audio_bench", argc, argv); }
