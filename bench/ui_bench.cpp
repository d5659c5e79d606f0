#include <benchmark/benchmark.h>
#include "bench/BenchArgs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "flow/DataCatcherController.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "scenes/runner_arena/RunnerArena.h"

using namespace platform;

namespace {

// The game's HUD (the runner's arena) with one finger held on the move joystick, circling: the
// input sampling and the UI routing of one frame, as a phone player pays them every frame.
struct TouchHeld {
  Engine engine{EngineConfig{5u, {}}};
  Input& input = engine.Service<Input>();
  UISystem& ui = engine.Service<UISystem>();
  Vector2 centre;
  long frame = 0;

  TouchHeld() {
    engine.log.echoLevel = LogLevel::Error;
    scenes::RegisterRunnerArena(engine);
    engine.CreateGameObject("adios")->AddComponent<DataCatcherController>()->levelString = "Medium";
    engine.LoadScene(scenes::kRunnerArena);
    engine.Frame(0.02);
    const Rect r = engine.Find("MoveJoystick")->GetComponent<UIRect>()->ScreenRect();
    centre = r.center();
    input.FeedTouch(0, TouchAction::Down, centre);
    engine.Frame(0.02);
  }

  // Kept out of line so that a profiler can count it alone
  // (valgrind --tool=callgrind --toggle-collect='*TouchHeld::Frame*').
  [[gnu::noinline]] void Frame() {
    const float a = 0.1f * static_cast<float>(++frame);
    input.FeedTouch(0, TouchAction::Move, {centre.x + 40.0f * std::cos(a), centre.y + 40.0f * std::sin(a)});
    input.BeginFrame(1.0f / 60.0f);
    ui.BeginFrame(1.0f / 60.0f);
  }
};

void BM_TouchHeldUIFrame(benchmark::State& state) {
  TouchHeld t;
  for (auto _ : state) t.Frame();
}
BENCHMARK(BM_TouchHeldUIFrame);

}  // namespace

// "ui_bench --frames N" runs N touch-held frames and no benchmark around them, for instruction
// counts under callgrind; without them the benchmarks run (with Google Benchmark's --benchmark_ flags).
int main(int argc, char** argv) {
  long frames = 0;
  bool framesGiven = false;
  if (const int bad = bench::ReadFlags("ui_bench", argc, argv, {{"--frames", 1, 100'000'000, &frames, nullptr, &framesGiven}}))
    return bad;
  if (framesGiven) {
    TouchHeld t;
    for (long k = 0; k < frames; ++k) t.Frame();
    std::printf("%ld touch-held frames, %llu layout builds\n", frames,
                static_cast<unsigned long long>(t.ui.LayoutBuilds()));
    return 0;
  }
  return bench::RunBenchmarks("ui_bench", argc, argv);
}
