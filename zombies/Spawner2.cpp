/*
 * Nothing spawns until Spawn is first called from outside; that sets count, and FixedUpdate then
 * counts steps and calls Spawn again whenever the interval runs out.
 */
#include "zombies/Spawner2.h"

#include <cmath>

#include "shop/puerta.h"

using namespace platform;

void Spawner2::Start() { count = false; }

void Spawner2::FixedUpdate() {
  if (!count) return;
  const float dt = engine->time.fixedDeltaTime;
  ++steps_;
  time = static_cast<float>(steps_) * dt;
  // At a 0.02 s step, a RandomTemp of 240 ends on step 12000; rounding absorbs the float error in
  // dt.
  if (steps_ >= std::lround(static_cast<double>(RandomTemp) / dt)) Spawn();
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
  // The timer restarts even when no spawn point or template was available.
  count = true;
  time = 0.0f;
  steps_ = 0;
  RandomTemp = engine->random.Range(240, 900);
}

const OperationTable* Spawner2::Operations() const {
  static const OperationTable table = OperationTable::Of<Spawner2>({{"Spawn", &Spawner2::Spawn}});
  return &table;
}
