#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "scenes/zombies/ZombieTemplates.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "zombies/Enemy.h"
#include "zombies/InstaKill.h"
#include "zombies/MaxAmmo.h"
#include "zombies/NuclearBomb.h"
#include "zombies/PowerUpImageScript.h"
#include "zombies/Spawneador.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

// The player's rig with a round spawner that only keeps counts, the game's three pick-up templates
// and zombies that stand still far off.
struct PowerUpWorld {
  std::array<GameObject*, 3> templates{};
  Spawneador* spawner = nullptr;
  PlayerScene s{[this](Engine& e, scenes::PlayerRig&) {
    GameObject* so = e.CreateGameObject("Spawner");
    spawner = so->AddComponent<Spawneador>();
    spawner->SetEnabled(false);
    spawner->ronda = 1;
    spawner->zr = spawner->zrc = 10;
    spawner->zrt = e.CreateGameObject("ZombiesLeft")->AddComponent<Text>();
    templates = scenes::MakePowerUpTemplates(e);
  }};

  Enemy* Zombie(float scale, float vida, bool principal = false, float vidaPrivada = 150.0f) {
    static int n = 0;
    s.engine.log.echoLevel = LogLevel::Error;
    GameObject* root = s.engine.CreateGameObject(principal ? "Zombie_Fixed" : "Zombie");
    root->SetTag("TargetFollow");
    root->transform.SetPosition({static_cast<float>(++n % 20) - 10.0f, 0, 40});
    root->transform.SetLocalScale({scale, scale, scale});
    auto* e = root->AddComponent<Enemy>();
    e->principal = principal;
    e->vida = vida;
    e->vidaPrivada = vidaPrivada;
    e->s = spawner;
    e->timeToDestroy = 100.0f;
    return e;
  }
  /// Drops pick-up slot i where the player stands (taken on the next step) or far off.
  GameObject* Drop(int slot, bool onPlayer) {
    const Vector3 at = onPlayer ? s.rig.body->transform.Position() + Vector3{0, 1, 0} : Vector3{0, 1, -20};
    return s.engine.Instantiate(*templates[static_cast<std::size_t>(slot)], at, Quaternion::identity());
  }
  /// Walks the player onto a pick-up lying somewhere.
  void WalkOnto(GameObject* pickUp) { s.rig.body->transform.SetPosition(pickUp->transform.Position() - Vector3{0, 1, 0}); }
  Animation* Icon() { return s.engine.Find("SkullImage")->GetComponent<Animation>(); }
};

bool Shown(GameObject* pickUp) { return pickUp->transform.Find("Model")->gameObject->ActiveSelf(); }

}  // namespace

// Two insta-kills 10 s apart: the first's end changes nothing, the zombies get their stored health
// 28 s after the second (a stored health raised meanwhile included); the icon restarts at the second.
TEST(InstaKill, TwoTakenTenSecondsApartEndTwentyEightSecondsAfterTheSecond) {
  PowerUpWorld w;
  Enemy* small = w.Zombie(1.0f, 150.0f);
  Enemy* big = w.Zombie(1.8f, 400.0f, false, 400.0f);
  GameObject* first = w.Drop(0, true);
  GameObject* second = w.Drop(0, false);
  w.s.Steps(1);
  auto* k1 = first->GetComponent<InstaKill>();
  ASSERT_TRUE(k1->activated);
  EXPECT_TRUE(w.spawner->instaKillEnabled);
  EXPECT_EQ(small->vida, 1.0f);
  EXPECT_EQ(big->vida, 400.0f) << "a big zombie is spared";
  EXPECT_FALSE(Shown(first));
  EXPECT_FALSE(first->GetComponent<MeshRenderer>()->IsEnabled());
  EXPECT_FALSE(first->GetComponent<Collider>()->IsEnabled());
  EXPECT_TRUE(first->GetComponent<AudioSource>()->IsPlaying()) << "the pick-up sound";
  EXPECT_TRUE(w.Icon()->IsPlaying("InstaKillImage"));
  EXPECT_TRUE(Shown(second));

  w.s.Steps(10 * 50 - 1);
  w.WalkOnto(second);
  w.s.Steps(1);
  auto* k2 = second->GetComponent<InstaKill>();
  ASSERT_TRUE(k2->activated);
  EXPECT_TRUE(k2->otherInstaIsEnabled);
  EXPECT_LT(w.Icon()->State("InstaKillImage")->time, 0.05f) << "the icon's clip started over";

  small->vidaPrivada = 250.0f;  // a round went by
  Ref<GameObject> firstRef = first;
  // The frame it is taken in counts its first 0.02 s: the end comes 1399 steps later.
  w.s.Steps(18 * 50 - 1);
  EXPECT_FALSE(firstRef) << "the first pick-up is gone after its 28 s";
  EXPECT_EQ(small->vida, 1.0f) << "but the second one still runs";
  EXPECT_TRUE(w.spawner->instaKillEnabled);
  w.s.Steps(10 * 50 - 1);
  EXPECT_EQ(small->vida, 1.0f) << "one step before the end";
  w.s.Steps(1);
  EXPECT_EQ(small->vida, 250.0f) << "back to the stored health, not the health it had";
  EXPECT_EQ(big->vida, 400.0f);
  EXPECT_FALSE(w.spawner->instaKillEnabled);
}

