#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "flow/DataCatcherController.h"
#include "bot/Bot.h"
#include "player/Player.h"
#include "scenes/SceneList.h"
#include "zombies/Spawneador.h"

using namespace platform;

namespace {

// Seeds and length of the sweep: every seed's game as the runner plays it with --bot --quest. The
// sanitizer build, about ten times slower, plays a shorter sweep.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSeeds = 2;
constexpr double kGameSeconds = 300.0;
#else
constexpr int kSeeds = 6;
constexpr double kGameSeconds = 600.0;
#endif
// A round that goes this long without a kill has stopped: zombies come every few seconds and the
// bot fights every one that finds it.
constexpr double kLongestQuiet = 180.0;

class RoundStallSweep : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {};

}  // namespace

// Seeded bot games doing the quest between the fights (a fresh game after each death, as the
// runner's --restart-on-death plays them): no round waits three minutes without a kill.
TEST_P(RoundStallSweep, NoRoundGoesThreeMinutesWithoutAKill) {
  const std::string scene = std::get<0>(GetParam()), difficulty = std::get<1>(GetParam());
  for (int seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    EngineConfig config;
    config.seed = static_cast<std::uint64_t>(seed);
    Engine engine(config);
    engine.log.echoLevel = LogLevel::Error;
    scenes::RegisterAll(engine);
    engine.CreateGameObject("adios")->AddComponent<DataCatcherController>()->levelString = difficulty;
    ASSERT_TRUE(engine.LoadScene(scene));
    Bot bot(engine, static_cast<std::uint64_t>(seed));
    bot.quest = true;
    Spawneador* spawner = nullptr;
    Player* player = nullptr;
    int round = -1, kills = -1;
    double quiet = 0.0, deadFor = 0.0;
    const double dt = 1.0 / 60.0;
    for (double t = 0.0; t < kGameSeconds; t += dt) {
      bot.Act();
      engine.Frame(dt);
      if (!player) {
        player = engine.FindObjectOfType<Player>(true);
        spawner = engine.Find("Spawner")->GetComponent<Spawneador>();
        round = kills = -1;
      }
      if (player->murio) {
        // A dead player's round waits on nobody: a new game once he has lain a few seconds.
        if ((deadFor += dt) < 3.0) continue;
        ASSERT_TRUE(engine.LoadScene(scene));
        bot.Reset();
        player = nullptr;
        deadFor = 0.0;
        continue;
      }
      if (spawner->ronda != round || player->kills != kills) {
        round = spawner->ronda;
        kills = player->kills;
        quiet = 0.0;
        continue;
      }
      quiet += dt;
      ASSERT_LT(quiet, kLongestQuiet) << scene << " " << difficulty << ": round " << round << " stopped at " << kills
                                      << " kills, " << spawner->z << " of " << spawner->zpr << " zombies came, "
                                      << spawner->zr << " left, at " << t << " s";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, RoundStallSweep,
                         ::testing::Combine(::testing::Values("UFPS_SkyCity", "Map_v2"),
                                            ::testing::Values("Easy", "Medium", "Hard")),
                         [](const auto& p) { return std::string(std::get<0>(p.param)) + "_" + std::get<1>(p.param); });
