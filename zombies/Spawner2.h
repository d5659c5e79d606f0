#pragma once
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

class puerta;

/// The extra spawner: one zombie when told, then one every 240 to 899 s for the rest of the game.
class Spawner2 : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> enemy;
  /// At least two; the second is used while neither of the first two doors is bought.
  std::vector<platform::Ref<platform::GameObject>> spawnPoint;
  bool count = false;
  float time = 0.0f;
  int RandomTemp = 0;
  std::vector<platform::Ref<::puerta>> puerta;

  void Start() override;
  void FixedUpdate() override;

  /// Copies the template once and (re)starts the timer.
  void Spawn();

  const platform::OperationTable* Operations() const override;

 private:
  // Whole physics steps since the last spawn: the interval ends on the step it names.
  long steps_ = 0;
};
