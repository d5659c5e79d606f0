#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "scenes/zombies/ZombieArena.h"
#include "weapons/Shooter.h"
#include "zombies/Enemy.h"
#include "zombies/Events.h"

using namespace platform;

namespace {

// Plays the yard on Hard: the player stands in the middle and lets the first zombie hit him, then
// shoots whatever comes near with the rifle's penetrating ray (some shots at the head) and stabs one
// zombie with a knife thrust, round after round.
class ZombieRoundsScenario : public ::testing::Test {
 protected:
  Engine engine;
  scenes::ZombieArena arena;
  int steps = 0;
  bool firstHitTaken = false;
  int shots = 0;
  bool knifeUsed = false;
  Ref<Enemy> knifed;
  bool knifeKilled = false;
  // Weak references: a removed zombie's slot may be reused by a later one.
  std::vector<Ref<Enemy>> counted;
  std::map<int, std::set<std::string>> kindsByRound;

  struct Body {
    Ref<GameObject> root;
    Ref<Rigidbody> limb;
    Ref<Animator> animator;
    int diedAt;
  };
  std::vector<Body> bodies;
  int ragdolled = 0, frozen = 0, removed = 0;

  void SetUp() override {
    engine.log.echoLevel = LogLevel::Warning;
    scenes::RegisterZombieArena(engine, Spawneador::Hard, &arena);
    ASSERT_TRUE(engine.LoadScene("ZombieArena"));
  }

  Player& player() { return *arena.rig.player; }

  std::vector<Enemy*> Alive() {
    std::vector<Enemy*> out;
    for (Enemy* e : engine.FindObjectsOfType<Enemy>())
      if (!e->principal && e->vida > 0.0f) out.push_back(e);
    return out;
  }

  static Vector3 HeadOf(Enemy* e) { return e->head ? e->head->WorldCenter() : e->body->WorldCenter(); }

  void Drive() {
    ++steps;
    Shooter& gun = *arena.rig.rifle;
    const Vector3 eye = gun.CamaraDelArma->transform->Position();
    for (Enemy* e : Alive()) {
      const std::string& n = e->gameObject->name;
      kindsByRound[arena.spawner->ronda].insert(n.substr(0, n.find('(')));
    }
    if (knifed && knifed->d) knifeKilled = true;
    // The knife: one thrust into the body of a zombie standing close, once it has taken a hit.
    if (!knifeUsed && firstHitTaken) {
      for (Enemy* e : Alive()) {
        if (Vector3::Distance(e->transform->Position(), arena.rig.body->transform.Position()) > 2.0f) continue;
        GameObject* k = engine.CreateGameObject("KnifeHit");
        k->tag = "knife";
        k->transform.SetPosition(e->body->WorldCenter());
        auto* blade = k->AddComponent<SphereCollider>();
        blade->isTrigger = true;
        blade->radius = 0.1f;
        k->AddComponent<Rigidbody>()->isKinematic = true;
        engine.Destroy(k, 0.4f);
        knifeUsed = true;
        knifed = e;
        break;
      }
    }
    if (!firstHitTaken) {
      firstHitTaken = player().vida < 100;
    } else if (steps % 10 == 0) {
      // Nearest zombie within 14 m; every third shot goes for the head.
      Enemy* target = nullptr;
      float best = 14.0f;
      for (Enemy* e : Alive()) {
        const float d = Vector3::Distance(e->transform->Position(), eye);
        if (d < best) {
          best = d;
          target = e;
        }
      }
      if (target && target != knifed.get()) {
        const bool head = ++shots % 3 == 0;
        const Vector3 aim = head ? HeadOf(target) : target->body->WorldCenter();
        gun.PenetrarRayos(eye, (aim - eye).normalized());
      }
    }
    // The player may not die in this play: the regeneration here is the test's, not the game's.
    if (firstHitTaken && player().vida < 60) player().vida = 100;
    for (Enemy* e : engine.FindObjectsOfType<Enemy>()) {
      if (!e->d) continue;
      bool seen = false;
      for (const Ref<Enemy>& c : counted) seen = seen || c.get() == e;
      if (seen) continue;
      counted.emplace_back(e);
      Events* ev = e->gameObject->GetComponentInChildren<Events>();
      Rigidbody* limb = ev && !ev->rigidbodies.empty() ? ev->rigidbodies.front().get() : nullptr;
      bodies.push_back({e->gameObject, limb, ev ? ev->animator : Ref<Animator>(), steps});
    }
    for (Body& b : bodies) {
      const int age = steps - b.diedAt;
      if (age == 50 && b.limb && !b.limb->isKinematic && b.animator && !b.animator->IsEnabled()) ++ragdolled;
      if (age == 200 && b.limb && b.limb->isKinematic) ++frozen;
      if (age == 320 && !b.root) ++removed;
    }
  }

