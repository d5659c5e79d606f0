#pragma once
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "weapons/Shooter.h"
#include "zombies/Enemy.h"
#include "zombies/GetDamage.h"
#include "zombies/Spawneador.h"

namespace zombies_test {

/// A small world: a player with a held gun, a round spawner and hand-made zombies (root with
/// Enemy, a switched-off agent and an audio source; a body box and a head sphere tagged "Enemy", each with GetDamage).
class ZombieWorld : public ::testing::Test {
 protected:
  platform::Engine engine;
  platform::GameObject* playerObject = nullptr;
  Player* player = nullptr;
  Shooter* gun = nullptr;
  Spawneador* spawner = nullptr;
  platform::Text* zombiesLeft = nullptr;

  void SetUp() override {
    engine.log.echoLevel = platform::LogLevel::Error;
    playerObject = engine.CreateGameObject("Player");
    playerObject->SetTag("Player");
    player = playerObject->AddComponent<Player>();
    platform::GameObject* gunObject = engine.CreateGameObject("Gun", &playerObject->transform);
    gun = gunObject->AddComponent<Shooter>();
    gun->damage = 100.0f;
    platform::GameObject* spawnerObject = engine.CreateGameObject("Spawner");
    spawner = spawnerObject->AddComponent<Spawneador>();
    // The spawner here only carries the counters that dying zombies lower.
    spawner->SetEnabled(false);
    spawner->ronda = 1;
    spawner->zr = spawner->zrc = 5;
    zombiesLeft = engine.CreateGameObject("ZombiesLeft")->AddComponent<platform::Text>();
    spawner->zrt = zombiesLeft;
  }

  struct Zombie {
    Enemy* enemy;
    platform::GameObject* bodyZone;
    platform::GameObject* headZone;
  };

  /// A zombie facing +z at a position; its body box spans 0.4..1.4 m and its head sphere 1.7..2.1 m.
  Zombie MakeZombie(platform::Vector3 at, float scale = 1.0f, float vida = 100.0f) {
    platform::GameObject* root = engine.CreateGameObject("Zombie");
    root->SetTag("TargetFollow");
    root->transform.SetPosition(at);
    root->transform.SetLocalScale({scale, scale, scale});
    root->AddComponent<platform::AudioSource>();
    auto* agent = root->AddComponent<platform::NavMeshAgent>();
    // Zombies stay where a test puts them: the agent only records the destinations asked for.
    agent->SetEnabled(false);
    auto* e = root->AddComponent<Enemy>();
    e->principal = true;
    e->IA = agent;
    e->vida = vida;
    e->vidaPrivada = vida;
    e->objetivo = playerObject;
    e->player = playerObject;
    e->pl = player;
    e->timeToDestroy = 5.0f;
    e->s = spawner;
    platform::GameObject* body = engine.CreateGameObject("Body", &root->transform);
    body->SetTag("Enemy");
    body->transform.SetLocalPosition({0.0f, 0.9f, 0.0f});
    auto* box = body->AddComponent<platform::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({0.5f, 1.0f, 0.3f});
    auto* bodyDamage = body->AddComponent<GetDamage>();
    bodyDamage->en = e;
    platform::GameObject* head = engine.CreateGameObject("Head", &root->transform);
    head->SetTag("Enemy");
    head->transform.SetLocalPosition({0.0f, 1.9f, 0.0f});
    auto* sphere = head->AddComponent<platform::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(0.2f);
    head->AddComponent<GetDamage>()->en = e;
    e->bodyGet = bodyDamage;
    e->body = box;
    e->head = sphere;
    return {e, body, head};
  }

  /// Runs one frame of exactly one physics step.
  void Step() { engine.Frame(engine.time.fixedDeltaTime); }
  void RunFor(float seconds) {
    const int steps = static_cast<int>(seconds / engine.time.fixedDeltaTime + 0.5f);
    for (int i = 0; i < steps; ++i) Step();
  }
};

}  // namespace zombies_test
