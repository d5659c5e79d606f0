#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/input/MovementInput.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "player/FirstPersonController.h"
#include "player/FirstPersonController2.h"
#include "player/Player.h"
#include "player/RunDetect.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

// Works from the control's present screen rectangle, so the touches follow the layout if a control
// is moved or resized.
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
  // The press gets a step of its own before the drag, so the joystick meets the finger at its
  // centre first and the later move counts as an offset from there.
  s.Steps(1);
  in.FeedTouch(1, TouchAction::Move, stick + Vector2{0, 80});
  s.Steps(50);
  EXPECT_GT(s.rig.input->move.y, 0.5f);
  Vector3 walked = s.rig.body->transform.Position() - start;
  // The bound is half the expected distance, which leaves room for the player to get up to speed.
  EXPECT_GT(walked.z, 2.0f) << "about 4 m/s forward";
  EXPECT_NEAR(walked.x, 0.0f, 0.05f);
  in.FeedTouch(1, TouchAction::Up, stick + Vector2{0, 80});
  s.Steps(2);
  EXPECT_EQ(s.rig.input->move.sqrMagnitude(), 0.0f);
  Vector3 stopped = s.rig.body->transform.Position();
  s.Steps(10);
  // Ten steps after the release the body must not have drifted, so a zero stick has to mean a real
  // stop and not a slow glide.
  EXPECT_NEAR((s.rig.body->transform.Position() - stopped).magnitude(), 0.0f, 1e-3f);

  // Look: a finger dragged on the right half turns the body.
  float yaw0 = s.rig.body->transform.EulerAngles().y;
  // (An empty stretch of the right half: no control under the finger.)
  in.FeedTouch(2, TouchAction::Down, {760, 520});
  s.Steps(1);
  for (int i = 1; i <= 10; ++i) {
    // Ten moves of 10 pixels, one per step, take the finger from 760 to 860, where it is then
    // lifted.
    in.FeedTouch(2, TouchAction::Move, {760.0f + 10.0f * i, 520});
    s.Steps(1);
  }
  in.FeedTouch(2, TouchAction::Up, {860, 520});
  s.Steps(1);
  // DeltaAngle gives the signed shortest turn, so a yaw that wraps past 360 still compares
  // correctly: from 359 to 2 counts as 3 degrees.
  EXPECT_GT(Mathf::DeltaAngle(yaw0, s.rig.body->transform.EulerAngles().y), 1.0f);
  // -1 means that no finger is steering the view; a stale id here would show that the release was
  // missed.
  EXPECT_EQ(s.rig.look->rightFingerId, -1);

  // Aim with a tap, fire with a press, reload with a tap.
  Vector2 aim = CentreOf(e, "AimButton");
  in.FeedTouch(3, TouchAction::Down, aim);
  s.Steps(1);
  in.FeedTouch(3, TouchAction::Up, aim);
  // 0.8 s for the gun to reach its aiming pose; the flag and the pose are checked separately
  // because the pose takes time to follow.
  s.Steps(40);
  EXPECT_TRUE(s.rig.pistol->aim);
  EXPECT_TRUE(s.rig.pistol->AtAimPose());
  Vector2 fire = CentreOf(e, "FireButton");
  in.FeedTouch(4, TouchAction::Down, fire);
  s.Steps(3);
  in.FeedTouch(4, TouchAction::Up, fire);
  s.Steps(3);
  // The short press must cost exactly one round of the eight in the magazine.
  EXPECT_EQ(s.rig.pistol->CargadorOculto, 7);
  Vector2 reload = CentreOf(e, "ReloadButton");
  in.FeedTouch(5, TouchAction::Down, reload);
  s.Steps(1);
  in.FeedTouch(5, TouchAction::Up, reload);
  // 2.4 s, long enough for the reload to finish before the counts are read.
  s.Steps(120);
  EXPECT_EQ(s.rig.pistol->CargadorOculto, 8);
  // Only the one missing round comes out of the reserve: the magazine goes from 7 to 8 and 63 stay
  // behind.
  EXPECT_EQ(s.rig.pistol->ReservaOculto, 63);
  EXPECT_EQ(s.rig.hud.magazine->text, "8");
}

