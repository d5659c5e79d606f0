#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "player/DamageDirection.h"
#include "player/FirstPersonController2.h"
#include "player/HitMarker.h"
#include "player/Player.h"
#include "player/PointsFloat.h"
#include "player/ViewShake.h"
#include "scenes/zombies/ZombieArena.h"
#include "weapons/BlastFeel.h"
#include "weapons/Explosive.h"
#include "weapons/GrenadeInsta.h"
#include "weapons/GrenadeScript.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "zombies/Enemy.h"
#include "zombies/Spawneador.h"

using namespace platform;

// What a blow shows and tells the player, in the yard with the real zombies, guns and effects.
namespace {

struct Yard {
  Engine engine;
  scenes::ZombieArena arena;
  Yard() {
    engine.log.echoLevel = LogLevel::Error;
    scenes::RegisterZombieArena(engine, Spawneador::Easy, &arena);
    EXPECT_TRUE(engine.LoadScene("ZombieArena"));
    arena.spawner->SetEnabled(false);
    Steps(2);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02);
  }
  Player& P() { return *arena.rig.player; }
  // A zombie of the medium kind, walking at the player from a point.
  Enemy* Zombie(Vector3 at) {
    GameObject* z = engine.Instantiate(*arena.zombies.medium->gameObject, at, Quaternion::identity());
    Steps(1);
    return z->GetComponent<Enemy>();
  }
  // Turns the body and the camera so the view's centre lies on a point.
  void AimAt(Vector3 point) {
    Transform& body = arena.rig.body->transform;
    const Vector3 eye = arena.rig.camera->transform->Position();
    const Vector3 d = point - eye;
    const float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
    body.SetRotation(Quaternion::Euler(0, yaw, 0));
    arena.rig.look->cameraPitch = pitch;
    arena.rig.camera->transform->SetLocalRotation(Quaternion::Euler(pitch, 0, 0));
  }
  // One pistol shot at a point; returns once the round has left.
  void ShootAt(Vector3 point) {
    Shooter* gun = arena.rig.pistol;
    const int before = gun->CargadorOculto;
    AimAt(point);
    arena.rig.weapons->AutoShootOn();
    for (int i = 0; i < 30 && gun->CargadorOculto == before; ++i) {
      AimAt(point);
      Steps(1);
    }
    arena.rig.weapons->AutoShootOff();
    ASSERT_LT(gun->CargadorOculto, before);
  }
  // Text of the newest floating figure shown.
  std::string Floating() {
    std::string out;
    for (const Ref<Text>& t : arena.rig.body->GetComponent<PointsFloat>()->slots)
      if (t && t->gameObject->ActiveSelf()) out = t->text;
    return out;
  }
  // No two floating figures shown over each other.
  bool FiguresApart() {
    std::vector<Rect> shown;
    for (const Ref<Text>& t : arena.rig.body->GetComponent<PointsFloat>()->slots)
      if (t && t->gameObject->ActiveSelf()) shown.push_back(t->GetComponent<UIRect>()->ScreenRect());
    for (std::size_t i = 0; i < shown.size(); ++i)
      for (std::size_t j = i + 1; j < shown.size(); ++j)
        if (shown[i].x < shown[j].x + shown[j].width && shown[j].x < shown[i].x + shown[i].width &&
            shown[i].y < shown[j].y + shown[j].height && shown[j].y < shown[i].y + shown[i].height)
          return false;
    return true;
  }
  int Count(const std::string& prefix) {
    int n = 0;
    for (GameObject* go : engine.AllObjects())
      if (go->name.rfind(prefix, 0) == 0) ++n;
    return n;
  }
};

}  // namespace