// Only zombies below scale 1.5 drop to 1 health, and only living ones.
TEST(InstaKill, SmallLivingZombiesDropToOneHealth) {
  struct Case {
    float scale, vida, after;
  };
  const Case cases[] = {{1.0f, 150.0f, 1.0f}, {1.49f, 80.0f, 1.0f},  {1.5f, 300.0f, 300.0f},
                        {1.8f, 500.0f, 500.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, -20.0f, -20.0f}};
  PowerUpWorld w;
  std::vector<Enemy*> zombies;
  for (const Case& c : cases) zombies.push_back(w.Zombie(c.scale, c.vida));
  Enemy* main = w.Zombie(1.0f, 150.0f, true);
  w.s.Steps(1);  // the others load their health from the main zombie as they start
  for (std::size_t i = 0; i < std::size(cases); ++i) zombies[i]->vida = cases[i].vida;
  w.Drop(0, true);
  w.s.Steps(1);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(zombies[i]->vida, cases[i].after) << "scale " << cases[i].scale << ", health " << cases[i].vida;
  EXPECT_EQ(main->vida, 1.0f) << "the main zombie too, so every zombie spawned meanwhile starts at 1";
}

// Nobody takes it: gone on the step of its 30th second. Taken at 29 s it still lasts 28 s; the ammo
// box and the bomb are removed 30 s after the drop even when taken at once.
TEST(PowerUps, UntakenGoneAtThirtySecondsAndTheTakenOnesKeepTheirTimes) {
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    PowerUpWorld w;
    Ref<GameObject> lying = w.Drop(slot, false);
    Ref<GameObject> taken = w.Drop(slot, true);
    w.s.Steps(30 * 50 - 1);
    EXPECT_TRUE(lying);
    if (slot != 0) {
      EXPECT_TRUE(taken);
    }
    w.s.Steps(1);
    EXPECT_FALSE(lying);
    if (slot != 0) {
      EXPECT_FALSE(taken);
    }
  }
  PowerUpWorld w;
  Enemy* z = w.Zombie(1.0f, 150.0f);
  Ref<GameObject> late = w.Drop(0, false);
  w.s.Steps(29 * 50);
  w.WalkOnto(late.get());
  w.s.Steps(1);
  ASSERT_TRUE(late && late->GetComponent<InstaKill>()->activated);
  w.s.Steps(28 * 50 - 2);
  EXPECT_EQ(z->vida, 1.0f);
  EXPECT_TRUE(late);
  w.s.Steps(1);
  EXPECT_EQ(z->vida, 150.0f);
}

