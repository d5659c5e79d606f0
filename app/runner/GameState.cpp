/*
 * Reads the live scene in three ways: figures for a report, a short text for the side quest's
 * stage, and a 64-bit digest for comparing two runs. Each call searches the engine's objects
 * afresh and keeps nothing for the next one. Missing objects are no error: their figures keep the
 * defaults, and the digest leaves them out. The digest depends on the order in which values are
 * added as well as on the values, so moving, adding or dropping an Add changes every hash.
 */
#include "app/runner/GameState.h"

#include <cstdio>
#include <cstring>

#include "player/Player.h"
#include "shop/PurchaseCount.h"
#include "quest/PutTheSphere.h"
#include "weapons/GrenadeScript.h"
#include "weapons/Shooter.h"
#include "zombies/Enemy.h"
#include "zombies/Spawneador.h"

using namespace platform;

namespace runner {

namespace {

/// FNV-1a over the bytes of plain values.
class Digest {
 public:
  void Add(std::uint64_t v) {
    // Takes the low byte first by shifting, so the result does not depend on the machine's byte
    // order.
    for (int i = 0; i < 8; ++i) {
      h_ ^= (v >> (8 * i)) & 0xffu;
      // The product is meant to wrap at 64 bits, which unsigned arithmetic guarantees.
      h_ *= 0x100000001b3ull;
    }
  }
  // Widening through the signed type gives -1 the same eight bytes whether it arrives as an int or
  // as a long.
  void Add(int v) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
  void Add(bool v) { Add(static_cast<std::uint64_t>(v ? 1 : 0)); }
  void Add(long v) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
  void Add(double v) {
    std::uint64_t bits;
    // Copying the bits makes the smallest rounding difference count; even 0.0 and -0.0, which
    // compare equal, hash differently.
    std::memcpy(&bits, &v, sizeof bits);
    Add(bits);
  }
  void Add(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Add(static_cast<std::uint64_t>(bits));
  }
  void Add(Vector3 v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  std::uint64_t Value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

const char* DifficultyName(Spawneador::SceneDifficult d) {
  switch (d) {
    case Spawneador::Easy:
      return "Easy";
    case Spawneador::Medium:
      return "Medium";
    case Spawneador::Hard:
      return "Hard";
  }
  return "?";
}

// The round spawner the game itself uses: the object named "Spawner".
Spawneador* FindSpawner(const Engine& engine) {
  GameObject* go = engine.Find("Spawner");
  return go ? go->GetComponent<Spawneador>() : nullptr;
}

}  // namespace

GameSnapshot Snapshot(const Engine& engine) {
  GameSnapshot s;
  // The dead player's object is hidden, so inactive objects count too.
  if (Player* p = engine.FindObjectOfType<Player>(true)) {
    s.hasPlayer = true;
    s.playerDead = p->murio;
    s.kills = p->kills;
    s.headshots = p->headshots;
    s.knifeKills = p->knifeKills;
    if (p->grenadeScript) s.grenadesThrown = p->grenadeScript->thrown;
    s.points = p->points;
    s.totalPoints = p->totalPoints;
    // The values in the braces follow the order in which Purchases declares its fields; reordering
    // that struct would move counts to the wrong kind without an error.
    if (const PurchaseCount* c = p->gameObject->GetComponent<PurchaseCount>())
      s.purchases = {c->weapon, c->ammo, c->box, c->upgrade, c->perk, c->grenades, c->door};
  }
  if (Spawneador* sp = FindSpawner(engine)) {
    s.round = sp->ronda;
    s.difficulty = DifficultyName(sp->levelMode);
  }
  // The main zombie is the template of the low kind and waits in its pen; it is not in play.
  for (Enemy* e : engine.FindObjectsOfType<Enemy>())
    if (!e->d && !e->principal) ++s.zombiesAlive;
  return s;
}

std::string QuestStage(const Engine& engine) {
  const PutTheSphere* pedestal = engine.FindObjectOfType<PutTheSphere>(true);
  const Player* player = engine.FindObjectOfType<Player>(true);
  if (!pedestal || !player) return "none";
  // The tests run from the last stage to the first and the first hit wins: with 4 rocks found and
  // 2 slots filled the answer is "slots 2/4", not "rocks 4/4".
  if (pedestal->ritual) return "done";
  if (pedestal->PutSphere) return "placed";
  if (pedestal->rocks > 0) return "slots " + std::to_string(pedestal->rocks) + "/4";
  if (player->FindedSphere) return "sphere";
  if (player->findedTotalRocks > 0) return "rocks " + std::to_string(player->findedTotalRocks) + "/4";
  return "none";
}

std::uint64_t StateHash(const Engine& engine) {
  Digest d;
  // The clocks and the frame count: an edited frame delta changes the run even where nothing else shows it.
  d.Add(engine.time.time);
  d.Add(engine.time.unscaledTime);
  d.Add(engine.time.frameCount);
  if (Player* p = engine.FindObjectOfType<Player>(true)) {
    d.Add(p->vida);
    d.Add(p->vidaPrivada);
    d.Add(p->points);
    d.Add(p->totalPoints);
    d.Add(p->kills);
    d.Add(p->headshots);
    d.Add(p->murio);
    d.Add(p->gameObject->transform.Position());
    d.Add(p->gameObject->transform.Rotation().y);
  }
  // The guns enter in the order the engine lists them, so equal runs need equal listing order to
  // get equal hashes. The same holds for the zombies below.
  for (Shooter* g : engine.FindObjectsOfType<Shooter>(true)) {
    d.Add(g->CargadorOculto);
    d.Add(g->ReservaOculto);
  }
  if (Spawneador* sp = FindSpawner(engine)) {
    d.Add(static_cast<int>(sp->levelMode));
    d.Add(sp->ronda);
    d.Add(sp->z);
    d.Add(sp->zr);
    d.Add(sp->zpr);
    d.Add(sp->zrc);
    d.Add(sp->timer);
    d.Add(sp->spawnTimer);
  }
  // Unlike the count in Snapshot, this takes in inactive and dead zombies and the main one.
  for (Enemy* e : engine.FindObjectsOfType<Enemy>(true)) {
    d.Add(e->gameObject->transform.Position());
    d.Add(e->vida);
    d.Add(e->d);
  }
  // Two runs that look alike but have drawn different amounts of random numbers are told apart
  // here.
  Random::State r = engine.random.GetState();
  for (std::uint32_t w : r.s) d.Add(static_cast<std::uint64_t>(w));
  return d.Value();
}

std::string HashText(std::uint64_t hash) {
  // Sixteen digits and the closing zero byte. The format keeps leading zeros, so 0x1f becomes
  // "000000000000001f".
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
  return buf;
}

}  // namespace runner