TEST(BlowFeedback, HitsShowTheirMarkerThePointsEarnedAndBlood) {
  Yard y;
  Enemy* z = y.Zombie({0, 0, 7});
  HitMarker* marker = y.arena.rig.body->GetComponent<HitMarker>();
  ASSERT_TRUE(marker && marker->marker);
  EXPECT_FALSE(marker->marker->gameObject->ActiveSelf());
  const int marksBefore = y.Count("EnemyImpactMark");

  // A body hit: the white marker and "+10" by the counter; blood sprays and marks the ground.
  y.ShootAt(z->body->WorldCenter());
  y.Steps(1);
  EXPECT_TRUE(marker->marker->gameObject->ActiveSelf());
  EXPECT_EQ(marker->last, HitMarker::Kind::Hit);
  EXPECT_EQ(y.Floating(), "+10");
  bool spraying = false;
  for (ParticleBurst* b : y.engine.FindObjectsOfType<ParticleBurst>())
    if (b->transform->Root()->gameObject->name.rfind("EnemyImpact", 0) == 0 && !b->Particles().empty()) spraying = true;
  EXPECT_TRUE(spraying) << "a spray of drops, not a ball";
  EXPECT_GT(y.Count("EnemyImpactMark"), marksBefore) << "a mark where the blood lands";
  for (GameObject* go : y.engine.AllObjects()) {
    if (go->name.rfind("EnemyImpactMark", 0) != 0) continue;
    EXPECT_NEAR(go->transform.Position().y, 0.0f, 0.05f) << "on the ground";
  }
  y.Steps(20);
  EXPECT_FALSE(marker->marker->gameObject->ActiveSelf()) << "a marker is a flick";

  // A head hit: the yellow marker. Its points, coming so soon, add to the figure still rising.
  y.ShootAt(z->head->WorldCenter());
  y.Steps(1);
  EXPECT_EQ(marker->last, HitMarker::Kind::Head);
  EXPECT_GT(marker->marker->color.g, 0.6f);
  EXPECT_LT(marker->marker->color.b, 0.5f);
  EXPECT_EQ(y.Floating(), "+20");

  // Quick head shots while one more would not kill: their figures never lie over each other.
  const float headBlow = y.arena.rig.pistol->damage * 1.7f;
  for (int i = 0; i < 10 && z->vida > headBlow; ++i) {
    for (int k = 0; k < 8; ++k) {
      y.Steps(1);
      ASSERT_TRUE(y.FiguresApart()) << "shot " << i << ", frame " << k;
    }
    y.ShootAt(z->head->WorldCenter());
  }
  // A pause, then the last head shot: the red kill marker and the kill's points.
  y.Steps(40);
  y.ShootAt(z->head->WorldCenter());
  ASSERT_LE(z->vida, 0.0f);
  y.Steps(1);
  EXPECT_EQ(marker->last, HitMarker::Kind::Kill);
  EXPECT_GT(marker->marker->color.r, 0.9f);
  EXPECT_LT(marker->marker->color.g, 0.3f);
  EXPECT_EQ(y.Floating(), "+100");
}

TEST(BlowFeedback, ABiteShowsARedArcOnItsSideThatFollowsTheTurnAndFades) {
  Yard y;
  DamageDirection* arcs = y.arena.rig.body->GetComponent<DamageDirection>();
  ASSERT_NE(arcs, nullptr);
  const float yaw = y.arena.rig.body->transform.EulerAngles().y;
  // Behind the player: it walks up and bites his back.
  const Vector3 behind = y.arena.rig.body->transform.TransformPoint({0, 0, -4});
  Enemy* z = y.Zombie(behind);
  int steps = 0;
  while (y.P().vida == 100 && steps++ < 1000) {
    y.arena.rig.body->transform.SetRotation(Quaternion::Euler(0, yaw, 0));
    y.Steps(1);
  }
  ASSERT_LT(y.P().vida, 100) << "bitten";
  y.engine.Destroy(z->gameObject);
  y.Steps(1);
  EXPECT_GT(arcs->Strength(4), 0.5f) << "the arc behind";
  EXPECT_TRUE(arcs->arcs[4]->gameObject->ActiveSelf());
  EXPECT_FLOAT_EQ(arcs->Strength(0), 0.0f) << "nothing ahead";
  // Turned round, the bite's side is now ahead.
  y.arena.rig.body->transform.SetRotation(Quaternion::Euler(0, yaw + 180.0f, 0));
  y.Steps(1);
  EXPECT_GT(arcs->Strength(0), 0.3f);
  EXPECT_FLOAT_EQ(arcs->Strength(4), 0.0f);
  // About a second later it has faded away.
  y.Steps(50);
  for (std::size_t i = 0; i < DamageDirection::kArcs; ++i) {
    EXPECT_FLOAT_EQ(arcs->Strength(i), 0.0f);
    EXPECT_FALSE(arcs->arcs[i]->gameObject->ActiveSelf());
  }
}

