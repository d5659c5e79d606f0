#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "player/FirstPersonController2.h"
#include "player/Player.h"
#include "quest/DoNotTouch.h"
#include "quest/GrabSphere.h"
#include "quest/PutTheRock.h"
#include "quest/PutTheSphere.h"
#include "scenes/SceneList.h"
#include "weapons/Shooter.h"
#include "zombies/Spawneador.h"
#include "zombies/Spawner2.h"

using namespace platform;

namespace {

// A map as the game opens it, its rounds held so only the player moves.
struct MapScene {
  Engine engine;
  Player* player = nullptr;
  GameObject* body = nullptr;
  GameObject* sphere = nullptr;
  explicit MapScene(const std::string& name) {
    engine.log.echoLevel = LogLevel::Error;
    scenes::RegisterAll(engine);
    EXPECT_TRUE(engine.LoadScene(name));
    engine.Frame(0.02);
    engine.Find("Spawner")->GetComponent<Spawneador>()->SetEnabled(false);
    player = engine.FindObjectOfType<Player>();
    player->vida = 100000;
    body = player->gameObject;
    sphere = engine.FindGameObjectsWithTag("Sphere").front();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02);
  }
  // Stands the player at a floor point looking at a point in the world.
  void StandAt(Vector3 at, Vector3 lookAt) {
    Vector3 flat{lookAt.x - at.x, 0, lookAt.z - at.z};
    body->transform.SetPositionAndRotation(at, Quaternion::LookRotation(flat.normalized()));
    engine.Service<Physics>().SyncTransforms();
    Steps(2);
    auto* look = body->GetComponent<FirstPersonController2>();
    const Vector3 eye = look->cameraTransform->transform.Position();
    look->cameraPitch = std::atan2(eye.y - lookAt.y, flat.magnitude()) * Mathf::Rad2Deg;
    look->cameraTransform->transform.SetLocalRotation(Quaternion::AngleAxis(look->cameraPitch, Vector3::right()));
  }
  Vector2 CentreOf(const char* name) {
    Rect r = engine.Find(name)->GetComponent<UIRect>()->ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  void Tap(int finger, const char* button) {
    Input& in = engine.Service<Input>();
    const Vector2 at = CentreOf(button);
    in.FeedTouch(finger, TouchAction::Down, at);
    Steps(3);
    in.FeedTouch(finger, TouchAction::Up, at);
    Steps(3);
  }
};

class RitualOnMaps : public ::testing::TestWithParam<const char*> {};

bool Shown(const Component* c) { return c && c->gameObject->ActiveInHierarchy(); }

}  // namespace

// Left alone, the sphere rests on its plinth exactly where it was put, and its guard sleeps.
TEST_P(RitualOnMaps, TheSphereRestsWhereItWasPut) {
  MapScene s(GetParam());
  const Vector3 rest = s.sphere->transform.Position();
  s.Steps(60 * 50);
  const Vector3 now = s.sphere->transform.Position();
  EXPECT_EQ(now.x, rest.x);
  EXPECT_EQ(now.z, rest.z);
  EXPECT_NEAR(now.y, rest.y, 0.01f);
  EXPECT_EQ(s.engine.FindObjectOfType<DoNotTouch>()->timer, 0.0f);
  EXPECT_FALSE(s.engine.FindObjectOfType<Spawner2>()->count);
}

// A shot at the sphere hits its body: it is thrown toward the map's middle and rolls off its
// plinth, the pick-up volume goes with it, the guard wakes and 2 s later the extra spawner starts.
TEST_P(RitualOnMaps, AShotThrowsTheSphereAndWakesItsGuard) {
  MapScene s(GetParam());
  const Vector3 rest = s.sphere->transform.Position();
  const Vector3 inward = Vector3{-rest.x, 0, -rest.z}.normalized();
  s.StandAt(Vector3{rest.x, 0, rest.z} + inward * 3.5f, rest);
  ASSERT_EQ(s.sphere->transform.Position(), rest);
  for (int shot = 0; shot < 4 && s.sphere->transform.Position() == rest; ++shot) s.Tap(1, "FireButton");
  ASSERT_NE(s.sphere->transform.Position(), rest) << "no shot moved the sphere";
  DoNotTouch* guard = s.engine.FindObjectOfType<DoNotTouch>();
  EXPECT_EQ(guard->text->text, "You will assume the consequences");
  s.Steps(150);
  const Vector3 moved = s.sphere->transform.Position() - rest;
  EXPECT_GT(Vector3::Dot(Vector3{moved.x, 0, moved.z}, inward), 0.3f) << "thrown toward the middle";
  EXPECT_LT(s.sphere->transform.Position().y, rest.y - 0.3f) << "off the plinth";
  EXPECT_EQ(s.engine.FindObjectOfType<GrabSphere>()->transform->Position(), s.sphere->transform.Position());
  EXPECT_TRUE(s.engine.FindObjectOfType<Spawner2>()->count) << "the extra spawner started";
}

