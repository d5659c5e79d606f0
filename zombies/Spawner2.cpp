#include "zombies/Spawner2.h"

#include "shop/puerta.h"

using namespace platform;

void Spawner2::Start() { count = false; }

void Spawner2::FixedUpdate() {
  if (!count) return;
  time += engine->time.fixedDeltaTime;
  // Whole steps add up to the interval; a hair of float error must not cost a step.
  if (time >= static_cast<float>(RandomTemp) - 1e-3f) Spawn();
}

void Spawner2::Spawn() {
  auto bought = [this](std::size_t i) { return i < puerta.size() && puerta[i] && puerta[i]->isBought; };
  GameObject* at = nullptr;
  if (bought(0) || bought(1)) {
    if (!spawnPoint.empty())
      at = spawnPoint[static_cast<std::size_t>(engine->random.Range(0, static_cast<int>(spawnPoint.size())))].get();
  } else if (spawnPoint.size() > 1) {
    at = spawnPoint[1].get();
  }
  if (enemy && at) engine->Instantiate(*enemy, at->transform.Position(), at->transform.Rotation());
  count = true;
  time = 0.0f;
  RandomTemp = engine->random.Range(240, 900);
}

const OperationTable* Spawner2::Operations() const {
  static const OperationTable table = OperationTable::Of<Spawner2>({{"Spawn", &Spawner2::Spawn}});
  return &table;
}
