#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/Input.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIRect.h"
#include "player/BobScript.h"
#include "player/FirstPersonController.h"
#include "player/HeadBob.h"
#include "player/RunDetect.h"
#include "weapons/Shooter.h"
#include "tests/support/PlayerScene.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

// Pushes the rig's move joystick to a raw deflection (offset / size x 2.5 from its centre).
void Push(OnScreenJoystick& stick, Vector2 raw) {
  const UIRect* area = stick.containerRect.get();
  const Rect r = area->ScreenRect();
  PointerEventData e;
  e.pointerId = 3;
  e.position = {r.x + r.width * area->Pivot().x + raw.x * r.width / 2.5f,
                r.y + r.height * area->Pivot().y + raw.y * r.height / 2.5f};
  stick.OnPointerDown(e);
}

void Release(OnScreenJoystick& stick) { stick.OnPointerUp(PointerEventData{}); }

HeadBob& BobOf(PlayerScene& s) { return *s.rig.joystick->GetComponent<HeadBob>(); }
Vector3 CameraAt(PlayerScene& s) { return s.rig.camera->transform->LocalPosition(); }

}  // namespace

TEST(HeadBob, BobsOnlyPastTheDeadZoneAndStartsEachBobAtTheTop) {
  struct Case {
    Vector2 raw;
    bool bobs;
  };
  // 0.3 squared is 0.09, under the 0.1 threshold; 0.32 squared is 0.1024.
  for (Case c : {Case{{0.3f, 0.0f}, false}, Case{{0.0f, 0.32f}, true}, Case{{0.23f, 0.23f}, true}}) {
    PlayerScene s;
    HeadBob& bob = BobOf(s);
    Push(*s.rig.joystick, c.raw);
    s.Steps(1);
    if (c.bobs) {
      EXPECT_NEAR(CameraAt(s).x, 0.0f, 1e-6f) << c.raw.x;
      EXPECT_NEAR(CameraAt(s).y, bob.bobAmount, 1e-6f) << "first step of a bob is at (0, bobAmount)";
      EXPECT_NEAR(bob.timer, bob.bobSpeed * 0.02f, 1e-6f);
    } else {
      EXPECT_EQ(CameraAt(s), Vector3{}) << c.raw.x;
      EXPECT_EQ(bob.timer, 0.0f);
    }
  }
}

TEST(HeadBob, ReleaseResetsThePhaseAndEasesTheCameraHome) {
  PlayerScene s;
  HeadBob& bob = BobOf(s);
  Push(*s.rig.joystick, {0.0f, 1.0f});
  s.Steps(20);
  ASSERT_GT(bob.timer, 0.5f);
  const Vector3 before = CameraAt(s);
  ASSERT_GT(before.magnitude(), 1e-3f);
  Release(*s.rig.joystick);
  s.Steps(1);
  EXPECT_EQ(bob.timer, 0.0f);
  // One step covers step time x 5 = a tenth of the way home.
  EXPECT_NEAR(CameraAt(s).x, before.x * 0.9f, 1e-6f);
  EXPECT_NEAR(CameraAt(s).y, before.y * 0.9f, 1e-6f);
  s.Steps(200);
  EXPECT_LT(CameraAt(s).magnitude(), 1e-5f) << "at rest";
  // The next push starts again from the top of the figure eight.
  Push(*s.rig.joystick, {1.0f, 0.0f});
  s.Steps(1);
  EXPECT_NEAR(CameraAt(s).x, 0.0f, 1e-6f);
  EXPECT_NEAR(CameraAt(s).y, bob.bobAmount, 1e-6f);
}

