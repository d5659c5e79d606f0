/*
 * Times the physics layer's ray casts, sphere checks and fixed steps with Google Benchmark. The
 * four query benchmarks each build the same seeded arena, then cycle through its stored rays, so
 * our ray cast and plain Bullet's are measured on the same work. The two step benchmarks build
 * scenes of their own and call FixedStep inside the timed loop. In all of them the setup comes
 * before the loop and stays out of the timing.
 */
#include <benchmark/benchmark.h>
#include "bench/BenchArgs.h"
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

// A 60 m map: floor, 100 crates and pillars, 24 zombies with a head sphere and a body box.
struct Arena {
  // Declared before physics, because members are initialised in declaration order and physics is
  // bound from this engine.
  Engine engine;
  Physics& physics = engine.Service<Physics>();
  std::vector<Vector3> origins, directions;

  Arena() {
    // A fixed seed gives each Arena the same layout and rays. An added or moved draw shifts the
    // ones after it, so timings from before and after such a change are no longer comparable.
    Random rng(7);
    // Centred at -0.5 with height 1, so the floor's top lies at y = 0 and the crates, centred at 1
    // with height 2, stand on it.
    Box({0, -0.5f, 0}, {60, 1, 60}, false);
    for (int i = 0; i < 100; ++i)
      Box({rng.Range(-28.0f, 28.0f), 1.0f, rng.Range(-28.0f, 28.0f)},
          {rng.Range(0.5f, 3.0f), 2.0f, rng.Range(0.5f, 3.0f)}, false);
    for (int i = 0; i < 24; ++i) {
      Vector3 p{rng.Range(-25.0f, 25.0f), 0, rng.Range(-25.0f, 25.0f)};
      Box(p + Vector3{0, 1.1f, 0}, {0.5f, 1.1f, 0.3f}, true);
      GameObject* head = engine.CreateGameObject("Head");
      head->transform.SetPosition(p + Vector3{0, 1.85f, 0});
      auto* s = head->AddComponent<SphereCollider>();
      s->SetRadius(0.15f);
      s->SetIsTrigger(true);
    }
    // Runs after the last collider is placed and before the first query. The query benchmarks
    // never step the world, and the plain Bullet one reads the native world directly, so the poses
    // have to be there already.
    physics.SyncTransforms();
    // The count must stay a power of two that matches the & 1023 in the loops: after index 1023,
    // 1024 & 1023 gives 0.
    for (int i = 0; i < 1024; ++i) {
      origins.push_back({rng.Range(-25.0f, 25.0f), 1.6f, rng.Range(-25.0f, 25.0f)});
      directions.push_back(Vector3{rng.Range(-1.0f, 1.0f), rng.Range(-0.2f, 0.1f), rng.Range(-1.0f, 1.0f)}.normalized());
    }
  }
  GameObject* Box(Vector3 p, Vector3 size, bool trigger) {
    GameObject* go = engine.CreateGameObject("Box");
    go->transform.SetPosition(p);
    auto* b = go->AddComponent<BoxCollider>();
    b->SetSize(size);
    b->SetIsTrigger(trigger);
    return go;
  }
};

void BM_RaycastOurs(benchmark::State& state) {
  Arena a;
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    RaycastHit hit;
    hits += a.physics.Raycast(a.origins[i], a.directions[i], hit, 100.0f);
    benchmark::DoNotOptimize(hit);
    i = (i + 1) & 1023;
  }
  state.SetItemsProcessed(state.iterations());
  // Share of casts that hit, for setting against the plain Bullet figure: 900 hits in 1000
  // iterations give 0.9.
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastOurs);

// The same rays straight into Bullet's rayTest with its stock closest-hit callback.
void BM_RaycastPlainBullet(benchmark::State& state) {
  Arena a;
  auto* world = static_cast<btCollisionWorld*>(a.physics.NativeQueryWorld());
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    // Bullet takes an end point instead of a direction and length. The direction is a unit vector,
    // so scaling by 100 gives the same reach as the 100.0f passed to Raycast.
    Vector3 o = a.origins[i], to = o + a.directions[i] * 100.0f;
    btVector3 from(o.x, o.y, o.z), end(to.x, to.y, to.z);
    // Made anew for each ray, since the callback keeps the closest hit so far and would carry it
    // into the next cast.
    btCollisionWorld::ClosestRayResultCallback cb(from, end);
    world->rayTest(from, end, cb);
    hits += cb.hasHit();
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
    i = (i + 1) & 1023;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastPlainBullet);