// A round of the map's own launcher flying into the sphere pushes it too, and stops there without
// a blast; the guard wakes.
TEST_P(RitualOnMaps, ALauncherRoundPushesTheSphere) {
  MapScene s(GetParam());
  const Shooter* launcher = nullptr;
  for (const Shooter* g : s.engine.FindObjectsOfType<Shooter>(true))
    if (g->typeOfWeapon == Shooter::Explosive && g->bulletTemplate) launcher = g;
  ASSERT_NE(launcher, nullptr);
  const Vector3 rest = s.sphere->transform.Position();
  const Vector3 inward = Vector3{-rest.x, 0, -rest.z}.normalized();
  GameObject* round = s.engine.Instantiate(*launcher->bulletTemplate, rest + inward * 3.0f, Quaternion::identity());
  round->GetComponent<Rigidbody>()->velocity = -inward * launcher->bulletSpeed;
  for (int i = 0; i < 50 && s.sphere->transform.Position() == rest; ++i) s.Steps(1);
  ASSERT_NE(s.sphere->transform.Position(), rest) << "the round passed the sphere";
  EXPECT_FALSE(round->ActiveSelf()) << "it stops at the sphere";
  EXPECT_GT(Vector3::Dot(s.sphere->transform.Position() - rest, inward), 0.0f);
  s.Steps(110);
  EXPECT_TRUE(s.engine.FindObjectOfType<Spawner2>()->count) << "the guard woke";
}

// Walking from a rock slot into the pedestal beside it, the pedestal's offer stays on screen: its
// prompt is its own, and leaving the slot takes only the slot's away.
TEST_P(RitualOnMaps, WalkingFromASlotToThePedestalKeepsThePedestalsPrompt) {
  MapScene s(GetParam());
  PutTheSphere* pedestal = s.engine.FindObjectOfType<PutTheSphere>();
  PutTheRock* slot = nullptr;
  const Vector3 site = pedestal->transform->Position();
  for (PutTheRock* r : s.engine.FindObjectsOfType<PutTheRock>())
    if (!slot || Vector3::Distance(r->transform->Position(), site) < Vector3::Distance(slot->transform->Position(), site))
      slot = r;
  const Vector3 from = slot->transform->Position();
  s.StandAt(from, site);
  ASSERT_TRUE(Shown(slot->PutText.get()));
  EXPECT_EQ(slot->PutText->text, "Press to colocate the rock");
  // The move joystick pushed forward until he stands at the pedestal's column.
  Input& in = s.engine.Service<Input>();
  const Vector2 stick = s.CentreOf("MoveJoystick");
  in.FeedTouch(2, TouchAction::Down, stick);
  s.Steps(1);
  in.FeedTouch(2, TouchAction::Move, stick + Vector2{0, 80});
  for (int i = 0; i < 200 && Vector3::Distance(s.body->transform.Position(), site) > 1.0f; ++i) s.Steps(1);
  in.FeedTouch(2, TouchAction::Up, stick + Vector2{0, 80});
  s.Steps(10);
  ASSERT_LT(Vector3::Distance(s.body->transform.Position(), site), 1.0f);
  EXPECT_FALSE(Shown(slot->PutText.get())) << "the slot's prompt went with him leaving it";
  EXPECT_TRUE(Shown(pedestal->PutButton.get()));
  ASSERT_TRUE(Shown(pedestal->PutText.get())) << "the pedestal's button shows without its text";
  EXPECT_EQ(pedestal->PutText->text, "Press to colocate the sphere");
}

INSTANTIATE_TEST_SUITE_P(Maps, RitualOnMaps, ::testing::Values("UFPS_SkyCity", "Map_v2"));