TEST(HeadBob, SprintingBobsFasterAndWiderAndAimingAlmostStops) {
  struct Case {
    const char* what;
    bool run, aim;
    float speed, amount;
  };
  const Case cases[] = {{"walking", false, false, 3.0f, 0.008f},
                        {"sprinting", true, false, 10.0f, 0.01f},
                        {"aiming", false, true, 0.2f, 0.0015f}};
  for (const Case& c : cases) {
    PlayerScene s;
    if (c.run) s.rig.run->Run();
    s.rig.pistol->aim = c.aim;
    Push(*s.rig.joystick, {0.0f, 1.0f});
    s.Steps(1);
    const float t1 = BobOf(s).timer;
    s.Steps(1);
    // The gun in hand sets the pair every step, before the bob reads it.
    EXPECT_NEAR(BobOf(s).timer - t1, c.speed * 0.02f, 1e-5f) << c.what;
    EXPECT_NEAR(CameraAt(s).x, std::sin(t1) * c.amount, 1e-6f) << c.what;
    EXPECT_NEAR(CameraAt(s).y, std::cos(2.0f * t1) * c.amount, 1e-6f) << c.what;
  }
}

namespace {
struct BobFixture {
  Engine e;
  BobScript* b = nullptr;
  explicit BobFixture(bool withController) {
    e.scenes.Register("t", [this, withController](Engine& en) {
      b = en.CreateGameObject("holder")->AddComponent<BobScript>();
      b->multiplier = {2.0f, 1.0f, 1.0f};
      b->bobExaggeration = 3.0f;
      if (withController) {
        // No character controller below it: its own steps leave Grounded as set here.
        auto* fps = en.CreateGameObject("body")->AddComponent<FirstPersonController>();
        fps->SetEnabled(false);
        fps->Grounded = true;
        b->fps = fps;
      }
    });
    e.LoadScene("t");
  }
};
}  // namespace

TEST(BobScript, WithoutInputThePhaseCreepsAndTheNodIsHalved) {
  struct Case {
    bool grounded;
    float perStep;
  };
  for (Case c : {Case{true, 0.01f}, Case{false, 0.02f + 0.01f}}) {
    BobFixture f(c.grounded);
    f.e.Frame(0.02);
    const float first = f.b->speedCurve;
    f.e.Frame(0.02);
    f.e.Frame(0.02);
    EXPECT_NEAR(f.b->speedCurve - first, 2.0f * c.perStep, 1e-5f) << c.grounded;
    EXPECT_NEAR(f.b->bobEulerRotation.x, 2.0f * std::sin(2.0f * f.b->speedCurve) * 0.5f, 1e-5f);
    EXPECT_EQ(f.b->bobEulerRotation.y, 0.0f);
    EXPECT_EQ(f.b->bobEulerRotation.z, 0.0f);
    // Not grounded, the side bob is off: only the vertical sine remains.
    const float side = c.grounded ? std::cos(f.b->speedCurve) * 0.01f : 0.0f;
    EXPECT_NEAR(f.b->bobPosition.x, side, 1e-6f);
  }
}

TEST(BobScript, LookSwayIsHeldToItsLimits) {
  struct Case {
    float mouseDx;  // pixels; the "Mouse X" axis is a tenth of it
    float swayX, yawDegrees;
  };
  for (Case c : {Case{10.0f, -0.01f, -4.0f}, Case{100.0f, -0.06f, -5.0f}, Case{-100.0f, 0.06f, 5.0f}}) {
    BobFixture f(true);
    f.e.Frame(0.02);
    const float from = f.b->transform->LocalPosition().x;
    f.e.Service<Input>().FeedMouseMotion({0, 0}, {c.mouseDx, 0});
    f.e.Frame(0.02);
    EXPECT_NEAR(f.b->swayPos.x, c.swayX, 1e-6f) << c.mouseDx;
    EXPECT_EQ(f.b->swayPos.y, 0.0f);
    EXPECT_NEAR(f.b->swayEulerRot.y, c.yawDegrees, 1e-5f) << c.mouseDx;
    EXPECT_NEAR(f.b->swayEulerRot.z, c.yawDegrees, 1e-5f);
    // The holder follows a fraction smooth x t = 0.2 of the way.
    const float to = c.swayX + f.b->bobPosition.x;
    EXPECT_NEAR(f.b->transform->LocalPosition().x, from + 0.2f * (to - from), 1e-6f);
  }
}
