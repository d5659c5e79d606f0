/*
 * Runs the zombie rounds from the physics step. Each step decides whether spawning is held, lets
 * difficulty and round pick a mix of kinds, and copies one template once spawnTimer has run out. z
 * counts the round's spawns up to the quota zpr, while zr is only filled here and has to be
 * brought down to 0 from outside; an eight-second pause then leads to subirRonda. That raises the
 * quota and the templates' health and applies the interval schedule, so the next copies come from
 * stronger templates.
 */
#include "zombies/Spawneador.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "zombies/Enemy.h"
#include "zombies/SpawnActivator.h"

using namespace platform;

namespace {

// The hold begins when zrc exceeds this, so at 24.
constexpr int kMaxAlive = 23;
constexpr float kRoundPause = 8.0f;
constexpr float kEndSoundFrom = 0.2f;
constexpr float kEndSoundUntil = 0.28f;
constexpr float kEasyExtra = 2.0f;

// One row of the interval schedule; NAN leaves a value as it is.
struct TimerRow {
  int round;
  float base[3];
  float random[3];
};
constexpr float _ = std::numeric_limits<float>::quiet_NaN();
// Columns run Easy, Medium, Hard. A row applies only when its round begins, and unlisted rounds
// keep the values in force: round 5 on Medium still uses the 1.0 and 4.0 of round 4.
constexpr TimerRow kTimers[] = {
    {1, {_, _, _}, {7.0f, 5.0f, _}},
    {2, {_, _, _}, {_, 4.0f, _}},
    {3, {4.0f, _, _}, {6.7f, 5.0f, 3.0f}},
    {4, {_, 1.0f, 0.8f}, {_, 4.0f, 2.0f}},
    {6, {3.0f, _, _}, {_, _, _}},
    {7, {2.6f, 1.0f, 1.0f}, {5.0f, 3.0f, 1.3f}},
    {10, {2.0f, _, _}, {4.0f, _, _}},
    {14, {_, 0.85f, 0.5f}, {_, 1.9f, 0.8f}},
    {15, {1.7f, _, _}, {3.4f, _, _}},
};

}  // namespace

// Base plus a random part, plus two seconds on Easy: in round 3 there, 4.0 + (0 to 6.7) + 2 gives
// 6 to 12.7 seconds.
float Spawneador::NewInterval() {
  const float r = engine->random.Range(0.0f, 100.0f * spawnTimeRandom);
  double interval = static_cast<double>(spawnTime) + static_cast<double>(r) / 100.0;
  if (levelMode == Easy) interval += kEasyExtra;
  return static_cast<float>(interval);
}

void Spawneador::Start() {
  asc = GetComponent<AudioSource>();
  // Has to come before NewInterval below, which draws from the values set here.
  LevelTimers();
  if (asc) {
    asc->clip = start;
    asc->Play();
  }
  zr = zpr;
  z = 0;
  zrc = 0;
  spawnTimer = NewInterval();
  end1 = false;
  WriteZombiesLeft();
  for (Enemy* e : {lowEnemy.get(), mediumEnemy.get(), fastEnemy.get()})
    if (e) e->vida = 150.0f;
  if (Giant) Giant->vida = 9000.0f;
}

void Spawneador::FixedUpdate() {
  const float dt = engine->time.deltaTime;
  stop = zrc > kMaxAlive || z == zpr;
  // Repeated on every held step, because a gate with the player inside keeps switching its points
  // back on.
  if (stop) Desactivar();
  InspectLevelMode();
  if (zr == 0) {
    timer += dt;
    if (TimerReached(timer, kRoundPause)) {
      subirRonda();
      timer = 0.0f;
    }
  }
  if (spawnTimer > 0.0f) {
    spawnTimer -= dt;
    // An interval of whole steps runs out on its step, whatever the float sum's rounding.
    if (spawnTimer > 0.0f && spawnTimer <= kTimerSlack) spawnTimer = 0.0f;
  }
  // The pause runs only while zr is exactly 0, so a count pushed below it is brought back and the
  // pause starts on the next step.
  if (zr < 0) {
    zr = 0;
  } else if (zr == 0 && z == zpr && end1 && TimerReached(timer, kEndSoundFrom) &&
             !TimerReached(timer, kEndSoundUntil) && asc) {
    asc->clip = end;
    asc->Play();
  }
}

