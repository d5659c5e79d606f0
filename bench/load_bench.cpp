#include <benchmark/benchmark.h>
#include "bench/BenchArgs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Engine.h"
#include "scenes/SceneList.h"

using namespace platform;

namespace {

// A map loaded as the runner loads it, up to and through its first physics step (a frame of one
// 20 ms step). The first load in a process makes what later loads keep (sounds, navigation bakes).
struct MapLoad {
  Engine engine;
  std::string scene;

  explicit MapLoad(std::string name) : scene(std::move(name)) {
    engine.log.echoLevel = LogLevel::Error;
    scenes::RegisterAll(engine);
  }
  // Kept out of line so that a profiler can count each alone
  // (valgrind --tool=callgrind --toggle-collect='*MapLoad::Reload*').
  [[gnu::noipa]] void First() { Load(); }
  [[gnu::noipa]] void Reload() { Load(); }
  void Load() {
    if (!engine.LoadScene(scene)) std::exit(2);
    engine.Frame(0.02);
  }
};

double Millis(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void BM_Reload(benchmark::State& state, const char* scene) {
  MapLoad load(scene);
  load.First();
  for (auto _ : state) load.Reload();
}
BENCHMARK_CAPTURE(BM_Reload, UFPS_SkyCity, "UFPS_SkyCity")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Reload, Map_v2, "Map_v2")->Unit(benchmark::kMillisecond);

}  // namespace

// "load_bench --scene S [--loads N]" loads S N times (2 unless given) in one process and prints
// each load's wall time, for instruction counts under callgrind (First and Reload counted apart);
// without them the benchmarks run (with Google Benchmark's --benchmark_ flags) (reloads only: a process makes its first load once).
int main(int argc, char** argv) {
  std::string scene;
  long loads = 2;
  bool loadsGiven = false;
  if (const int bad = bench::ReadFlags("load_bench", argc, argv,
                                       {{"--scene", 0, 0, nullptr, &scene, nullptr},
                                        {"--loads", 1, 1000, &loads, nullptr, &loadsGiven}}))
    return bad;
  if (loadsGiven && scene.empty()) return bench::Refuse("load_bench", "--loads needs --scene");
  if (!scene.empty()) {
    MapLoad load(scene);
    if (!load.engine.scenes.Find(scene)) {
      std::fprintf(stderr, "load_bench: unknown scene '%s'\n", scene.c_str());
      return 2;
    }
    for (int i = 0; i < loads; ++i) {
      const auto start = std::chrono::steady_clock::now();
      if (i == 0) load.First();
      else load.Reload();
      std::printf("%s load %d: %.1f ms\n", scene.c_str(), i + 1, Millis(start));
    }
    return 0;
  }
  return bench::RunBenchmarks("load_bench", argc, argv);
}