  void Play(float seconds) {
    const int n = static_cast<int>(seconds * 50.0f);
    for (int i = 0; i < n; ++i) {
      engine.Frame(0.02);
      Drive();
    }
  }
};

TEST_F(ZombieRoundsScenario, RoundsOfZombiesChaseAttackFallAndPay) {
  Spawneador& s = *arena.spawner;
  engine.Frame(0.02);
  EXPECT_EQ(arena.rig.hud.zombiesLeft->text, "Zombies left: 5");
  EXPECT_EQ(arena.rig.hud.round->text, "1");

  // The first zombie walks up to the player and lands a hit.
  int first = -1;
  for (int i = 0; i < 50 * 40 && first < 0; ++i) {
    engine.Frame(0.02);
    Drive();
    if (player().vida < 100) first = i;
  }
  ASSERT_GE(first, 0) << "no zombie ever reached the player";
  EXPECT_EQ(player().vida, 100 - arena.zombies.low->ataque);

  // Round 1 cleared, then the 8 s pause, then round 2 with three more zombies.
  for (int i = 0; i < 50 * 120 && s.ronda < 2; ++i) {
    engine.Frame(0.02);
    Drive();
  }
  ASSERT_EQ(s.ronda, 2);
  EXPECT_EQ(arena.rig.hud.round->text, "2");
  EXPECT_EQ(arena.rig.hud.zombiesLeft->text, "Zombies left: 8");
  EXPECT_NEAR(arena.zombies.low->vida, 250.0f, 1e-3f);

  for (int i = 0; i < 50 * 150 && s.ronda < 3; ++i) {
    engine.Frame(0.02);
    Drive();
  }
  ASSERT_EQ(s.ronda, 3);
  Play(40.0f);

  // Kinds by round on Hard: low only, then the mix, then no low zombie at all.
  EXPECT_EQ(kindsByRound[1], (std::set<std::string>{"Zombie_Fixed"}));
  EXPECT_EQ(kindsByRound[3].count("Zombie_Fixed"), 0u);
  EXPECT_FALSE(kindsByRound[3].empty());

  // Every kill paid into both totals; the knife killed its zombie with one thrust.
  const int kills = player().kills;
  EXPECT_GE(kills, 5 + 8);
  EXPECT_GT(player().headshots, 0);
  EXPECT_EQ(player().points, player().totalPoints);
  EXPECT_GE(player().points, 60 * kills);
  ASSERT_TRUE(knifeUsed);
  EXPECT_TRUE(knifeKilled) << "a round-one zombie dies from one knife thrust";

  // Bodies fall as ragdolls, freeze, and are removed after their delay.
  ASSERT_GE(bodies.size(), 13u);
  EXPECT_GE(ragdolled, 12);
  EXPECT_GE(frozen, 12);
  EXPECT_GE(removed, 12);
  // The main zombie never left its pen.
  EXPECT_GT(arena.zombies.low->transform->Position().z, 60.0f);
}

}  // namespace
