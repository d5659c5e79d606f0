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

  /// Difficulty; the menu's carrier may overwrite it before start.
  SceneDifficult levelMode = Easy;
  /// Base interval between spawns, seconds.
  float spawnTime = 0.0f;
  /// Low template: the main zombie itself.
  platform::Ref<Enemy> lowEnemy;
  /// Medium template.
  platform::Ref<Enemy> mediumEnemy;
  /// Fast template.
  platform::Ref<Enemy> fastEnemy;
  /// Giant template: only its health is kept here.
  platform::Ref<Enemy> Giant;
  /// Spawn points; usable while active.
  std::vector<platform::Ref<platform::GameObject>> sp;
  /// The gates that own groups of spawn points.
  std::vector<platform::Ref<SpawnActivator>> spawnActivator;
  /// Range of the random part of the interval, seconds.
  float spawnTimeRandom = 0.0f;
  /// Countdown to the next spawn.
  float spawnTimer = 0.0f;
  /// Current round.
  int ronda = 0;
  /// Zombies spawned this round.
  int z = 0;
  /// Zombies left this round (HUD).
  int zr = 0;
  /// This round's quota.
  int zpr = 0;
  /// Pause timer: runs while zr is 0; the next round starts at 8 s.
  float timer = 0.0f;
  /// Effect copied with every spawn.
  platform::Ref<platform::GameObject> SpawnParticle;
  /// The round text.
  platform::Ref<platform::Text> rt;
  /// The spawn point drawn last.
  int na = 0;
  /// Spawning held: quota reached or more than 23 alive.
  bool stop = false;
  /// Played once at start.
  platform::AudioClipPtr start;
  /// Played when a round's last zombie has died.
  platform::AudioClipPtr end;
  /// The spawner's own audio source, found at start.
  platform::Ref<platform::AudioSource> asc;
  /// Set by a spawn; the end sound needs it.
  bool end1 = false;
  /// The spawn point the next spawn uses.
  int number = 0;
  /// The zombies-left text.
  platform::Ref<platform::Text> zrt;
  /// Zombies counted alive this round.
  int zrc = 0;
  /// An insta-kill is in force: the low template's health is not raised.
  bool instaKillEnabled = false;

  /// Schedule, start sound, counters, zombies-left text and template health.
  void Start() override;
  /// Hold check, spawn attempt, round pause and change, countdown, end sound.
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
