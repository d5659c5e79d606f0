#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "flow/DataCatcherController.h"
#include "platform/nav/NavMeshAgent.h"
#include "bot/Bot.h"
#include "player/Player.h"
#include "scenes/SceneList.h"
#include "scenes/runner_arena/RunnerArena.h"
#include "weapons/Shooter.h"
#include "zombies/Enemy.h"
#include "zombies/Spawneador.h"
#include "zombies/destraoyer.h"

using namespace platform;

namespace {

struct Track {
  Vector3 from;
  float since = 0.0f;
};

// The bot plays ten minutes of a scene on one difficulty, the way the runner does.
class BotRounds : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {};

}  // namespace

// Ten minutes of bot play (a new game after each death) reach round 2 or later with kills; every
// living zombie keeps walking toward the player or attacks him (none stands stuck or wanders off
// for 6 s); the scene's objects stay within the zombies alive plus a bounded number of decals and
// effects.
TEST_P(BotRounds, TenMinutesReachRoundTwoWithNoStuckZombieAndBoundedObjects) {
  EngineConfig config;
  config.seed = 21;
  Engine engine(config);
  engine.log.echoLevel = LogLevel::Error;
  scenes::RegisterAll(engine);
  scenes::RegisterRunnerArena(engine);
  const std::string scene = std::get<0>(GetParam()), difficulty = std::get<1>(GetParam());
  engine.CreateGameObject("adios")->AddComponent<DataCatcherController>()->levelString = difficulty;
  ASSERT_TRUE(engine.LoadScene(scene));
  const std::size_t baseline = engine.LiveObjectCount();
  Bot bot(engine, 21);

  Spawneador* spawner = engine.Find("Spawner")->GetComponent<Spawneador>();
  Player* player = engine.FindObjectOfType<Player>();
  ASSERT_EQ(spawner->levelMode, difficulty == "Easy"     ? Spawneador::Easy
                                : difficulty == "Medium" ? Spawneador::Medium
                                                         : Spawneador::Hard);
  // Decals are the only lasting leftovers: at most one per shot, each removing itself after its
  // time; the short bursts (impacts, blood, spawn dust, grenade blasts of four objects while they
  // fade) and dropped power-ups (a model and its glow, half a minute) get a margin.
  float fastest = 1e9f, decalLife = 0.0f;
  for (Shooter* g : engine.FindObjectsOfType<Shooter>(true)) {
    fastest = std::min(fastest, g->fireRate);
    if (g->hole) decalLife = std::max(decalLife, g->hole->GetComponent<destraoyer>()->time);
  }
  ASSERT_GT(decalLife, 0.0f);
  // Holes of the fastest gun firing without pause, and room for the short-lived effects (impacts,
  // blood, spawn dust, blasts) of a bot that keeps a crowd under fire.
  const std::size_t decalBound = static_cast<std::size_t>(std::ceil(decalLife / fastest)) + 150;

  std::map<const Enemy*, Track> tracks;
  int best = 0, kills = 0, games = 1;
  float deadFor = 0.0f;
  std::size_t perZombie = 0;
  std::size_t worstExtra = 0;
  const double dt = 1.0 / 60.0;
  const int frames = 600 * 60;
  for (int f = 1; f <= frames; ++f) {
    bot.Act();
    engine.Frame(dt);
    if (f % 30 != 0) continue;

    // Objects: everything above the built scene is zombies (each a fixed tree) or short-lived.
    std::vector<Enemy*> zombies;
    for (Enemy* e : engine.FindObjectsOfType<Enemy>())
      if (!e->principal) zombies.push_back(e);
    if (!zombies.empty() && perZombie == 0)
      perZombie = zombies.front()->gameObject->GetComponentsInChildren<Transform>(true).size();
    const std::size_t live = engine.LiveObjectCount();
    const std::size_t extra =
        live > baseline + zombies.size() * perZombie ? live - baseline - zombies.size() * perZombie : 0;
    worstExtra = std::max(worstExtra, extra);

    best = std::max(best, spawner->ronda);
    if (player->murio) {
      // As the runner's --restart-on-death does, a new game on the same map once he is down.
      tracks.clear();
      if ((deadFor += 0.5f) < 5.0f) continue;
      kills += player->kills;
      ASSERT_TRUE(engine.LoadScene(scene));
      bot.Reset();
      spawner = engine.Find("Spawner")->GetComponent<Spawneador>();
      player = engine.FindObjectOfType<Player>();
      deadFor = 0.0f;
      ++games;
      continue;
    }
    std::map<const Enemy*, Track> next;
    for (Enemy* e : zombies) {
      if (e->d) continue;
      const Vector3 here = e->transform->Position();
      auto it = tracks.find(e);
      Track t = it == tracks.end() ? Track{here, 0.0f} : it->second;
      const Vector3 target = player->gameObject->transform.Position();
      const float toPlayer = Vector3::Distance(here, target);
      // Chasing: it walked and it is headed for the player (its destination is where he stands, give
      // or take his steps since the last re-path). Or it is at him, attacking.
      const bool headedForPlayer = e->IA && Vector3::Distance(e->IA->Destination(), target) < 2.0f;
      if ((Vector3::Distance(here, t.from) > 0.5f && headedForPlayer) || toPlayer < e->distanciaAtaque + 0.5f) {
        t = {here, 0.0f};
      } else {
        t.since += 0.5f;
      }
      ASSERT_LT(t.since, 6.0f) << e->gameObject->name << " stuck at (" << here.x << ", " << here.y << ", " << here.z
                               << "), " << toPlayer << " m from the player, path "
                               << (e->IA ? static_cast<int>(e->IA->PathStatus()) : -1) << ", t = " << f * dt << " s";
      next[e] = t;
    }
    tracks = std::move(next);
  }
  kills += player->kills;
  EXPECT_GE(best, 2) << games << " games";
  EXPECT_GT(kills, 0);
  EXPECT_LE(worstExtra, decalBound) << "decals and effects beyond the zombies";
}

INSTANTIATE_TEST_SUITE_P(Scenes, BotRounds,
                         ::testing::Combine(::testing::Values(scenes::kRunnerArena, "UFPS_SkyCity", "Map_v2"),
                                            ::testing::Values("Easy", "Medium", "Hard")),
                         [](const auto& p) { return std::string(std::get<0>(p.param)) + "_" + std::get<1>(p.param); });
