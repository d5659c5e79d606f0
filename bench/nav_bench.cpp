#include <benchmark/benchmark.h>
#include "bench/BenchArgs.h"

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/runner_arena/RunnerArena.h"
#include "scenes/skycity/SkyCity.h"

using namespace platform;

namespace {

// A 60 m x 60 m map: floor, two long walls with gaps and 60 crates.
struct Map {
  Engine engine;
  NavMesh& nav = engine.Service<NavMesh>();
  Random rng{11};

  Map() {
    Box({0, -0.5f, 0}, {60, 1, 60});
    Box({-8, 1.5f, -10}, {44, 3, 0.5f});
    Box({8, 1.5f, 10}, {44, 3, 0.5f});
    for (int i = 0; i < 60; ++i)
      Box({rng.Range(-28.0f, 28.0f), 1.0f, rng.Range(-28.0f, 28.0f)}, {rng.Range(0.5f, 3.0f), 2, rng.Range(0.5f, 3.0f)});
    nav.Build();
  }
  void Box(Vector3 p, Vector3 size) {
    GameObject* go = engine.CreateGameObject("Box");
    go->transform.SetPosition(p);
    go->AddComponent<BoxCollider>()->SetSize(size);
  }
  Vector3 Spot() {
    Vector3 hit;
    while (!nav.SamplePosition({rng.Range(-29.0f, 29.0f), 0, rng.Range(-29.0f, 29.0f)}, hit, 0.3f)) {
    }
    return hit;
  }
};

void BM_NavBuild60m(benchmark::State& state) {
  Map m;
  for (auto _ : state) {
    m.nav.ForgetBakes();
    m.nav.Build();
  }
  state.counters["cells"] = static_cast<double>(m.nav.CellCount());
}
BENCHMARK(BM_NavBuild60m)->Unit(benchmark::kMillisecond);

void BM_PathQuery(benchmark::State& state) {
  Map m;
  std::vector<std::pair<Vector3, Vector3>> pairs;
  for (int i = 0; i < 256; ++i) pairs.push_back({m.Spot(), m.Spot()});
  std::size_t i = 0;
  NavMeshPath path;
  for (auto _ : state) {
    m.nav.CalculatePath(pairs[i].first, pairs[i].second, path);
    benchmark::DoNotOptimize(path.corners.data());
    i = (i + 1) & 255;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);

// 24 zombies chasing a moving player, each re-pathing every 0.18 s (staggered), as zombies do:
// the navigation time of one 20 ms physics step (re-paths and movement); 200 us would be 1 %.
void BM_Agents24Repath(benchmark::State& state) {
  Map m;
  std::vector<NavMeshAgent*> agents;
  std::vector<float> timers;
  for (int i = 0; i < 24; ++i) {
    GameObject* go = m.engine.CreateGameObject("Zombie");
    go->transform.SetPosition(m.Spot());
    auto* a = go->AddComponent<NavMeshAgent>();
    a->speed = 3.0f;
    agents.push_back(a);
    timers.push_back(0.18f * static_cast<float>(i) / 24.0f);
  }
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.02f;
    Vector3 player{20.0f * std::cos(t * 0.3f), 0, 20.0f * std::sin(t * 0.2f)};
    for (std::size_t i = 0; i < agents.size(); ++i) {
      timers[i] -= 0.02f;
      if (timers[i] <= 0.0f) {
        timers[i] += 0.18f;
        agents[i]->SetDestination(player);
      }
    }
    m.nav.FixedStep(0.02f);
  }
}
BENCHMARK(BM_Agents24Repath)->Unit(benchmark::kMicrosecond);
// A fixed number of steps, for instruction counts that compare across builds (the chase evolves).
BENCHMARK(BM_Agents24Repath)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// The rooftops map loaded as the game opens it; each iteration bakes its surface again.
void BM_BakeSkyCity(benchmark::State& state) {
  Engine engine;
  engine.log.echoLevel = LogLevel::Error;
  engine.scenes.Register(scenes::kSkyCity, [](Engine& e) { scenes::BuildSkyCity(e); });
  engine.LoadScene(scenes::kSkyCity);
  engine.Frame(0.02);
  NavMesh& nav = engine.Service<NavMesh>();
  nav.probeWithPhysics = state.range(0) != 0;
  for (auto _ : state) {
    nav.ForgetBakes();
    nav.Build();
  }
  state.counters["cells"] = static_cast<double>(nav.CellCount());
}
// 0: the shapes' closed forms; 1: a physics ray and box query per cell (the old bake).
BENCHMARK(BM_BakeSkyCity)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A reload of the same map: the kept bake is taken.
void BM_BakeSkyCityKept(benchmark::State& state) {
  Engine engine;
  engine.log.echoLevel = LogLevel::Error;
  engine.scenes.Register(scenes::kSkyCity, [](Engine& e) { scenes::BuildSkyCity(e); });
  engine.LoadScene(scenes::kSkyCity);
  engine.Frame(0.02);
  NavMesh& nav = engine.Service<NavMesh>();
  nav.Build();
  for (auto _ : state) nav.Build();
  state.counters["reused"] = nav.LastBuildReused() ? 1 : 0;
}
BENCHMARK(BM_BakeSkyCityKept)->Unit(benchmark::kMillisecond);

// A door (1.2 m x 2.2 m) on the rooftops opening and closing: the columns it touches are baked again.
void BM_DoorRebuildSkyCity(benchmark::State& state) {
  Engine engine;
  engine.log.echoLevel = LogLevel::Error;
  engine.scenes.Register(scenes::kSkyCity, [](Engine& e) { scenes::BuildSkyCity(e); });
  engine.LoadScene(scenes::kSkyCity);
  engine.Frame(0.02);
  NavMesh& nav = engine.Service<NavMesh>();
  GameObject* door = engine.CreateGameObject("Door");
  door->transform.SetPosition({-4, 1.1f, -4});
  auto* box = door->AddComponent<BoxCollider>();
  box->SetSize({1.2f, 2.2f, 0.2f});
  nav.Build();
  const Bounds changed = box->Bounds();
  bool open = false;
  for (auto _ : state) {
    open = !open;
    door->SetActive(!open);
    nav.RebuildArea(changed);
  }
  state.counters["cells"] = static_cast<double>(nav.CellCount());
}
BENCHMARK(BM_DoorRebuildSkyCity)->Unit(benchmark::kMillisecond);

// 24 zombies (radius 0.5, stopping 1.1 m short, 1.7 m/s) chasing a player who walks a slow loop,
// re-pathing every 0.18 s. overlapShare: the share of steps in which two agents stand closer than
// their radii (1 cm of slack); reached: agents that came within 2 m of the player.
void BM_Crowd24Chase(benchmark::State& state) {
  double overlapSteps = 0, steps = 0, reached = 0;
  for (auto _ : state) {
    Map m;
    std::vector<NavMeshAgent*> agents;
    std::vector<float> timers;
    std::vector<bool> near;
    for (int i = 0; i < 24; ++i) {
      GameObject* go = m.engine.CreateGameObject("Zombie");
      go->transform.SetPosition(m.Spot());
      auto* a = go->AddComponent<NavMeshAgent>();
      a->speed = 1.7f;
      a->stoppingDistance = 1.1f;
      a->angularSpeed = 540.0f;
      agents.push_back(a);
      timers.push_back(2.0f + 0.18f * static_cast<float>(i) / 24.0f);
      near.push_back(false);
    }
    Vector3 player = m.Spot();
    for (int step = 0; step < 6000; ++step) {
      float t = 0.02f * static_cast<float>(step);
      // The player strolls back and forth across the middle, pausing now and then.
      Vector3 want{12.0f * std::sin(t * 0.05f), 0, 6.0f * std::sin(t * 0.031f)};
      Vector3 on;
      if (std::fmod(t, 20.0f) < 12.0f && m.nav.SamplePosition(want, on, 3.0f)) player = on;
      for (std::size_t i = 0; i < agents.size(); ++i) {
        timers[i] -= 0.02f;
        if (timers[i] <= 0.0f) {
          timers[i] += 0.18f;
          agents[i]->SetDestination(player);
        }
      }
      m.nav.FixedStep(0.02f);
      bool overlap = false;
      for (std::size_t i = 0; i < agents.size(); ++i) {
        Vector3 p = agents[i]->transform->Position();
        if (Vector3::Distance({p.x, 0, p.z}, {player.x, 0, player.z}) < 2.0f) near[i] = true;
        for (std::size_t j = i + 1; j < agents.size(); ++j) {
          Vector3 q = agents[j]->transform->Position();
          float d = Vector3::Distance({p.x, 0, p.z}, {q.x, 0, q.z});
          if (d < agents[i]->radius + agents[j]->radius - 0.01f) overlap = true;
        }
      }
      if (step >= 150) {
        steps += 1;
        overlapSteps += overlap ? 1 : 0;
      }
    }
    for (bool b : near) reached += b ? 1 : 0;
  }
  state.counters["overlapShare"] = overlapSteps / std::max(1.0, steps);
  state.counters["reached"] = reached / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Crowd24Chase)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks("nav_bench", argc, argv); }
