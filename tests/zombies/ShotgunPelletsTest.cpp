/*
 * Fires a shotgun through the weapon controller of a whole player scene and compares the damage,
 * points and impact marks with eight separate hits. The scene callback builds the gun and the
 * zombie and hands them out through local pointers. The test then pitches the view at the head or
 * the body, switches automatic fire on and steps until the first shot leaves the magazine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/SoundSynth.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "player/FirstPersonController2.h"
#include "player/Player.h"
#include "scenes/common/Guns.h"
#include "scenes/zombies/ZombieTemplates.h"
#include "tests/support/PlayerScene.h"
#include "weapons/AudioConfigAsset.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "zombies/Enemy.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

// One press of a shotgun's fire button, through the gun's own fire path, at a zombie made from
// the game's own template: every pellet is a hit settled on its own.
TEST(ShotgunPellets, EightPelletsEightSettlementsOnTheTemplateZombie) {
  for (bool head : {false, true}) {
    SCOPED_TRACE(head ? "head" : "body");
    Shooter* shotgun = nullptr;
    Enemy* zombie = nullptr;
    PlayerScene s([&](Engine& e, scenes::PlayerRig& rig) {
      scenes::GunDesign d;
      d.name = "Shotgun";
      d.type = Shooter::Shotgun;
      d.balas = 6;
      d.reserva = 30;
      d.pellets = 8;
      d.damage = 10.0f;
      d.dispersionDeCadera = 0.0f;
      auto sounds = std::make_shared<AudioConfigAsset>();
      sounds->fireClips = {SoundSynth::Noise(0.05f, 1).ToClip("shot")};
      d.sounds = sounds;
      // The new gun goes under the same parent as the weapon it replaces, and further down it
      // takes over the arma1 slot, so the controller's fire path reaches this gun.
      shotgun = scenes::MakeGun(e, rig.weapons->arma1->transform->Parent(), d);
      shotgun->weaponController = rig.weapons;
      shotgun->CamaraDelArma = rig.weaponCamera;
      shotgun->enemyImpact = scenes::MakeImpactTemplates(e).enemyImpact;
      rig.weapons->arma1 = shotgun;
      scenes::ZombieAssets assets = scenes::MakeZombieAssets(e);
      zombie = scenes::BuildZombie(e, scenes::LowZombie(), assets, false, {0, 0, 6});
      zombie->principal = true;  // keeps its own values; no target, so it stands still
      zombie->vida = 1000.0f;
      zombie->pl = rig.player;
    });
    Player& player = *s.rig.player;
    const int before = player.points;
    // Pitch the view at the zone.
    const Vector3 eye = shotgun->CamaraDelArma->transform->Position();
    const Vector3 aim = head ? zombie->head->WorldCenter() : zombie->body->WorldCenter();
    const Vector3 to = aim - eye;
    // Positive pitch looks down, hence the negated height: a target 1 m lower and 1 m ahead gives
    // 45 degrees.
    const float pitch = std::atan2(-to.y, std::sqrt(to.x * to.x + to.z * to.z)) * Mathf::Rad2Deg;
    // The controller's own angle is set together with the transform, so that both agree once the
    // scene steps again.
    s.rig.look->cameraPitch = pitch;
    s.rig.look->cameraTransform->transform.SetLocalRotation(Quaternion::AngleAxis(pitch, Vector3::right()));
    s.rig.weapons->AutoShootOn();
    // The magazine starts at 6, and stepping stops as soon as it holds less, so the totals below
    // belong to the first shot. The assertion fails if no shot comes within 50 steps.
    ASSERT_GT(s.StepsUntil([&] { return shotgun->CargadorOculto < 6; }, 50), 0);
    EXPECT_NEAR(1000.0f - zombie->vida, 8 * 10.0f * (head ? 1.7f : 1.0f), 1e-3f);
    EXPECT_EQ(player.points - before, 8 * 10);
    EXPECT_EQ(shotgun->en.get(), zombie);
    int impacts = 0;
    for (GameObject* go : s.engine.AllObjects())
      if (go->name == "EnemyImpact(Clone)") ++impacts;
    EXPECT_EQ(impacts, 8);
  }
}

}  // namespace