// The RUN button holds the sprint flag: the player reaches the sprint speed and cannot fire until
// the button is let go.
TEST(PlayerControls, HoldingRunSprintsAndKeepsTheTriggerOff) {
  PlayerScene s;
  Engine& e = s.engine;
  Input& in = e.Service<Input>();
  s.Steps(5);
  Vector2 run = CentreOf(e, "SprintButton");
  Vector2 fire = CentreOf(e, "FireButton");
  Vector2 stick = CentreOf(e, "MoveJoystick");
  // Uses finger 3, so it can be called while finger 2 holds RUN and finger 1 the stick. The steps
  // after the release let the trigger settle before the caller reads the magazine.
  auto tapFire = [&] {
    in.FeedTouch(3, TouchAction::Down, fire);
    s.Steps(5);
    in.FeedTouch(3, TouchAction::Up, fire);
    s.Steps(5);
  };
  in.FeedTouch(2, TouchAction::Down, run);
  s.Steps(1);
  EXPECT_TRUE(s.rig.input->sprint);
  // Holding the button alone is enough to count as running; the stick has not been touched yet.
  EXPECT_TRUE(s.rig.run->isRunning);
  tapFire();
  EXPECT_EQ(s.rig.pistol->CargadorOculto, 8) << "no shot while running";

  in.FeedTouch(1, TouchAction::Down, stick);
  s.Steps(1);
  in.FeedTouch(1, TouchAction::Move, stick + Vector2{0, 80});
  // 0.6 s to get up to speed, so that the distance measured below is covered at a constant pace.
  s.Steps(30);
  EXPECT_FLOAT_EQ(s.rig.movement->SprintSpeed, 7.5f);
  EXPECT_FLOAT_EQ(s.rig.movement->speed, 7.5f);
  Vector3 a = s.rig.body->transform.Position();
  s.Steps(20);
  // 20 steps of 0.02 s at 7.5 m/s make 3.0 m.
  EXPECT_NEAR((s.rig.body->transform.Position() - a).z, 3.0f, 0.01f) << "0.4 s at sprint speed";

  // Only the RUN finger is lifted. Finger 1 still pushes the stick, so the player drops to walking
  // speed instead of stopping.
  in.FeedTouch(2, TouchAction::Up, run);
  s.Steps(1);
  EXPECT_FALSE(s.rig.input->sprint);
  EXPECT_FALSE(s.rig.run->isRunning);
  s.Steps(20);
  EXPECT_FLOAT_EQ(s.rig.movement->speed, s.rig.movement->MoveSpeed);
  tapFire();
  EXPECT_EQ(s.rig.pistol->CargadorOculto, 7) << "the trigger works again at walking pace";
  in.FeedTouch(1, TouchAction::Up, stick + Vector2{0, 80});
  s.Steps(1);
}

// The statistics panel is up for as long as its button is held.
TEST(PlayerControls, HoldingStatsShowsTheStatisticsPanel) {
  PlayerScene s;
  Engine& e = s.engine;
  Input& in = e.Service<Input>();
  s.Steps(2);
  Player* p = s.rig.player;
  // Three different figures, so that a value shown in the wrong row is noticed.
  p->kills = 4;
  p->headshots = 1;
  p->totalPoints = 740;
  ASSERT_FALSE(p->panel->ActiveSelf());
  Vector2 stats = CentreOf(e, "StatsButton");
  in.FeedTouch(1, TouchAction::Down, stats);
  s.Steps(1);
  EXPECT_TRUE(p->panel->ActiveInHierarchy());
  EXPECT_EQ(p->text[0]->text, "Player 1");
  EXPECT_EQ(p->text[1]->text, "740");
  EXPECT_EQ(p->text[2]->text, "4");
  EXPECT_EQ(p->text[3]->text, "1");
  // Still up after ten more steps: the panel follows the hold and does not toggle or time out.
  s.Steps(10);
  EXPECT_TRUE(p->panel->ActiveInHierarchy());
  in.FeedTouch(1, TouchAction::Up, stats);
  s.Steps(1);
  EXPECT_FALSE(p->panel->ActiveSelf());
}

