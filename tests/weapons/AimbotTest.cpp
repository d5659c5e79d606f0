/*
 * Checks the aim assist and the laser sight in small scenes built in code. AimFixture places one
 * zombie by bearing and distance, and the tests read two results after stepping the engine: the
 * body's yaw and the indicator's colour. With a look speed of 90 and steps of 0.02 s, a turning
 * step is worth 1.8 degrees, and most expected yaws are built from that number.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Image.h"
#include "weapons/Aimbot.h"
#include "weapons/laser.h"
#include "zombies/Enemy.h"

using namespace platform;

namespace {

constexpr float kPi = 3.14159265f;

// A body at the origin looking along +z, one zombie at a bearing and distance, and the indicator.
struct AimFixture {
  Engine e;
  Aimbot* aim = nullptr;
  GameObject* body = nullptr;
  Enemy* zombie = nullptr;
  Image* image = nullptr;
  AimFixture(float bearing, float distance, float vida) {
    // The bearing, distance and health are copied because the registered builder is a stored
    // callback; the objects it makes are written to the fixture's members through this.
    e.scenes.Register("t", [=, this](Engine& en) {
      body = en.CreateGameObject("Player");
      GameObject* eye = en.CreateGameObject("Eye", &body->transform);
      eye->transform.SetLocalPosition({0, 1.6f, 0});
      image = en.CreateGameObject("Indicator")->AddComponent<Image>();
      image->color = Color{0, 1, 0, 1};  // neither red nor white: shows when nothing wrote it
      GameObject* z = en.CreateGameObject("Zombie");
      z->SetTag("TargetFollow");
      const float rad = bearing * kPi / 180.0f;
      // The bearing runs from +z toward +x, the same sense as yaw: 30 degrees at distance 5 gives
      // x = 2.5, z = 4.33.
      z->transform.SetPosition({std::sin(rad) * distance, 0, std::cos(rad) * distance});
      zombie = z->AddComponent<Enemy>();
      zombie->SetEnabled(false);  // its chase needs a whole map; only its health is read here
      zombie->vida = vida;
      aim = body->AddComponent<Aimbot>();
      aim->player = body;
      aim->fovStartPoint = eye;
      aim->image = image;
      aim->lookSpeed = 90;
      aim->maxAngle = 45.0f;
      aim->distanceAim = 10.0f;
      aim->distanceCheck = 50.0f;
      aim->enemies = {z};
    });
    e.LoadScene("t");
  }
  float Yaw() const {
    // Folds the upper half of the circle to negative angles, so a left turn to 330 reads as -30
    // and compares directly with a bearing.
    float y = body->transform.EulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
  }
  bool Red() const { return image->color == Color{1, 0, 0, 1}; }
};

}  // namespace

TEST(Aimbot, TurnsTowardLivingZombiesInItsConeAndRange) {
  struct Case {
    const char* what;
    float bearing, distance, vida;
    bool turns, red;
  };
  // The distances are chosen against the fixture's 10 and 50: 5 is near, 20 lies between and 60 is
  // beyond. The cone reaches 45 degrees to each side. The dead zombie separates the two results,
  // since it colours the indicator without turning the body.
  const Case cases[] = {
      {"in the cone, near", 30, 5, 100, true, true},
      {"just inside the cone's edge", 44.5f, 5, 100, true, true},
      {"just outside the cone's edge", 45.5f, 5, 100, false, false},
      {"outside the cone, near", 90, 5, 100, false, false},
      {"between the two distances", 30, 20, 100, false, false},
      {"beyond the far distance", 30, 60, 100, true, true},
      {"outside the cone, far", 120, 60, 100, false, false},
      {"dead in view", 30, 5, 0, false, true},
      {"on the other side", -30, 5, 100, true, true},
  };
  for (const Case& c : cases) {
    AimFixture f(c.bearing, c.distance, c.vida);
    f.e.Frame(0.02);
    // One step turns at most 90 degrees per second x 0.02 s.
    const float expected = c.turns ? std::copysign(1.8f, c.bearing) : 0.0f;
    // The expected yaw takes the bearing's sign, so the zombie at -30 must give -1.8.
    EXPECT_NEAR(f.Yaw(), expected, 1e-3f) << c.what;
    EXPECT_EQ(f.Red(), c.red) << c.what;
  }
}

TEST(Aimbot, KeepsTurningAtItsSpeedUntilItFacesTheZombieAndKeepsOnlyTheYaw) {
  AimFixture f(30, 5, 100);
  // Ten steps of 1.8 degrees make 18; the next run has time for 90 more, but only 12 are left to
  // turn.
  f.e.Run(0.2, 0.02);
  EXPECT_NEAR(f.Yaw(), 18.0f, 0.05f);
  f.e.Run(1.0, 0.02);
  EXPECT_NEAR(f.Yaw(), 30.0f, 0.05f) << "faces it without overshooting";

  // A zombie above: part of each step's turn is pitch, which the next step levels out again.
  AimFixture up(30, 5, 100);
  up.zombie->transform->SetPosition(up.zombie->transform->Position() + Vector3{0, 2.0f, 0});
  up.e.Run(0.2, 0.02);
  // Ten steps of pure yaw would give 18, so a smaller angle shows the share that went into pitch.
  EXPECT_LT(up.Yaw(), 18.0f);
  EXPECT_GT(up.Yaw(), 9.0f);
  up.e.Run(2.0, 0.02);
  EXPECT_NEAR(up.Yaw(), 30.0f, 0.5f);
  const Vector3 e = up.body->transform.EulerAngles();
  // A slight pitch up or down reads near 0 or near 360, so both ends count as level.
  EXPECT_TRUE(e.x < 3.0f || e.x > 357.0f) << e.x;
}

TEST(Aimbot, SwitchedOffNothingTurnsAndTheIndicatorKeepsItsColour) {
  AimFixture f(30, 5, 100);
  f.e.Frame(0.02);
  ASSERT_TRUE(f.Red());
  const float yaw = f.Yaw();
  f.aim->SetEnabled(false);
  f.e.Run(0.5, 0.02);
  EXPECT_FLOAT_EQ(f.Yaw(), yaw);
  f.zombie->transform->SetPosition({0, 0, -5});  // behind: a live aim assist would turn it white
  f.e.Run(0.2, 0.02);
  EXPECT_TRUE(f.Red());
}

TEST(Aimbot, AMissingZombieEndsThePassForTheStep) {
  AimFixture f(30, 5, 100);
  // The empty entry goes in front of the living zombie, so a pass that skipped it and went on
  // would turn the body and fail the test.
  f.aim->enemies.insert(f.aim->enemies.begin(), Ref<GameObject>{});
  f.e.Frame(0.02);
  EXPECT_EQ(f.Yaw(), 0.0f);
  EXPECT_FALSE(f.Red());
}

TEST(Aimbot, TheConeAnswersAsTheAngleDoesRightAtItsEdge) {
  AimFixture f(0, 5, 100);
  const GameObject& eye = *f.aim->fovStartPoint;
  GameObject& z = *f.zombie->gameObject;
  // The narrowest and widest cones still keep the swept angles between 0 and 180 degrees: 0.5 goes
  // down to 0.46 and 179.5 up to 179.54.
  for (float maxAngle : {45.0f, 0.5f, 1.0f, 179.5f}) {
    f.aim->maxAngle = maxAngle;
    // Steps of 0.0001 degrees cover 0.04 degrees on each side of the edge, for example 44.96 to
    // 45.04.
    for (int k = -400; k <= 400; ++k) {
      const float rad = (maxAngle + static_cast<float>(k) * 1e-4f) * kPi / 180.0f;
      z.transform.SetPosition({std::sin(rad) * 5.0f, 0, std::cos(rad) * 5.0f});
      // The direction starts at the body, not the eye, so the eye's height of 1.6 does not tilt
      // the angle.
      const Vector3 toward = z.transform.Position() - f.body->transform.Position();
      const bool expected = Vector3::Angle(eye.transform.Forward(), toward) < maxAngle;
      ASSERT_EQ(f.aim->EnemyInFieldOfView(eye, z), expected) << maxAngle << " " << k;
    }
  }
}

TEST(Aimbot, ReadsTheRecordOfTheZombieListedNowAsRecordsAndTheListChange) {
  AimFixture f(30, 5, 100);
  GameObject* z = f.zombie->gameObject;
  f.e.Frame(0.02);
  EXPECT_NEAR(f.Yaw(), 1.8f, 1e-3f);
  // Destroys just the Enemy component; the zombie object stays in the list, so the later steps
  // meet an entry without a record.
  f.e.Destroy(f.zombie);
  f.e.Frame(0.02);  // removed at the end of this step
  EXPECT_NEAR(f.Yaw(), 3.6f, 1e-3f);
  f.e.Frame(0.02);
  EXPECT_NEAR(f.Yaw(), 3.6f, 1e-3f) << "no record: the pass ends";
  auto record = [&](GameObject* on, float vida) {
    Enemy* r = on->AddComponent<Enemy>();
    r->SetEnabled(false);
    r->vida = vida;
    return r;
  };
  // A new component on the same object: the pass has to find this one, not remember the destroyed
  // one or its absence.
  Enemy* dead = record(z, 0.0f);
  f.e.Frame(0.02);
  EXPECT_NEAR(f.Yaw(), 3.6f, 1e-3f) << "a dead record in its place";
  EXPECT_TRUE(f.Red());
  dead->vida = 100.0f;
  f.e.Frame(0.02);
  EXPECT_NEAR(f.Yaw(), 5.4f, 1e-3f) << "the same record, alive again";
  // Another zombie in the list's place, with a record of its own.
  dead->vida = 0.0f;
  GameObject* other = f.e.CreateGameObject("Zombie");
  // Bearing -30 at distance 5, on the other side from the first zombie.
  other->transform.SetPosition({-2.5f, 0, 4.33f});
  record(other, 100.0f);
  f.aim->enemies = {other};
  f.e.Frame(0.02);
  // One step left takes the yaw from 5.4 to 3.6. Reading the old record, now dead, would leave it
  // at 5.4.
  EXPECT_LT(f.Yaw(), 5.4f - 1.0f) << "turns toward the living one listed now";
}

TEST(Laser, EndsOnTheFirstSurfaceOr5000MetresAhead) {
  struct Case {
    float yaw;
    Vector3 end;
  };
  // A wall whose near face is at z = 9.5; nothing behind.
  for (Case c : {Case{0.0f, {0, 1, 9.5f}}, Case{180.0f, {0, 1, -5000.0f}}}) {
    Engine e;
    LineRenderer* line = nullptr;
    e.scenes.Register("t", [&](Engine& en) {
      GameObject* wall = en.CreateGameObject("Wall");
      wall->transform.SetPosition({0, 1, 10});
      wall->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
      GameObject* sight = en.CreateGameObject("Laser");
      sight->transform.SetPosition({0, 1, 0});
      // Yaw 180 turns the sight away from the wall, so that case meets nothing and runs the full
      // 5000 metres along -z.
      sight->transform.SetEulerAngles({0, c.yaw, 0});
      line = sight->AddComponent<LineRenderer>();
      sight->AddComponent<laser>();
    });
    e.LoadScene("t");
    e.Frame(0.02);
    EXPECT_TRUE(line->GetPosition(0) == (Vector3{0, 1, 0})) << c.yaw;
    const Vector3 end = line->GetPosition(1);
    // Over 5000 metres a tiny rounding error in the heading moves the end sideways, so x gets a
    // wider tolerance than y.
    EXPECT_NEAR(end.x, c.end.x, 1e-2f) << c.yaw;
    EXPECT_NEAR(end.y, c.end.y, 1e-3f) << c.yaw;
    EXPECT_NEAR(end.z, c.end.z, 1e-2f) << c.yaw;
  }
}
