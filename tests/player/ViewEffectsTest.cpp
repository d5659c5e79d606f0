#include <gtest/gtest.h>

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "player/FirstPersonController2.h"
#include "player/Player.h"
#include "player/RunDetect.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

using namespace platform;
using testing_support::PlayerScene;

// Every effect that turns the view or the gun runs together on the assembled player; each must
// still show while the animators on the same chain are playing.
namespace {

// The camera's turn against the body: what the player sees of every view effect together.
float ViewTurn(PlayerScene& s) {
  const Quaternion body = s.rig.body->transform.Rotation();
  return Quaternion::Angle(body, s.rig.camera->transform->Rotation());
}

// The gun's turn in the weapon camera's picture.
Quaternion GunInView(PlayerScene& s) {
  Shooter* gun = s.rig.weapons->Active();
  return Quaternion::Inverse(s.rig.weaponCamera->transform->Rotation()) * gun->transform->Rotation();
}

// Fires one pistol round through the weapon slots and returns once it has left the gun.
void FireOnce(PlayerScene& s) {
  Shooter* gun = s.rig.pistol;
  const int before = gun->CargadorOculto;
  s.rig.weapons->AutoShootOn();
  ASSERT_GT(s.StepsUntil([&] { return gun->CargadorOculto < before; }, 100), 0);
  s.rig.weapons->AutoShootOff();
}

}  // namespace

TEST(ViewEffects, TheRecoilKicksTheViewWhileTheHurtAnimatorPlays) {
  PlayerScene s;
  Animator* hurt = s.rig.player->camAnimator.get();
  ASSERT_NE(hurt, nullptr);
  s.Steps(20);
  ASSERT_TRUE(hurt->IsActiveAndEnabled() && hurt->IsInState("default")) << "the idle state keys the eye every frame";
  ASSERT_LT(ViewTurn(s), 0.01f);

  // At rest: the kick shows on the camera and springs back.
  FireOnce(s);
  float kicked = 0.0f;
  for (int i = 0; i < 10; ++i) {
    s.Steps(1);
    kicked = std::max(kicked, ViewTurn(s));
  }
  EXPECT_GT(kicked, 0.15f) << "the camera follows the gun's kick";
  s.Steps(200);
  EXPECT_LT(ViewTurn(s), 0.02f) << "and returns to rest";

  // Bitten: the jolt and the kick add up rather than one replacing the other.
  const int shots = s.rig.pistol->CargadorOculto;
  s.rig.player->camAnimator->SetTrigger("damage");
  s.Steps(3);
  ASSERT_TRUE(hurt->IsInState("damage"));
  const Quaternion jolt = s.rig.camera->transform->Rotation();
  FireOnce(s);
  s.Steps(2);
  EXPECT_LT(s.rig.pistol->CargadorOculto, shots);
  EXPECT_GT(Quaternion::Angle(jolt, s.rig.camera->transform->Rotation()), 0.15f) << "the kick shows over the jolt";
}

TEST(ViewEffects, TheGunSwaysWhileTheSprintPoseAnimatorPlays) {
  for (bool running : {false, true}) {
    SCOPED_TRACE(running ? "running" : "standing");
    // Two equal players, one of whom drags the view to the right with a finger.
    PlayerScene dragged, still;
    for (PlayerScene* s : {&dragged, &still}) {
      if (running) s->rig.run->Run();
      s->Steps(40);
      ASSERT_TRUE(s->rig.run->anim->IsInState(running ? "Running" : "Idle"));
    }
    Input& in = dragged.engine.Service<Input>();
    const Vector2 from{760, 520};  // an empty stretch of the right half
    in.FeedTouch(1, TouchAction::Down, from);
    float apart = 0.0f;
    for (int i = 1; i <= 30; ++i) {
      if (i <= 20) in.FeedTouch(1, TouchAction::Move, from + Vector2{-40.0f * i, 0});
      if (i == 21) in.FeedTouch(1, TouchAction::Up, from + Vector2{-800.0f, 0});
      dragged.Steps(1);
      still.Steps(1);
      apart = std::max(apart, Quaternion::Angle(GunInView(dragged), GunInView(still)));
    }
    EXPECT_GT(apart, 0.3f) << "the sway shows on the gun in hand";
    // Let go, the gun settles back to the pose of the moment.
    dragged.Steps(100);
    still.Steps(100);
    EXPECT_LT(Quaternion::Angle(GunInView(dragged), GunInView(still)), 0.05f);
  }
}