// Upright, square and wide screens: every control lies on the screen, apart from the others and
// from the HUD texts, and the gun in hand stays in the picture.
TEST(PlayerControls, HudFitsEveryAspectRatio) {
  struct Size {
    int width, height, dpi;
  };
  // Phones at their real densities (a Pixel 7 is 2400 x 1080 at 420 dpi), tablets and desktops.
  const Size sizes[] = {{720, 1560, 320},  {1080, 2340, 440}, {768, 1024, 160},  {1000, 1000, 96},
                        {1024, 768, 160},  {1280, 720, 96},   {1920, 1080, 96},  {1560, 720, 320},
                        {2400, 1080, 420}, {1080, 2400, 420}, {2560, 1080, 96},  {3440, 1440, 110},
                        {480, 320, 96}};
  PlayerScene s;
  Engine& e = s.engine;
  s.Steps(2);
  struct Item {
    std::string name;
    const UIRect* rect;
  };
  std::vector<Item> controls, texts;
  for (Transform* parent : {&s.rig.canvas->transform, &s.rig.touchControls->transform})
    for (Transform* child : parent->Children()) {
      GameObject* go = child->gameObject;
      if (go->GetComponent<Button>() || go->GetComponent<OnScreenJoystick>())
        controls.push_back({go->name, go->GetComponent<UIRect>()});
    }
  for (Transform* child : e.Find("Texts")->transform.Children()) {
    // The grenade stock's stand-in shows only while the touch controls are hidden.
    if (child->gameObject->name == "GrenadeStock") continue;
    texts.push_back({child->gameObject->name, child->gameObject->GetComponent<UIRect>()});
  }
  ASSERT_GE(controls.size(), 8u);
  ASSERT_EQ(texts.size(), 6u);

  auto apart = [](const Rect& a, const Rect& b, float gap) {
    return a.x + a.width + gap <= b.x || b.x + b.width + gap <= a.x || a.y + a.height + gap <= b.y ||
           b.y + b.height + gap <= a.y;
  };
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    e.Service<Application>().screen = {size.width, size.height, static_cast<float>(size.dpi)};
    const float fingertip = 48.0f * static_cast<float>(size.dpi) / 160.0f;  // 48 dp, a phone's smallest target
    const float shorter = static_cast<float>(std::min(size.width, size.height));
    const Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
    const float gap = shorter / 720.0f * 10.0f;  // room between two thumbs' targets
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const Rect r = controls[i].rect->ScreenRect();
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.width && r.y + r.height <= screen.height)
          << controls[i].name << " leaves the screen";
      EXPECT_GE(std::min(r.width, r.height), shorter * 0.09f) << controls[i].name << " too small to hit";
      EXPECT_GE(std::min(r.width, r.height), fingertip) << controls[i].name << " under 48 dp";
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_TRUE(apart(r, controls[j].rect->ScreenRect(), gap)) << controls[i].name << " meets " << controls[j].name;
      for (const Item& t : texts)
        EXPECT_TRUE(apart(r, t.rect->ScreenRect(), 0.0f)) << controls[i].name << " covers " << t.name;
    }
    // "Reviving Player" comes up over the HUD: it clears the frame counter.
    const Rect reviving = s.rig.player->revivingText->GetComponent<UIRect>()->ScreenRect();
    EXPECT_TRUE(apart(reviving, e.Find("FPSText")->GetComponent<UIRect>()->ScreenRect(), 0.0f));
    for (const Item& t : texts) {
      const Rect r = t.rect->ScreenRect();
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.width && r.y + r.height <= screen.height)
          << t.name << " leaves the screen";
    }
    const float aspect = screen.width / screen.height;
    for (Shooter* gun : {s.rig.pistol, s.rig.rifle}) {
      // The model's origin and its muzzle, as the weapon camera draws them.
      ASSERT_TRUE(gun->model && gun->holePoint);
      for (Vector3 p : {gun->model->transform.Position(), gun->holePoint->transform.Position()}) {
        const Vector3 v = s.rig.weaponCamera->WorldToViewportPoint(p, aspect);
        EXPECT_TRUE(v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f && v.z > 0.0f)
            << gun->gameObject->name << " off the picture at (" << v.x << ", " << v.y << ")";
      }
    }
  }
}