// The bomb kills every zombie but the main one, counts them down like other deaths and pays 400
// spendable points only.
TEST(NuclearBomb, KillsAllButTheMainZombieForFourHundredPoints) {
  PowerUpWorld w;
  Enemy* main = w.Zombie(1.0f, 150.0f, true);
  std::vector<Enemy*> others = {w.Zombie(1.0f, 150.0f), w.Zombie(1.2f, 60.0f), w.Zombie(1.8f, 900.0f)};
  Player* p = w.s.rig.player;
  const int points = p->points, total = p->totalPoints, kills = p->kills;
  GameObject* bomb = w.Drop(2, true);
  w.s.Steps(1);
  for (Enemy* e : others) {
    EXPECT_TRUE(e->d);
    EXPECT_EQ(e->vida, 0.0f);
  }
  EXPECT_FALSE(main->d);
  EXPECT_EQ(main->vida, 150.0f);
  EXPECT_EQ(p->points, points + 400);
  EXPECT_EQ(w.s.rig.hud.points->text, std::to_string(points + 400));
  EXPECT_EQ(p->totalPoints, total);
  EXPECT_EQ(p->kills, kills);
  EXPECT_EQ(w.spawner->zr, 8) << "the two small ones count down; a big zombie never does";
  EXPECT_EQ(bomb->GetComponent<NuclearBomb>()->index, 3);
  EXPECT_FALSE(Shown(bomb));
  EXPECT_FALSE(bomb->GetComponent<Collider>()->IsEnabled());
  w.s.Steps(5);
  EXPECT_EQ(p->points, points + 400) << "taken once";
}

// Max ammo fills both guns; the HUD shows the counts of the gun in hand, and no gun in hand leaves it.
TEST(MaxAmmo, FillsBothGunsAndTheHeldGunsTexts) {
  for (bool inHand : {true, false}) {
    SCOPED_TRACE(inHand);
    PowerUpWorld w;
    Shooter* pistol = w.s.rig.pistol;
    Shooter* rifle = w.s.rig.rifle;
    pistol->CargadorOculto = 2;
    pistol->ReservaOculto = 5;
    rifle->CargadorOculto = 0;
    rifle->ReservaOculto = 0;
    w.s.rig.hud.magazine->text = "2";
    w.s.rig.hud.reserve->text = "5";
    if (!inHand) w.s.rig.weapons->a1s = w.s.rig.weapons->a2s = false;
    GameObject* box = w.Drop(1, true);
    w.s.Steps(1);
    EXPECT_EQ(pistol->CargadorOculto, pistol->balas);
    EXPECT_EQ(pistol->ReservaOculto, pistol->reserva);
    EXPECT_EQ(rifle->CargadorOculto, rifle->balas);
    EXPECT_EQ(rifle->ReservaOculto, rifle->reserva);
    EXPECT_EQ(w.s.rig.hud.magazine->text, inHand ? std::to_string(pistol->balas) : "2");
    EXPECT_EQ(w.s.rig.hud.reserve->text, inHand ? std::to_string(pistol->reserva) : "5");
    EXPECT_FALSE(Shown(box));
  }
}

// The pause menu freezes the icon's clip and lets it go on from the same time; asked at the wrong
// moment, each logs its error and changes nothing.
TEST(PowerUpImageScript, PausesAndResumesTheIconsClip) {
  PowerUpWorld w;
  auto* icon = w.s.engine.Find("SkullImage")->GetComponent<PowerUpImageScript>();
  w.s.engine.log.StartCapture();
  icon->PauseAnimation();
  EXPECT_TRUE(w.s.engine.log.Contains(LogLevel::Error, "No current animation to pause or animation is not playing."));
  EXPECT_FALSE(icon->isPaused);
  icon->ResumeAnimation();
  EXPECT_TRUE(w.s.engine.log.Contains(LogLevel::Error, "No current animation to resume or animation is not paused."));

  w.Drop(0, true);
  w.s.Steps(50);
  icon->PauseAnimation();
  ASSERT_TRUE(icon->isPaused);
  const float at = icon->currentAnimation->time;
  w.s.Steps(30);
  EXPECT_EQ(icon->currentAnimation->time, at);
  icon->ResumeAnimation();
  w.s.Steps(1);
  EXPECT_NEAR(icon->currentAnimation->time, at + 0.02f, 1e-4f);
  EXPECT_FALSE(icon->isPaused);
}
