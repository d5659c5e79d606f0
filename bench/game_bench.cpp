#include <benchmark/benchmark.h>
#include "bench/BenchArgs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "flow/DataCatcherController.h"
#include "platform/core/Engine.h"
#include "bot/Bot.h"
#include "player/Player.h"
#include "scenes/runner_arena/RunnerArena.h"
#include "weapons/Shooter.h"
#include "zombies/Enemy.h"
#include "zombies/Spawneador.h"

using namespace platform;

namespace {

// The runner's arena with `zombies` low zombies chasing the player and the bot shooting at them,
// beside the arena pen's main zombie, which animates and walks as well: "1 zombie" is two live ones.
// The round spawner is switched off and the zombies and the player cannot die, and the guns never
// run dry, so the count holds for as long as the benchmark runs. A game's course is chaotic (a
// different rounding anywhere sends the crowd another way), so each figure is taken over several
// games, `variant` choosing the seeds and where on the ring the zombies start.
struct GameUnderLoad {
  Engine engine;
  std::unique_ptr<Bot> bot;

  GameUnderLoad(int zombies, int variant) : engine(EngineConfig{5u + static_cast<unsigned>(variant), {}}) {
    engine.log.echoLevel = LogLevel::Error;
    scenes::RegisterRunnerArena(engine);
    engine.CreateGameObject("adios")->AddComponent<DataCatcherController>()->levelString = "Medium";
    engine.LoadScene(scenes::kRunnerArena);
    engine.Frame(0.02);
    engine.Find("Spawner")->GetComponent<Spawneador>()->SetEnabled(false);
    Enemy* main = engine.Find("Zombie_Fixed")->GetComponent<Enemy>();
    main->vida = main->vidaPrivada = 1e9f;
    Player* player = engine.FindObjectOfType<Player>();
    // Copies as the spawner makes them, on a ring round the player.
    for (int i = 0; i < zombies; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(zombies) + 0.7f * static_cast<float>(variant);
      const float r = 10.0f + 5.0f * static_cast<float>(i % 3);
      main->principal = false;
      engine.Instantiate(*main->gameObject, Vector3{r * std::cos(a), 0.0f, r * std::sin(a)}, Quaternion::identity());
      main->principal = true;
    }
    bot = std::make_unique<Bot>(engine, 5u + static_cast<unsigned>(variant));
    // Two seconds for the zombies to start and pick up their paths.
    for (int i = 0; i < 100; ++i) Advance();
    player->vida = player->vidaPrivada = 1000000000;
  }

  void Refill() {
    for (Shooter* s : engine.FindObjectsOfType<Shooter>(true)) s->ReservaOculto = 1000000;
  }

  // One frame of exactly one physics step, the bot's touches first.
  void Advance() {
    bot->Act();
    engine.Frame(0.02);
  }
  // The measured step, kept out of line so that a profiler can count it alone
  // (valgrind --tool=callgrind --toggle-collect='*GameUnderLoad::Step*').
  [[gnu::noinline]] void Step() { Advance(); }

  // The copies chasing the player; the pen's main zombie, which animates and walks too, is left out.
  int ZombiesAlive() const {
    int n = 0;
    for (Enemy* e : engine.FindObjectsOfType<Enemy>())
      if (!e->principal && !e->d) ++n;
    return n;
  }
  // A digest of where every zombie and the player stand, their health and the random state: two
  // builds that play the bench's games alike print the same.
  std::uint64_t Digest() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t n) {
      const auto* b = static_cast<const unsigned char*>(data);
      for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (Enemy* e : engine.FindObjectsOfType<Enemy>()) {
      const Vector3 p = e->gameObject->transform.Position();
      mix(&p, sizeof p);
      mix(&e->vida, sizeof e->vida);
    }
    const Vector3 p = engine.FindObjectOfType<Player>()->gameObject->transform.Position();
    mix(&p, sizeof p);
    const Random::State r = engine.random.GetState();
    mix(&r, sizeof r);
    return h;
  }
  // Every zombie whose behaviour, animation and movement the step runs: the copies and the main one.
  int LiveZombies() const {
    int n = 0;
    for (Enemy* e : engine.FindObjectsOfType<Enemy>())
      if (!e->d) ++n;
    return n;
  }
};

constexpr int kVariants = 4;

void BM_GameStep(benchmark::State& state) {
  GameUnderLoad game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  long steps = 0;
  for (auto _ : state) {
    game.Step();
    if (++steps % 500 == 0) game.Refill();
  }
  state.counters["zombies"] = game.ZombiesAlive();
  state.counters["liveZombies"] = game.LiveZombies();
  state.counters["simSecondsPerWallSecond"] =
      benchmark::Counter(0.02 * static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["firePresses"] = static_cast<double>(game.bot->FirePresses());
}
BENCHMARK(BM_GameStep)
    ->ArgNames({"zombies", "game"})
    ->ArgsProduct({{1, 12, 24, 48}, benchmark::CreateDenseRange(0, kVariants - 1, 1)})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// "game_bench --steps N --zombies Z [--games G]" plays G games (4 unless given) of N measured
// steps each with Z zombies (and the pen's main zombie: Z + 1 live) and no benchmark around them, for instruction counts under callgrind
// (the collected total over G * N is the mean step); without them the benchmarks run (with Google Benchmark's --benchmark_ flags).
int main(int argc, char** argv) {
  long steps = 0, zombiesFlag = 24, gamesFlag = kVariants;
  bool stepsGiven = false, zombiesGiven = false, gamesGiven = false;
  if (const int bad = bench::ReadFlags("game_bench", argc, argv,
                                       {{"--steps", 1, 100'000'000, &steps, nullptr, &stepsGiven},
                                        {"--zombies", 0, 200, &zombiesFlag, nullptr, &zombiesGiven},
                                        {"--games", 1, 64, &gamesFlag, nullptr, &gamesGiven}}))
    return bad;
  if ((zombiesGiven || gamesGiven) && !stepsGiven) return bench::Refuse("game_bench", "--zombies and --games need --steps");
  const int zombies = static_cast<int>(zombiesFlag), games = static_cast<int>(gamesFlag);
  if (stepsGiven) {
    for (int g = 0; g < games; ++g) {
      GameUnderLoad game(zombies, g);
      for (long i = 1; i <= steps; ++i) {
        game.Step();
        if (i % 500 == 0) game.Refill();
      }
      std::printf("game %d: %ld steps with %d zombies alive besides the pen's main zombie (%d live zombies), end state %016llx\n",
                  g, steps, game.ZombiesAlive(), game.LiveZombies(), static_cast<unsigned long long>(game.Digest()));
    }
    return 0;
  }
  return bench::RunBenchmarks("game_bench", argc, argv);
}
