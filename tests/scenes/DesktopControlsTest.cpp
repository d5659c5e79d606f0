#include "player/DesktopControls.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/MovementInput.h"
#include "platform/input/PlayerInput.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "platform/ui/Button.h"
#include "player/FirstPersonController2.h"
#include "player/RunDetect.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Shooter.h"
#include "weapons/GrenadeScript.h"
#include "weapons/WeaponController.h"
#include "weapons/knife.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

// The assembled player (the rig carries the PC controls), the mouse captured as in play.
struct DesktopScene : PlayerScene {
  DesktopScene() : in(engine.Service<Input>()) {
    in.cursorLocked = true;
    Steps(2);
  }
  void Press(KeyCode k, int holdSteps = 1) {
    in.FeedKey(k, true);
    Steps(holdSteps);
    in.FeedKey(k, false);
    Steps(1);
  }
  float Yaw() const { return rig.body->transform.EulerAngles().y; }
  Input& in;
};

}  // namespace

TEST(DesktopControls, LeftButtonHoldsTheTriggerOfTheGunInHand) {
  DesktopScene s;
  // The pistol is semi-automatic: one shot per click however long the button is held.
  s.Press(KeyCode::Mouse0, 20);
  s.Steps(5);
  EXPECT_EQ(s.rig.pistol->CargadorOculto, 7);
  s.Press(KeyCode::Mouse0, 2);
  s.Steps(10);
  EXPECT_EQ(s.rig.pistol->CargadorOculto, 6);

  // The rifle fires for as long as the button is held and stops when it is let go.
  s.Press(KeyCode::Q);
  s.Steps(15);
  ASSERT_EQ(s.rig.weapons->Active(), s.rig.rifle);
  s.in.FeedKey(KeyCode::Mouse0, true);
  s.Steps(50);  // one second at 0.1 s a shot
  int held = s.rig.rifle->CargadorOculto;
  EXPECT_GE(30 - held, 8);
  EXPECT_LE(30 - held, 11);
  s.in.FeedKey(KeyCode::Mouse0, false);
  s.Steps(30);
  EXPECT_EQ(s.rig.rifle->CargadorOculto, held);
  EXPECT_FALSE(s.rig.rifle->isAutoShoot);
}

TEST(DesktopControls, SwitchingWhileFiringLetsGoOfTheOldGunAndFiresTheNewOne) {
  DesktopScene s;
  s.Press(KeyCode::Q);
  s.Steps(15);
  ASSERT_EQ(s.rig.weapons->Active(), s.rig.rifle);
  s.in.FeedKey(KeyCode::Mouse0, true);
  s.Steps(10);
  // Still holding the button, turn the wheel back to the pistol.
  s.in.FeedMouseWheel(-1.0f);
  s.Steps(20);
  ASSERT_EQ(s.rig.weapons->Active(), s.rig.pistol);
  EXPECT_FALSE(s.rig.rifle->isAutoShoot) << "the hidden rifle must not come back firing";
  EXPECT_EQ(s.rig.pistol->CargadorOculto, 7) << "the held button fires the gun now in hand";
  s.in.FeedKey(KeyCode::Mouse0, false);
  s.Steps(1);
}

TEST(DesktopControls, KeysAimReloadSwitchAndSprint) {
  DesktopScene s;
  s.Press(KeyCode::Mouse1);
  EXPECT_TRUE(s.rig.pistol->aim);
  s.Press(KeyCode::Mouse1);
  EXPECT_FALSE(s.rig.pistol->aim) << "the right button toggles, like the on-screen aim button";

  s.Press(KeyCode::Mouse0);
  s.Steps(10);
  ASSERT_EQ(s.rig.pistol->CargadorOculto, 7);
  s.Press(KeyCode::R);
  s.Steps(100);
  EXPECT_EQ(s.rig.pistol->CargadorOculto, 8);
  EXPECT_EQ(s.rig.pistol->ReservaOculto, 63);

  // Q and the wheel both switch, each after the 0.2 s swap.
  s.Press(KeyCode::Q);
  s.Steps(15);
  EXPECT_EQ(s.rig.weapons->Active(), s.rig.rifle);
  s.in.FeedMouseWheel(1.0f);
  s.Steps(15);
  EXPECT_EQ(s.rig.weapons->Active(), s.rig.pistol);

  s.in.FeedKey(KeyCode::LeftShift, true);
  s.Steps(2);
  EXPECT_TRUE(s.rig.run->isRunning);
  EXPECT_TRUE(s.rig.input->sprint);
  s.in.FeedKey(KeyCode::LeftShift, false);
  s.Steps(2);
  EXPECT_FALSE(s.rig.run->isRunning);
  EXPECT_FALSE(s.rig.input->sprint);
}