TEST(BlowFeedback, AGrenadeBlastFlashesSmokesRumblesAndShakesTheViewByDistance) {
  struct Case {
    float distance;
    bool shakes;
  };
  float last = 2.0f;
  for (const Case c : {Case{4.5f, true}, Case{9.0f, true}, Case{30.0f, false}}) {
    SCOPED_TRACE(c.distance);
    Yard y;
    ViewShake* shake = y.arena.rig.viewShake->GetComponent<ViewShake>();
    ASSERT_NE(shake, nullptr);
    const GameObject& grenade = *y.arena.rig.grenades->Grenade->GetComponent<GrenadeInsta>()->Grenade;
    const Vector3 at = y.arena.rig.body->transform.TransformPoint({0, 0.2f, c.distance});
    GameObject* g = y.engine.Instantiate(grenade, at, Quaternion::identity());
    g->GetComponent<Explosive>()->TimeToActivate = 0.05f;
    g->GetComponent<Explosive>()->damage = 300.0f;
    float strongest = 0.0f;
    BlastFeel* feel = nullptr;
    for (int i = 0; i < 5; ++i) {
      y.Steps(1);
      strongest = std::max(strongest, shake->strength);
      if (!feel) feel = y.engine.FindObjectOfType<BlastFeel>();
    }
    ASSERT_NE(feel, nullptr);
    EXPECT_EQ(y.P().vida, 100) << "out of the blast's reach";
    if (c.shakes) {
      EXPECT_GT(strongest, 0.0f);
      EXPECT_LT(strongest, last) << "nearer blasts shake harder";
      last = strongest;
      // The shake turns its own link while the recoil kicks the link above it: both show at once.
      y.arena.rig.weapons->AutoShootOn();
      y.Steps(2);
      y.arena.rig.weapons->AutoShootOff();
      const Transform& shaken = y.arena.rig.viewShake->transform;
      const Transform& kicked = *shaken.Parent();
      EXPECT_GT(Quaternion::Angle(shaken.LocalRotation(), Quaternion::identity()), 0.01f);
      EXPECT_GT(Quaternion::Angle(kicked.LocalRotation(), Quaternion::identity()), 0.01f);
    } else {
      EXPECT_EQ(strongest, 0.0f) << "too far to feel";
    }
    // The flash lights the surroundings and is gone within half a second.
    ASSERT_TRUE(feel->flash);
    y.Steps(25);
    EXPECT_FALSE(feel->flash->gameObject->ActiveSelf());
    // The smoke lingers for seconds; the sound's tail is still heard at three.
    y.Steps(80);
    float smoke = 0.0f;
    for (const Ref<MeshRenderer>& r : feel->smoke) smoke = std::max(smoke, r->material->color.a);
    EXPECT_GT(smoke, 0.1f);
    y.Steps(40);
    ASSERT_NE(y.engine.FindObjectOfType<BlastFeel>(), nullptr);
    EXPECT_TRUE(feel->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_GT(feel->GetComponent<AudioSource>()->clip->Length(), 3.0f);
    y.Steps(60);
    EXPECT_EQ(y.engine.FindObjectOfType<BlastFeel>(), nullptr) << "and then it is gone";
  }
}
