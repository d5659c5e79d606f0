#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/MovementInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIRect.h"
#include "player/FirstPersonController.h"
#include "player/FirstPersonController2.h"
#include "platform/ui/Text.h"
#include "player/FirstPersonController2.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

Vector2 CentreOf(Engine& e, const char* name) {
  GameObject* go = e.Find(name);
  EXPECT_NE(go, nullptr) << name;
  Rect r = go->GetComponent<UIRect>()->ScreenRect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

}  // namespace

// The player walks, looks, aims, fires and reloads through the on-screen controls alone.
TEST(PlayerControls, TouchesOnTheHudDriveThePlayer) {
  PlayerScene s;
  Engine& e = s.engine;
  Input& in = e.Service<Input>();
  s.Steps(5);
  Vector3 start = s.rig.body->transform.Position();

  // Walk: drag the move joystick forward and hold it for a second.
  Vector2 stick = CentreOf(e, "MoveJoystick");
  in.FeedTouch(1, TouchAction::Down, stick);
  s.Steps(1);
  in.FeedTouch(1, TouchAction::Move, stick + Vector2{0, 80});
  s.Steps(50);
  EXPECT_GT(s.rig.input->move.y, 0.5f);
  Vector3 walked = s.rig.body->transform.Position() - start;
  EXPECT_GT(walked.z, 2.0f) << "about 4 m/s forward";
  EXPECT_NEAR(walked.x, 0.0f, 0.05f);
  in.FeedTouch(1, TouchAction::Up, stick + Vector2{0, 80});
  s.Steps(2);
  EXPECT_EQ(s.rig.input->move.sqrMagnitude(), 0.0f);
  Vector3 stopped = s.rig.body->transform.Position();
  s.Steps(10);
  EXPECT_NEAR((s.rig.body->transform.Position() - stopped).magnitude(), 0.0f, 1e-3f);

  // Look: a finger dragged on the right half turns the body.
  float yaw0 = s.rig.body->transform.EulerAngles().y;
  // (An empty stretch of the right half: no control under the finger.)
  in.FeedTouch(2, TouchAction::Down, {760, 520});
  s.Steps(1);
  for (int i = 1; i <= 10; ++i) {
    in.FeedTouch(2, TouchAction::Move, {760.0f + 10.0f * i, 520});
    s.Steps(1);
  }
  in.FeedTouch(2, TouchAction::Up, {860, 520});
  s.Steps(1);
  EXPECT_GT(Mathf::DeltaAngle(yaw0, s.rig.body->transform.EulerAngles().y), 1.0f);
  EXPECT_EQ(s.rig.look->rightFingerId, -1);

  // Aim with a tap, fire with a press, reload with a tap.
  Vector2 aim = CentreOf(e, "AimButton");
  in.FeedTouch(3, TouchAction::Down, aim);
  s.Steps(1);
  in.FeedTouch(3, TouchAction::Up, aim);
  s.Steps(40);
  EXPECT_TRUE(s.rig.pistol->aim);
  EXPECT_TRUE(s.rig.pistol->AtAimPose());
  Vector2 fire = CentreOf(e, "FireButton");
  in.FeedTouch(4, TouchAction::Down, fire);
  s.Steps(3);
  in.FeedTouch(4, TouchAction::Up, fire);
  s.Steps(3);
  EXPECT_EQ(s.rig.pistol->CargadorOculto, 7);
  Vector2 reload = CentreOf(e, "ReloadButton");
  in.FeedTouch(5, TouchAction::Down, reload);
  s.Steps(1);
  in.FeedTouch(5, TouchAction::Up, reload);
  s.Steps(120);
  EXPECT_EQ(s.rig.pistol->CargadorOculto, 8);
  EXPECT_EQ(s.rig.pistol->ReservaOculto, 63);
  EXPECT_EQ(s.rig.hud.magazine->text, "8");
}
