#include <gtest/gtest.h>

#include <cmath>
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
#include "player/FirstPersonController2.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "zombies/Enemy.h"
#include "zombies/Events.h"

using namespace platform;

namespace {

// Plays the yard on Hard: the player stands in the middle and lets the first zombie hit him, then
// turns to whatever comes near and holds the rifle's fire button (some zombies taken at the head),
// reloading through the reload button, and stabs one zombie with a knife thrust, round after round.
class ZombieRoundsScenario : public ::testing::Test {
 protected:
  Engine engine;
  scenes::ZombieArena arena;
  int steps = 0;
  bool firstHitTaken = false;
  int startPoints = 0;
  int targets = 0;
  bool triggerHeld = false;
  Ref<Enemy> current;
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
  int ragdolled = 0, fallen = 0, frozen = 0, removed = 0;

  void SetUp() override {
    engine.log.echoLevel = LogLevel::Warning;
    scenes::RegisterZombieArena(engine, Spawneador::Hard, &arena);
    ASSERT_TRUE(engine.LoadScene("ZombieArena"));
    // The rifle in slot 2 goes in hand (the switch takes 0.2 s).
    engine.Frame(0.02);
    arena.rig.weapons->SwitchButton();
    for (int i = 0; i < 15; ++i) engine.Frame(0.02);
    ASSERT_TRUE(arena.rig.weapons->a2s);
    startPoints = player().points;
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
        k->SetTag("knife");
        k->transform.SetPosition(e->body->WorldCenter());
        auto* blade = k->AddComponent<SphereCollider>();
        blade->SetIsTrigger(true);
        blade->SetRadius(0.1f);
        k->AddComponent<Rigidbody>()->isKinematic = true;
        engine.Destroy(k, 0.4f);
        knifeUsed = true;
        knifed = e;
        break;
      }
    }
    if (!firstHitTaken) {
      firstHitTaken = player().vida < 100;
    } else {
      Aim();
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
      // The pelvis starts 0.95 m up; a body that fell lies on the floor.
      if (age == 150 && b.limb && b.limb->transform->Position().y < 0.4f) ++fallen;
      if (age == 320 && !b.root) ++removed;
    }
  }

  // Turns the body and pitches the camera at the nearest zombie within 14 m (every third one at the
  // head) and holds the rifle's fire button while there is one; reloads when the magazine is out.
  void Aim() {
    Shooter& gun = *arena.rig.rifle;
    WeaponController& wc = *arena.rig.weapons;
    const Vector3 eye = gun.CamaraDelArma->transform->Position();
    Enemy* target = nullptr;
    float best = 14.0f;
    for (Enemy* e : Alive()) {
      const float d = Vector3::Distance(e->transform->Position(), eye);
      if (d < best && e != knifed.get()) {
        best = d;
        target = e;
      }
    }
    if (target != current.get()) {
      current = target;
      if (target) ++targets;
    }
    if (gun.ReservaOculto < 60) gun.ReservaOculto = 180;  // the test's ammunition, not the game's
    if (gun.CargadorOculto == 0 && !gun.isReloading) {
      wc.AutoShootOff();
      wc.reload();
      triggerHeld = false;
      return;
    }
    if (!target) {
      if (triggerHeld) wc.AutoShootOff();
      triggerHeld = false;
      return;
    }
    const Vector3 aim = targets % 3 == 0 ? HeadOf(target) : target->body->WorldCenter();
    const Vector3 to = aim - eye;
    const float flat = std::sqrt(to.x * to.x + to.z * to.z);
    arena.rig.body->transform.SetRotation(Quaternion::Euler(0.0f, std::atan2(to.x, to.z) * Mathf::Rad2Deg, 0.0f));
    const float pitch = std::atan2(-to.y, flat) * Mathf::Rad2Deg;
    arena.rig.look->cameraPitch = pitch;
    arena.rig.look->cameraTransform->transform.SetLocalRotation(Quaternion::AngleAxis(pitch, Vector3::right()));
    if (!triggerHeld && !gun.isReloading) {
      wc.AutoShootOn();
      triggerHeld = true;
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
  EXPECT_GE(player().points - startPoints, 60 * kills);
  ASSERT_TRUE(knifeUsed);
  EXPECT_TRUE(knifeKilled) << "a round-one zombie dies from one knife thrust";

  // Bodies fall as ragdolls, freeze, and are removed after their delay.
  ASSERT_GE(bodies.size(), 13u);
  EXPECT_GE(ragdolled, 12);
  EXPECT_GE(fallen, 12);
  EXPECT_GE(frozen, 12);
  EXPECT_GE(removed, 12);
  // The main zombie never left its pen.
  EXPECT_GT(arena.zombies.low->transform->Position().z, 60.0f);
}

}  // namespace
