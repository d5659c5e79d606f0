/*
 * Plays a raycast gun through the engine with fed keys and fixed 1/60 s frames, then reads
 * bullets, hit flags and the camera's view back from the objects. A fixture loads a small scene,
 * fills its pointers while the scene is built and runs one frame, so its tests start with 5
 * bullets loaded and 3 in reserve. Timing checks count frames. The last test drives the ready-made
 * raycast range scene instead of the fixture.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "player/FirstPersonController.h"
#include "scenes/render_showcase/RaycastRange.h"
#include "weapons/ShooterRaycast.h"
#include "zombies/Enemy.h"

using namespace platform;

namespace {

// A camera at the origin looking along +z at a zombie's head 10 m ahead (or a wall), and the gun.
struct RaycastFixture {
  Engine e;
  ShooterRaycast* gun = nullptr;
  Camera* cam = nullptr;
  Enemy* zombie = nullptr;
  GameObject* wall = nullptr;
  GameObject* hole = nullptr;
  explicit RaycastFixture(float startFov = ShooterRaycast::kHipFov) {
    // The builder runs when the scene loads and writes the members through this, so the pointers
    // are null until then.
    e.scenes.Register("t", [=, this](Engine& en) {
      GameObject* camObj = en.CreateGameObject("Camera");
      cam = camObj->AddComponent<Camera>();
      cam->fieldOfView = startFov;
      GameObject* z = en.CreateGameObject("Zombie");
      // Standing 1.7 m down puts the head zone, 1.7 m up the zombie, at height 0 on the camera's
      // axis.
      z->transform.SetPosition({0, -1.7f, 10});
      zombie = z->AddComponent<Enemy>();
      zombie->SetEnabled(false);
      zombie->vida = 100.0f;
      // Hit zones on children, as on the zombies' bones.
      GameObject* head = en.CreateGameObject("HitHead", &z->transform);
      head->SetTag("Enemy");
      head->transform.SetLocalPosition({0, 1.7f, 0});
      head->AddComponent<SphereCollider>()->SetRadius(0.2f);
      GameObject* body = en.CreateGameObject("HitBody", &z->transform);
      body->SetTag("Enemy");
      body->transform.SetLocalPosition({1.0f, 1.7f, 0});
      body->AddComponent<BoxCollider>()->SetSize({0.5f, 1.0f, 0.3f});
      wall = en.CreateGameObject("Wall");
      wall->SetTag("Enviroment");
      wall->transform.SetPosition({-1.0f, 0, 10});
      wall->AddComponent<BoxCollider>()->SetSize({0.5f, 4, 0.5f});
      hole = en.CreateTemplate("Hole");
      GameObject* g = en.CreateGameObject("Gun", &camObj->transform);
      g->AddComponent<AudioSource>();
      gun = g->AddComponent<ShooterRaycast>();
      gun->balasCargador = 5;
      gun->reserva = 3;
      gun->fireRate = 0.1f;
      gun->reloadTime = 0.5f;
      gun->adsTime = 10.0f;
      gun->no = 10.0f;
      gun->cam = cam;
      gun->hole = hole;
    });
    e.LoadScene("t");
    Frame();
  }
  Input& In() { return e.Service<Input>(); }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60.0);
  }
  // Presses and releases a key over two frames.
  void Tap(KeyCode k) {
    // Press and release get separate frames so that the gun sees the key go down. A tap therefore
    // costs 2/60 s, about 0.033 s, which the timing tests count on.
    In().FeedKey(k, true);
    Frame();
    In().FeedKey(k, false);
    Frame();
  }
  void Turn(float yaw) { cam->transform->SetEulerAngles({0, yaw, 0}); }
};

}  // namespace

TEST(ShooterRaycast, SemiAutomaticFiresOncePerPressAtMostOncePerFireRate) {
  RaycastFixture f;
  f.In().FeedKey(KeyCode::Mouse0, true);
  f.Frame(30);
  EXPECT_EQ(f.gun->balas, 4) << "holding the button is one shot";
  f.In().FeedKey(KeyCode::Mouse0, false);
  f.Frame();
  f.Tap(KeyCode::Mouse0);
  EXPECT_EQ(f.gun->balas, 3);
  f.Tap(KeyCode::Mouse0);  // two frames after the last shot: inside the fire rate
  EXPECT_EQ(f.gun->balas, 3);
  // These six frames put the next press ten frames, 0.167 s, after the last shot, past the 0.1 s
  // fire rate.
  f.Frame(6);
  f.Tap(KeyCode::Mouse0);
  EXPECT_EQ(f.gun->balas, 2);
}

TEST(ShooterRaycast, AutomaticFiresWhileHeldAtItsFireRate) {
  RaycastFixture f;
  f.gun->auto_ = true;
  f.In().FeedKey(KeyCode::Mouse0, true);
  f.Frame(10);  // 0.167 s: a shot at the first frame and one a tenth of a second later
  // A third shot would come 0.2 s after the first, later than these ten frames reach, so 5 - 2 = 3
  // are left.
  EXPECT_EQ(f.gun->balas, 3);
}

TEST(ShooterRaycast, ReadyOnlyWithTheViewSettledAtItsLimit) {
  struct Case {
    float startFov;
    bool aiming;
    bool ready;
  };
  // One frame takes 60 to 61.67 at the hip or 58.33 aiming, and 50 to 48.33, short of the limit.
  // From 49 the step would pass 48 and from 69 it would pass 70, so the view stops exactly on the
  // limit and the shot goes out in that same frame.
  const Case cases[] = {{70.0f, false, true}, {60.0f, false, false}, {60.0f, true, false},
                        {50.0f, true, false}, {49.0f, true, true}, {69.0f, false, true}};
  for (const Case& c : cases) {
    RaycastFixture f(c.startFov);
    // The fixture has already run a frame at the hip, which can move the view off its start (60
    // towards 70), so the start value is put back.
    f.cam->fieldOfView = c.startFov;
    f.In().FeedKey(KeyCode::Mouse1, c.aiming);
    f.In().FeedKey(KeyCode::Mouse0, true);
    f.Frame();  // 100 degrees a second moves the view 1.67 degrees a frame
    EXPECT_EQ(f.gun->s, c.ready) << c.startFov << " " << c.aiming;
    EXPECT_EQ(f.gun->balas, c.ready ? 4 : 5) << c.startFov << " " << c.aiming;
    if (c.ready) {
      EXPECT_EQ(f.cam->fieldOfView, c.aiming ? 48.0f : 70.0f);
    }
  }
}

TEST(ShooterRaycast, MarksTheZoneItHitsWithoutTakingHealth) {
  struct Case {
    float yaw;  // degrees; the body box sits 1 m to the right of the head, the wall 1 m to the left
    bool head, body, hole;
  };
  const float side = 5.7106f;  // atan(1 / 10)
  for (Case c : {Case{0.0f, true, false, false}, Case{side, false, true, false}, Case{-side, false, false, true},
                 Case{90.0f, false, false, false}}) {
    RaycastFixture f;
    f.Turn(c.yaw);
    // Counted before the shot, so a bullet hole shows as one extra object, while zombie hits and
    // misses must leave the count alone.
    const std::size_t before = f.e.LiveObjectCount();
    f.Tap(KeyCode::Mouse0);
    EXPECT_EQ(f.gun->balas, 4) << "one bullet, hit or not";
    EXPECT_EQ(f.zombie->chead, c.head) << c.yaw;
    EXPECT_EQ(f.zombie->cbody, c.body) << c.yaw;
    EXPECT_EQ(f.zombie->vida, 100.0f);
    EXPECT_EQ(f.e.LiveObjectCount(), before + (c.hole ? 1 : 0)) << c.yaw;
    EXPECT_EQ(f.gun->en.get() == f.zombie, c.head || c.body);
  }
}

TEST(ShooterRaycast, ReloadMovesWhatTheReserveHoldsAfterItsTime) {
  RaycastFixture f;
  f.Tap(KeyCode::R);
  EXPECT_FALSE(f.gun->rr) << "a full magazine does not reload";
  f.Turn(90.0f);
  for (int i = 0; i < 4; ++i) {
    f.Tap(KeyCode::Mouse0);
    // Tap and wait make eight frames, 0.133 s, between presses, so the fire rate lets four shots
    // through: 5 - 4 = 1.
    f.Frame(6);
  }
  ASSERT_EQ(f.gun->balas, 1);
  f.Tap(KeyCode::R);
  ASSERT_TRUE(f.gun->rr);
  f.Tap(KeyCode::Mouse0);
  EXPECT_EQ(f.gun->balas, 1) << "no shot during a reload";
  f.Frame(20);  // 0.4 s in
  EXPECT_EQ(f.gun->balas, 1);
  // Now 34 frames, about 0.57 s, since the key press, past the 0.5 s reload time. The magazine has
  // room for 4 but gets the 3 in reserve: 1 + 3 = 4.
  f.Frame(10);
  EXPECT_EQ(f.gun->balas, 4) << "only three were left in reserve";
  EXPECT_EQ(f.gun->balasReserva, 0);
  EXPECT_FALSE(f.gun->rr);
  EXPECT_TRUE(f.gun->s);
  f.Tap(KeyCode::R);
  f.Frame();
  EXPECT_FALSE(f.gun->rr) << "an empty reserve ends the reload at once";
}

TEST(ShooterRaycast, KeysAbandonAReloadWithNoBulletsMoved) {
  struct Case {
    KeyCode key;
  };
  for (Case c : {Case{KeyCode::E}, Case{KeyCode::Q}, Case{KeyCode::V}}) {
    RaycastFixture f;
    f.Turn(90.0f);
    f.Tap(KeyCode::Mouse0);
    f.Tap(KeyCode::R);
    ASSERT_TRUE(f.gun->rr);
    ASSERT_GT(f.gun->r, 0.0f);
    f.Tap(c.key);
    EXPECT_FALSE(f.gun->rr) << KeyName(c.key);
    EXPECT_EQ(f.gun->r, 0.0f);
    // A full second, twice the reload time: a reload still running would have ended with 5 in the
    // magazine and 2 in reserve.
    f.Frame(60);
    EXPECT_EQ(f.gun->balas, 4) << KeyName(c.key);
    EXPECT_EQ(f.gun->balasReserva, 3);
    f.Tap(KeyCode::Mouse0);
    EXPECT_EQ(f.gun->balas, 3) << "ready again";
  }
}

TEST(ShooterRaycast, TheRangeAimsAndMarksAHeadWithTheMouse) {
  Engine e;
  scenes::RegisterRaycastRange(e);
  ASSERT_TRUE(e.LoadScene(scenes::kRaycastRange));
  auto* gun = e.FindObjectOfType<ShooterRaycast>();
  ASSERT_NE(gun, nullptr);
  Input& in = e.Service<Input>();
  in.FeedKey(KeyCode::Mouse1, true);
  // Half a second lets the view settle at the aim limit. The shot below depends on it, as the gun
  // holds fire while the view is still moving.
  for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60.0);
  ASSERT_EQ(gun->cam->fieldOfView, ShooterRaycast::kAimFov);
  in.FeedKey(KeyCode::Mouse0, true);
  e.Frame(1.0 / 60.0);
  EXPECT_EQ(gun->balas, gun->balasCargador - 1);
  ASSERT_TRUE(gun->en) << "the middle zombie stands on the view axis";
  EXPECT_EQ(gun->en->vida, 100.0f);
  // "Fire2" is the right button too: aiming slows the sprint, the hip gives it back.
  ASSERT_TRUE(gun->fpc);
  EXPECT_EQ(gun->fpc->SprintSpeed, 4.0f);
  in.FeedKey(KeyCode::Mouse1, false);
  for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60.0);
  EXPECT_EQ(gun->fpc->SprintSpeed, 7.5f);
}
