#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "scenes/common/Explosives.h"
#include "weapons/Bala.h"
#include "weapons/Proyectil.h"
#include "weapons/ShooterExplosive.h"

using namespace platform;

namespace {

// An empty world with a floor far below, so a round flying level meets only what a test puts there.
class LauncherWorld : public ::testing::Test {
 protected:
  Engine engine;

  void SetUp() override {
    engine.log.echoLevel = LogLevel::Error;
    GameObject* floor = engine.CreateGameObject("Floor");
    floor->SetTag("Enviroment");
    floor->transform.SetPosition({0, -50, 0});
    floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
  }

  GameObject* Block(const char* tag, Vector3 at, Vector3 size, bool trigger = false) {
    GameObject* b = engine.CreateGameObject(tag);
    b->SetTag(tag);
    b->transform.SetPosition(at);
    auto* box = b->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return b;
  }

  // A launcher round fired along +z from the origin.
  GameObject* Fire(float speed) {
    GameObject* round = scenes::MakeLauncherRound(engine, 3.0f);
    GameObject* copy = engine.Instantiate(*round, {0, 1, 0}, Quaternion::identity());
    auto* body = copy->GetComponent<Rigidbody>();
    body->useGravity = false;
    body->velocity = {0, 0, speed};
    return copy;
  }

  int Blasts() const {
    int n = 0;
    for (GameObject* go : engine.AllObjects())
      if (go->name.rfind("LauncherBlast", 0) == 0) ++n;
    return n;
  }

  void Step() { engine.Frame(engine.time.fixedDeltaTime); }
};

}  // namespace

TEST_F(LauncherWorld, RoundThatMeetsNothingIsGoneAfterOnePointTwoSeconds) {
  Ref<GameObject> round = Fire(5.0f);
  for (int i = 0; i < 59; ++i) Step();
  EXPECT_TRUE(round);
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_FALSE(round);
  EXPECT_EQ(Blasts(), 0);
}

// One zombie collider in the way: exactly one blast, and the round stops there.
TEST_F(LauncherWorld, RoundOnAZombieLeavesOneBlastAndStops) {
  Block("Enemy", {0, 1, 4}, {0.5f, 1.6f, 0.3f}, true);
  Ref<GameObject> round = Fire(10.0f);
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_EQ(Blasts(), 1);
  ASSERT_TRUE(round);
  EXPECT_FALSE(round->ActiveSelf());
  EXPECT_LT(round->transform.Position().z, 4.5f);
}

// A round fast enough to cross a thin wall between two steps is still stopped at the wall; an
// untagged wall lets it through.
TEST_F(LauncherWorld, FastRoundCannotPassAThinWall) {
  struct Case {
    const char* tag;
    int blasts;
  };
  for (const Case& c : {Case{"Enviroment", 1}, Case{"Untagged", 0}}) {
    SCOPED_TRACE(c.tag);
    Ref<GameObject> wall = Block(c.tag, {0, 1, 5}, {4, 4, 0.05f});
    Ref<GameObject> round = Fire(90.0f);  // 1.8 m a step
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(Blasts(), c.blasts);
    if (c.blasts) {
      for (GameObject* go : engine.AllObjects())
        if (go->name.rfind("LauncherBlast", 0) == 0) {
          EXPECT_NEAR(go->transform.Position().z, 4.97f, 0.05f);
        }
    } else {
      ASSERT_TRUE(round);
      EXPECT_GT(round->transform.Position().z, 6.0f);
    }
    engine.Destroy(wall.get());
    if (round) engine.Destroy(round.get());
    for (GameObject* go : engine.AllObjects())
      if (go->name.rfind("LauncherBlast", 0) == 0) engine.Destroy(go);
    Step();
  }
}

TEST_F(LauncherWorld, ProyectilIsCaughtByItsSweptTestThroughAThinWall) {
  Block("Enviroment", {0, 1, 0.3f}, {4, 4, 0.05f});
  GameObject* p = engine.CreateGameObject("Proyectil");
  p->transform.SetPosition({0, 1, 0});
  p->AddComponent<Proyectil>();
  Ref<GameObject> ref = p;
  engine.Frame(0.02);  // starts
  EXPECT_TRUE(ref);
  engine.Frame(0.3);  // 0.6 m in one frame: from in front of the wall to past it
  EXPECT_FALSE(ref);
}

namespace {

// A stand-alone launcher with a magazine of two, a reserve of three and a round template.
class StandAloneLauncher : public LauncherWorld {
 protected:
  ShooterExplosive* l = nullptr;

  void SetUp() override {
    LauncherWorld::SetUp();
    GameObject* go = engine.CreateGameObject("Launcher");
    go->AddComponent<AudioSource>();
    l = go->AddComponent<ShooterExplosive>();
    l->balas = 2;
    l->reserva = 3;
    l->fireRate = 0.5f;
    l->reloadTime = 1.0f;
    l->auto_ = true;
    l->bulletSpeed = 5.0f;
    l->bulletTemplate = scenes::MakeLauncherRound(engine, 3.0f);
    GameObject* spawn = engine.CreateGameObject("Spawn", &go->transform);
    spawn->transform.SetLocalPosition({0, 1, 0});
    l->bulletSpawnPoint = spawn;
    engine.Frame(0.02);
  }

  int Rounds() const {
    int n = 0;
    for (GameObject* go : engine.AllObjects())
      if (go->name.rfind("LauncherRound", 0) == 0) ++n;
    return n;
  }
};

}  // namespace

TEST_F(StandAloneLauncher, HeldTriggerFiresOncePerFireRateUntilTheMagazineIsEmpty) {
  l->autoShootOn();
  engine.Frame(0.02);
  EXPECT_EQ(l->CargadorOculto, 1);
  for (int i = 0; i < 24; ++i) engine.Frame(0.02);  // 0.48 s: inside the fire rate
  EXPECT_EQ(l->CargadorOculto, 1);
  for (int i = 0; i < 2; ++i) engine.Frame(0.02);
  EXPECT_EQ(l->CargadorOculto, 0);
  EXPECT_EQ(Rounds(), 2);
  for (int i = 0; i < 60; ++i) engine.Frame(0.02);
  EXPECT_EQ(l->CargadorOculto, 0) << "an empty magazine holds the trigger without firing";
}

// A reload lasts reloadTime from its first step and fills up to the magazine or the reserve.
TEST_F(StandAloneLauncher, ReloadTakesItsTimeAndStopsAtTheReserve) {
  l->CargadorOculto = 0;
  l->reloadbutton();
  engine.Frame(0.02);  // first reload step
  ASSERT_TRUE(l->isReloading);
  for (int i = 0; i < 49; ++i) engine.Frame(0.02);  // 0.98 s later
  EXPECT_EQ(l->CargadorOculto, 0);
  engine.Frame(0.02);  // 1.0 s
  EXPECT_EQ(l->CargadorOculto, 2);
  EXPECT_EQ(l->ReservaOculto, 1);
  EXPECT_FALSE(l->isReloading);
  l->CargadorOculto = 0;
  l->reloadbutton();
  for (int i = 0; i < 60; ++i) engine.Frame(0.02);
  EXPECT_EQ(l->CargadorOculto, 1) << "the reserve ran out";
  EXPECT_EQ(l->ReservaOculto, 0);
  l->reloadbutton();
  EXPECT_FALSE(l->rr) << "nothing left to load";
}
