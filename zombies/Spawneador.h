#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace platform {
class AudioSource;
class Text;
}  // namespace platform

class Enemy;
class SpawnActivator;

/// The round spawner on the object "Spawner": zombies one at a time up to the round's quota, the
/// 8 s pause after the last death, and the next round with more zombies and more health.
class Spawneador : public platform::Behaviour {
 public:
  enum SceneDifficult : std::int32_t { Easy = 0, Medium = 1, Hard = 2 };

  SceneDifficult levelMode = Easy;
  float spawnTime = 0.0f;
  platform::Ref<Enemy> lowEnemy;
  platform::Ref<Enemy> mediumEnemy;
  platform::Ref<Enemy> fastEnemy;
  platform::Ref<Enemy> Giant;
  std::vector<platform::Ref<platform::GameObject>> sp;
  std::vector<platform::Ref<SpawnActivator>> spawnActivator;
  float spawnTimeRandom = 0.0f;
  float spawnTimer = 0.0f;
  int ronda = 0;
  int z = 0;
  int zr = 0;
  int zpr = 0;
  float timer = 0.0f;
  platform::Ref<platform::GameObject> SpawnParticle;
  platform::Ref<platform::Text> rt;
  int na = 0;
  bool stop = false;
  platform::AudioClipPtr start;
  platform::AudioClipPtr end;
  platform::Ref<platform::AudioSource> asc;
  bool end1 = false;
  int number = 0;
  platform::Ref<platform::Text> zrt;
  int zrc = 0;
  bool instaKillEnabled = false;

  void Start() override;
  void FixedUpdate() override;

 private:
  float NewInterval();
  void LevelTimers();
  void InspectLevelMode();
  void generateEasy();
  void generateMedium();
  void generateHard();
  // The shares of kinds that one row of the kind table gives.
  enum class Mix { None, Low, QuarterMedium, ThirdMedium, HalfLow, MostlyFast };
  void Generate(Mix mix);
  Enemy* Draw(Mix mix);
  void RandomSpawn();
  void subirRonda();
  void UpgradeHealth();
  void Desactivar();
  void Reactivar(SpawnActivator& gate);
  void WriteZombiesLeft();
};