void Spawneador::WriteZombiesLeft() {
  if (zrt) zrt->text = "Zombies left: " + std::to_string(zr);
}

void Spawneador::InspectLevelMode() {
  switch (levelMode) {
    case Easy: generateEasy(); break;
    case Medium: generateMedium(); break;
    case Hard: generateHard(); break;
  }
}

// The three tables differ in pace: MostlyFast begins in round 15 here, in round 5 on Medium and in
// round 3 on Hard.
void Spawneador::generateEasy() {
  if (ronda <= 0) return Generate(Mix::None);
  if (ronda <= 3) return Generate(Mix::Low);
  if (ronda <= 8) return Generate(Mix::QuarterMedium);
  if (ronda <= 11) return Generate(Mix::ThirdMedium);
  if (ronda <= 14) return Generate(Mix::HalfLow);
  Generate(Mix::MostlyFast);
}

void Spawneador::generateMedium() {
  if (ronda <= 0) return Generate(Mix::None);
  if (ronda == 1) return Generate(Mix::Low);
  if (ronda == 2) return Generate(Mix::QuarterMedium);
  if (ronda == 3) return Generate(Mix::ThirdMedium);
  if (ronda == 4) return Generate(Mix::HalfLow);
  Generate(Mix::MostlyFast);
}

void Spawneador::generateHard() {
  if (ronda <= 0) return Generate(Mix::None);
  if (ronda == 1) return Generate(Mix::Low);
  if (ronda == 2) return Generate(Mix::HalfLow);
  Generate(Mix::MostlyFast);
}

// Range excludes its upper bound, as RandomSpawn's indexing also relies on. Range(0, 4) thus gives
// four equal cases and Range(1, 4) three; HalfLow splits into half low, a quarter medium and a
// quarter fast. The result is null when the chosen template is gone.
Enemy* Spawneador::Draw(Mix mix) {
  switch (mix) {
    case Mix::None: return nullptr;
    case Mix::Low: return lowEnemy.get();
    case Mix::QuarterMedium: return engine->random.Range(0, 4) == 3 ? mediumEnemy.get() : lowEnemy.get();
    case Mix::ThirdMedium: return engine->random.Range(1, 4) == 3 ? mediumEnemy.get() : lowEnemy.get();
    case Mix::HalfLow: {
      const int d4 = engine->random.Range(0, 4);
      return d4 <= 1 ? lowEnemy.get() : d4 == 2 ? mediumEnemy.get() : fastEnemy.get();
    }
    case Mix::MostlyFast: return engine->random.Range(0, 4) == 3 ? mediumEnemy.get() : fastEnemy.get();
  }
  return nullptr;
}

void Spawneador::Generate(Mix mix) {
  if (!(spawnTimer <= 0.0f) || z >= zpr || stop) return;
  RandomSpawn();
  Enemy* kind = Draw(mix);
  // A kind whose template is gone (the main zombie killed, say) is stood in for by another kind,
  // or the rounds that want it could never fill.
  if (mix != Mix::None && !kind) kind = lowEnemy ? lowEnemy.get() : mediumEnemy ? mediumEnemy.get() : fastEnemy.get();
  GameObject* point = number >= 0 && number < static_cast<int>(sp.size()) ? sp[static_cast<std::size_t>(number)].get()
                                                                           : nullptr;
  // A spawn that places no zombie counts nothing, or the round could never end. A round numbered
  // 0 or below, which copies no zombie by design, still counts its spawns.
  if (!point || (mix != Mix::None && !kind)) {
    // A new interval is drawn even though nothing was placed, so the next attempt waits instead of
    // repeating on every step.
    spawnTimer = NewInterval();
    return;
  }
  const Vector3 at = point->transform.Position();
  const Quaternion facing = point->transform.Rotation();
  if (kind && kind == lowEnemy.get()) {
    // The low template is the main zombie itself: cleared for the copy, so the copy loads its values.
    kind->principal = false;
    engine->Instantiate(*kind->gameObject, at, facing);
    kind->principal = true;
  } else if (kind) {
    engine->Instantiate(*kind->gameObject, at, facing);
  }
  if (SpawnParticle)
    engine->Instantiate(*SpawnParticle, at - Vector3{0.0f, 1.0f, 0.0f}, Quaternion::Euler(-90.0f, 0.0f, 0.0f));
  z += 1;
  zrc += 1;
  timer = 0.0f;
  spawnTimer = NewInterval();
  end1 = true;
}