void BM_RaycastAll(benchmark::State& state) {
  Arena a;
  std::size_t i = 0;
  for (auto _ : state) {
    // The result is created and destroyed within the iteration, so that cost is part of the
    // timing.
    auto hits = a.physics.RaycastAll(a.origins[i], a.directions[i], 100.0f);
    benchmark::DoNotOptimize(hits.data());
    i = (i + 1) & 1023;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastAll);

void BM_CheckSphere(benchmark::State& state) {
  Arena a;
  std::size_t i = 0;
  for (auto _ : state) {
    // Lowers the origin from 1.6 to 0.14, so a sphere of radius 0.5 reaches 0.36 below the floor's
    // top.
    benchmark::DoNotOptimize(a.physics.CheckSphere(a.origins[i] - Vector3{0, 1.46f, 0}, 0.5f, Layers::AllMask, false));
    i = (i + 1) & 1023;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckSphere);

// One physics step with 30 triggers moving through 100 static colliders (no rigid bodies).
void BM_TriggerStep(benchmark::State& state) {
  Engine engine;
  Physics& physics = engine.Service<Physics>();
  Random rng(3);
  for (int i = 0; i < 100; ++i) {
    GameObject* go = engine.CreateGameObject("Static");
    go->transform.SetPosition({rng.Range(-20.0f, 20.0f), 0.5f, rng.Range(-20.0f, 20.0f)});
    go->AddComponent<BoxCollider>()->SetSize({rng.Range(0.5f, 3.0f), 1.0f, rng.Range(0.5f, 3.0f)});
  }
  std::vector<GameObject*> movers;
  for (int i = 0; i < 30; ++i) {
    GameObject* go = engine.CreateGameObject("Trigger");
    go->transform.SetPosition({rng.Range(-20.0f, 20.0f), 0.5f, rng.Range(-20.0f, 20.0f)});
    auto* s = go->AddComponent<SphereCollider>();
    s->SetRadius(1.0f);
    s->SetIsTrigger(true);
    movers.push_back(go);
  }
  // Takes the first step, with all colliders new, outside the timing.
  physics.FixedStep(0.02f);
  float t = 0.0f;
  std::size_t pairs = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (std::size_t i = 0; i < movers.size(); ++i) {
      // Movers are one radian apart on the same curve. At t = 2, mover 3 has a = 4 and stands near
      // x = -11.8, z = 6.0; the 18 m reach keeps it within the 20 m spread of the static boxes.
      float a = t * 0.5f + static_cast<float>(i);
      movers[i]->transform.SetPosition({18.0f * std::cos(a), 0.5f, 18.0f * std::sin(a * 0.7f)});
    }
    physics.FixedStep(0.02f);
    // Summed over all steps, because the number of overlapping pairs changes as the triggers move.
    pairs += physics.TriggerPairCount();
  }
  state.counters["pairsPerStep"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TriggerStep)->Unit(benchmark::kMicrosecond);

// One physics step of a ragdoll (six jointed boxes, as a dead zombie) tumbling over a map of 218
// static colliders: the dynamics world runs, and its static stand-ins should cost nothing.
void BM_RagdollStep(benchmark::State& state) {
  Engine engine;
  Physics& physics = engine.Service<Physics>();
  Random rng(11);
  auto box = [&](const char* name, Vector3 p, Vector3 size) {
    GameObject* go = engine.CreateGameObject(name);
    go->transform.SetPosition(p);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  };
  box("Floor", {0, -0.5f, 0}, {60, 1, 60});
  for (int i = 0; i < 217; ++i)
    box("Static", {rng.Range(-28.0f, 28.0f), 1.0f, rng.Range(-28.0f, 28.0f)}, {rng.Range(0.5f, 2.0f), 2.0f, rng.Range(0.5f, 2.0f)});
  std::vector<Rigidbody*> limbs;
  // Builds on box, then adds the body and, given a parent, a joint to it. A parent must therefore
  // be made before its children; the pelvis passes null and is the root.
  auto limb = [&](Vector3 p, Vector3 size, float mass, Rigidbody* parent) {
    GameObject* go = box("Limb", p, size);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = mass;
    if (parent) go->AddComponent<CharacterJoint>()->connectedBody = parent;
    limbs.push_back(rb);
    return rb;
  };
  // High enough to start clear of the boxes: the legs' lower ends are at 3 - 0.5 - 0.45 = 2.05,
  // and the static boxes end at 2.
  const Vector3 at{0.3f, 3.0f, 0.2f};
  Rigidbody* pelvis = limb(at, {0.36f, 0.22f, 0.22f}, 10, nullptr);
  Rigidbody* chest = limb(at + Vector3{0, 0.45f, 0}, {0.42f, 0.5f, 0.24f}, 15, pelvis);
  limb(at + Vector3{0.3f, 0.45f, 0}, {0.11f, 0.6f, 0.11f}, 3, chest);
  limb(at + Vector3{-0.3f, 0.45f, 0}, {0.11f, 0.6f, 0.11f}, 3, chest);
  limb(at + Vector3{0.1f, -0.5f, 0}, {0.14f, 0.9f, 0.14f}, 5, pelvis);
  limb(at + Vector3{-0.1f, -0.5f, 0}, {0.14f, 0.9f, 0.14f}, 5, pelvis);
  physics.FixedStep(0.02f);
  // Counts timed steps only. A throw every 150 steps of 0.02 s comes to one per 3 s of simulated
  // time.
  long steps = 0;
  for (auto _ : state) {
    // Thrown up again now and then, so that it keeps moving.
    if (++steps % 150 == 0)
      for (Rigidbody* rb : limbs) rb->velocity = {0.5f, 6.0f, 0.3f};
    physics.FixedStep(0.02f);
  }
}
BENCHMARK(BM_RagdollStep)->Unit(benchmark::kMicrosecond);

}  // namespace

// The BENCHMARK macros register their functions during static initialisation, so the list is
// complete before main runs.
int main(int argc, char** argv) { return bench::RunBenchmarks("physics_bench", argc, argv); }
