/*
 * Times the engine's object core: whole frames over many small components, copying and destroying
 * an object tree, and reading a world position through a chain of parents. The first two copy the
 * same template figure, whose components do almost nothing, so the engine's own overhead
 * dominates.
 */
#include <benchmark/benchmark.h>
#include "bench/BenchArgs.h"

#include "platform/core/Engine.h"

using namespace platform;

namespace {

struct Spinner : Component {
  Ref<GameObject> target;
  float angle = 0.0f;
  void FixedUpdate() override { angle += engine->time.deltaTime; }
  void Update() override { transform->SetLocalRotation(Quaternion::Euler(0, angle, 0)); }
};

// A zombie-sized tree: a root with 14 limbs, each with a component pointing back at the root.
GameObject* MakeFigure(Engine& e) {
  GameObject* root = e.CreateTemplate("figure");
  root->AddComponent<Spinner>();
  for (int i = 0; i < 14; ++i) {
    GameObject* limb = e.CreateGameObject("limb", &root->transform);
    limb->transform.SetLocalPosition({0.1f * i, 1.0f, 0.0f});
    limb->AddComponent<Spinner>()->target = root;
  }
  return root;
}

void BM_FrameWithComponents(benchmark::State& state) {
  Engine e;
  GameObject* figure = MakeFigure(e);
  for (int i = 0; i < state.range(0); ++i) e.Instantiate(*figure, Vector3{float(i), 0, 0}, Quaternion::identity());
  // An untimed frame first, so that whatever the new copies do once on their first frame stays out
  // of the figures.
  e.Frame(0.02);
  for (auto _ : state) e.Frame(0.02);
  // Each copy has 15 Spinners, one on the root and 14 on limbs: 24 copies make 360.
  state.counters["components"] = static_cast<double>(state.range(0) * 15);
}
BENCHMARK(BM_FrameWithComponents)->Arg(1)->Arg(24)->Arg(100);

void BM_InstantiateAndRemoveFigure(benchmark::State& state) {
  Engine e;
  GameObject* figure = MakeFigure(e);
  for (auto _ : state) {
    GameObject* copy = e.Instantiate(*figure, Vector3{}, Quaternion::identity());
    e.Destroy(copy);
    // The zero-length frame is part of the timed cycle, so its work counts together with the copy
    // and the Destroy.
    e.Frame(0.0);
  }
}
BENCHMARK(BM_InstantiateAndRemoveFigure);

void BM_WorldPositionOfDeepChild(benchmark::State& state) {
  Engine e;
  GameObject* parent = e.CreateGameObject("p");
  Transform* t = &parent->transform;
  for (int i = 0; i < 6; ++i) t = &e.CreateGameObject("c", t)->transform;
  float x = 0.0f;
  for (auto _ : state) {
    // Moving the top parent before each read keeps the child's world position from staying the
    // same between iterations.
    parent->transform.SetPosition({x += 0.001f, 0, 0});
    benchmark::DoNotOptimize(t->Position());
  }
}
BENCHMARK(BM_WorldPositionOfDeepChild);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks("core_bench", argc, argv); }