TEST(DesktopControls, CapturedMouseTurnsTheBodyAndPitchesTheCamera) {
  struct Case {
    const char* name;
    bool captured;
    bool aiming;
    Vector2 delta;
    float yaw;    // expected turn of the body, degrees
    float pitch;  // expected camera pitch, degrees (negative looks up)
  };
  // Hip sensitivity 9 at 0.006 degrees per pixel and unit: 100 px turn 5.4 degrees.
  const Case cases[] = {
      {"right", true, false, {100, 0}, 5.4f, 0.0f},
      {"up", true, false, {0, 50}, 0.0f, -2.7f},
      {"aiming halves it", true, true, {100, -50}, 2.7f, 1.35f},
      {"free cursor does not look", false, false, {100, 50}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopScene s;
    if (c.aiming) {
      s.Press(KeyCode::Mouse1);
      s.Steps(40);
      ASSERT_TRUE(s.rig.look->onAim);
    }
    s.in.cursorLocked = c.captured;
    float yaw0 = s.Yaw();
    s.in.FeedMouseMotion({-1, -1}, c.delta);
    s.Steps(1);
    EXPECT_NEAR(Mathf::DeltaAngle(yaw0, s.Yaw()), c.yaw, 1e-3f);
    EXPECT_NEAR(s.rig.look->cameraPitch, c.pitch, 1e-3f);
    // At rest the look amount clears, so the weapon sway settles.
    s.Steps(1);
    EXPECT_EQ(s.rig.look->lookInput.sqrMagnitude(), 0.0f);
    EXPECT_NEAR(Mathf::DeltaAngle(yaw0, s.Yaw()), c.yaw, 1e-3f);
  }
}

TEST(DesktopControls, PitchStopsAtTheVerticalAndTheTouchFingerOwnsTheView) {
  DesktopScene s;
  for (int i = 0; i < 10; ++i) {
    s.in.FeedMouseMotion({-1, -1}, {0, -5000});
    s.Steps(1);
  }
  EXPECT_FLOAT_EQ(s.rig.look->cameraPitch, 90.0f);
  s.in.FeedMouseMotion({-1, -1}, {0, 100});
  s.Steps(1);
  EXPECT_NEAR(s.rig.look->cameraPitch, 90.0f - 5.4f, 1e-3f);

  // A finger on the look pad: the mouse leaves the view to it.
  s.in.FeedTouch(1, TouchAction::Down, {900, 400});
  s.Steps(1);
  ASSERT_NE(s.rig.look->rightFingerId, -1);
  float yaw0 = s.Yaw();
  s.in.FeedMouseMotion({-1, -1}, {300, 0});
  s.Steps(1);
  EXPECT_NEAR(Mathf::DeltaAngle(yaw0, s.Yaw()), 0.0f, 1e-4f);
  s.in.FeedTouch(1, TouchAction::Up, {900, 400});
  s.Steps(1);
}

// V swings the knife; G brings the grenade hand out and winds up, and letting go throws.
TEST(DesktopControls, VStabsAndGThrowsAGrenade) {
  DesktopScene s;
  s.Press(KeyCode::V);
  EXPECT_TRUE(s.rig.knife->contar);
  EXPECT_FALSE(s.rig.pistol->gameObject->ActiveSelf());
  s.Steps(60);
  EXPECT_TRUE(s.rig.pistol->gameObject->ActiveSelf());

  s.in.FeedKey(KeyCode::G, true);
  s.Steps(10);
  EXPECT_TRUE(s.rig.grenades->g);
  EXPECT_FALSE(s.rig.pistol->gameObject->ActiveSelf());
  s.in.FeedKey(KeyCode::G, false);
  s.Steps(40);
  EXPECT_EQ(s.rig.grenades->quantity, 3);
  // A switch hides the hand without putting it away; G still brings it out and throws.
  s.Press(KeyCode::Q);
  s.Steps(15);
  s.Press(KeyCode::G, 10);
  s.Steps(40);
  EXPECT_EQ(s.rig.grenades->quantity, 2);
}

TEST(DesktopControls, TabHeldShowsTheStatisticsPanel) {
  DesktopScene s;
  Player* p = s.rig.player;
  p->kills = 3;
  s.in.FeedKey(KeyCode::Tab, true);
  s.Steps(5);
  EXPECT_TRUE(p->panel->ActiveInHierarchy());
  EXPECT_EQ(p->text[2]->text, "3");
  s.in.FeedKey(KeyCode::Tab, false);
  s.Steps(1);
  EXPECT_FALSE(p->panel->ActiveSelf());
}

// A finger already on the screen when the game's first frame reads its input must not take the
// keyboard away for the rest of the game.
TEST(DesktopControls, ATouchInTheFirstFrameLeavesTheKeyboardWorking) {
  PlayerScene s([](Engine& e, scenes::PlayerRig&) { e.Service<Input>().FeedTouch(1, TouchAction::Down, {900, 400}); });
  Input& in = s.engine.Service<Input>();
  s.Steps(1);
  in.FeedTouch(1, TouchAction::Move, {920, 400});
  s.Steps(1);
  in.FeedTouch(1, TouchAction::Up, {920, 400});
  s.Steps(1);
  EXPECT_EQ(s.rig.body->GetComponent<PlayerInput>()->currentControlScheme(), "KeyboardMouse");
  in.FeedKey(KeyCode::W, true);
  in.FeedKey(KeyCode::LeftShift, true);
  s.Steps(2);
  EXPECT_EQ(s.rig.input->move.y, 1.0f);
  EXPECT_TRUE(s.rig.input->sprint);
  in.FeedKey(KeyCode::W, false);
  in.FeedKey(KeyCode::LeftShift, false);
  s.Steps(1);
  EXPECT_EQ(s.rig.input->move.sqrMagnitude(), 0.0f);
}

// E presses whichever shop button is on show, and nothing while none is.
TEST(DesktopControls, EPressesTheShownShopButton) {
  DesktopScene s;
  int clicks = 0;
  GameObject* go = s.engine.CreateGameObject("Shop_Test", &s.rig.canvas->transform);
  go->SetTag("ShopButton");
  auto* b = go->AddComponent<Button>();
  b->AddListener([&] { ++clicks; });
  go->SetActive(false);
  s.Press(KeyCode::E);
  EXPECT_EQ(clicks, 0);
  go->SetActive(true);
  s.Press(KeyCode::E);
  EXPECT_EQ(clicks, 1);
}

// G is a throw: the hand comes out, the grenade flies when the key is let go, and then the gun is
// back in hand and the left button fires again.
TEST(DesktopControls, GIsAThrowAfterWhichTheGunComesBack) {
  DesktopScene s;
  s.Press(KeyCode::G, 10);
  s.Steps(40);
  EXPECT_EQ(s.rig.grenades->quantity, 3);
  EXPECT_FALSE(s.rig.grenades->g);
  EXPECT_TRUE(s.rig.pistol->gameObject->ActiveInHierarchy());
  EXPECT_FALSE(s.rig.grenades->Grenade->ActiveInHierarchy());
  s.Press(KeyCode::Mouse0, 2);
  s.Steps(5);
  EXPECT_EQ(s.rig.pistol->CargadorOculto, 7);
}