void Spawneador::RandomSpawn() {
  bool anyActive = false;
  for (const auto& p : sp)
    if (p && p->ActiveInHierarchy()) anyActive = true;
  // Without this return the draw below would never end, or would index an empty list. number keeps
  // its previous value, so Generate goes on with that point.
  if (!anyActive) {
    engine->log.Warning("¡TODOS LOS SPAWN ESTÁN DESACTIVADOS!");
    return;
  }
  const int count = static_cast<int>(sp.size());
  // Redraws until an active point comes up, which gives each active point the same chance.
  do {
    na = engine->random.Range(0, count);
  } while (!(sp[static_cast<std::size_t>(na)] && sp[static_cast<std::size_t>(na)]->ActiveInHierarchy()));
  engine->log.Info("Spawn en el punto " + std::to_string(na));
  number = na;
}

// Only the first open gate gets its points back here; they were switched off while the filled
// quota held spawning. spawnTimer is left alone: the interval drawn at the last spawn has kept
// running through the pause.
void Spawneador::subirRonda() {
  for (auto& gate : spawnActivator) {
    if (gate && gate->transformEnabled) {
      Reactivar(*gate);
      break;
    }
  }
  // Raised before LevelTimers and UpgradeHealth, which both read the new round number.
  ronda += 1;
  if (rt) rt->text = std::to_string(ronda);
  zpr += 3;
  zr = zpr;
  z = 0;
  zrc = 0;
  WriteZombiesLeft();
  LevelTimers();
  UpgradeHealth();
}

void Spawneador::LevelTimers() {
  const int mode = static_cast<int>(levelMode);
  if (mode < 0 || mode > 2) return;
  for (const TimerRow& row : kTimers) {
    if (row.round != ronda) continue;
    if (!std::isnan(row.base[mode])) spawnTime = row.base[mode];
    if (!std::isnan(row.random[mode])) spawnTimeRandom = row.random[mode];
  }
}

// Medium and fast copy vidaPrivada before the low template's own raise, so theirs trails by one
// round, while vida is copied after it. Up to round 8 each call adds 100, taking the starting 150
// to 250, then 350. An insta-kill holds back vida but not vidaPrivada. Without a low template
// nothing rises, the giant's health included.
void Spawneador::UpgradeHealth() {
  if (!lowEnemy) return;
  Enemy& L = *lowEnemy;
  if (ronda <= 8) {
    if (!instaKillEnabled) L.vida += 100.0f;
    if (fastEnemy) fastEnemy->vidaPrivada = L.vidaPrivada;
    if (mediumEnemy) {
      mediumEnemy->vida = L.vida;
      mediumEnemy->vidaPrivada = L.vidaPrivada;
    }
    L.vidaPrivada += 100.0f;
    if (fastEnemy) fastEnemy->vida = L.vida;
    if (Giant) Giant->vida += 500.0f;
  } else {
    // In round 9 this is 90, so vida gains 0.155 * 90 + 100 = 113.95 and vidaPrivada gains 0.14 *
    // 90 + 100 = 112.6.
    const float a = 10.0f * static_cast<float>(ronda);
    if (!instaKillEnabled) L.vida += 0.155f * a + 100.0f;
    if (fastEnemy) {
      fastEnemy->vidaPrivada = L.vidaPrivada;
      fastEnemy->vida = L.vida;
    }
    if (mediumEnemy) {
      mediumEnemy->vida = L.vida;
      mediumEnemy->vidaPrivada = L.vidaPrivada;
    }
    L.vidaPrivada += 0.14f * a + 100.0f;
    if (Giant) Giant->vida += ronda >= 41 ? 800.0f : 500.0f;
  }
}

void Spawneador::Desactivar() {
  for (auto& p : sp)
    if (p) p->SetActive(false);
}

// Works on the gate's own list, so points belonging to other gates stay off.
void Spawneador::Reactivar(SpawnActivator& gate) {
  for (auto& p : gate.spawnPoint)
    if (p) p->SetActive(true);
}
