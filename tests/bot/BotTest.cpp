#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "flow/GoogleAds.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "bot/Bot.h"
#include "player/Player.h"
#include "scenes/zombies/ZombieTemplates.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

using namespace platform;
using testing_support::PlayerScene;

namespace {

// A stand-in zombie: a root tagged "TargetFollow" with a body box tagged "Enemy" at chest height.
GameObject* Dummy(Engine& e, Vector3 at) {
  GameObject* root = e.CreateGameObject("Dummy");
  root->SetTag("TargetFollow");
  root->SetLayer(Layers::IgnoreRaycast);
  root->transform.SetPosition(at);
  GameObject* body = e.CreateGameObject("DummyBody", &root->transform);
  body->SetTag("Enemy");
  body->transform.SetLocalPosition({0, 1.2f, 0});
  body->AddComponent<BoxCollider>()->SetSize({0.5f, 0.9f, 0.3f});
  return root;
}

// Degrees between where the player's camera looks and the direction to a point.
float AimError(const scenes::PlayerRig& rig, Vector3 point) {
  Transform* cam = rig.camera->transform;
  Vector3 want = (point - cam->Position()).normalized();
  float c = Vector3::Dot(cam->Forward(), want);
  return std::acos(std::fmin(1.0f, std::fmax(-1.0f, c))) * Mathf::Rad2Deg;
}

}  // namespace

// A zombie in plain sight off to one side: the bot turns onto it with the look pad, takes the
// automatic gun and fires through the HUD's fire button.
TEST(Bot, TurnsOntoAVisibleZombieAndShoots) {
  PlayerScene s([](Engine& e, scenes::PlayerRig&) { Dummy(e, {6, 0, 5}); });
  Bot bot(s.engine, 7);
  const Vector3 chest{6, 1.2f, 5};
  for (int i = 0; i < 150; ++i) {
    bot.Act();
    s.Steps(1);
  }
  EXPECT_LT(AimError(s.rig, chest), 4.0f);
  EXPECT_TRUE(s.rig.weapons->a2s) << "the bot takes the automatic gun";
  EXPECT_FALSE(s.rig.rifle->aim) << "a near zombie is shot from the hip";
  EXPECT_GT(bot.FirePresses(), 0);
  EXPECT_LT(s.rig.rifle->CargadorOculto, s.rig.rifle->balas - 5) << "the shots went through the real gun";
}

// A far zombie is shot down the sights: the aim button, then the fire button.
TEST(Bot, AimsAtAFarZombie) {
  PlayerScene s([](Engine& e, scenes::PlayerRig&) { Dummy(e, {-12, 0, 9}); });
  Bot bot(s.engine, 7);
  for (int i = 0; i < 200; ++i) {
    bot.Act();
    s.Steps(1);
  }
  EXPECT_TRUE(s.rig.weapons->a2s);
  EXPECT_TRUE(s.rig.rifle->aim);
  EXPECT_LT(AimError(s.rig, {-12, 1.2f, 9}), 2.0f);
  EXPECT_LT(s.rig.rifle->CargadorOculto + s.rig.rifle->ReservaOculto, s.rig.rifle->balas + s.rig.rifle->reserva);
}

// Seen only through a ray cast: behind a wall the zombie is not there for the bot, which neither
// shoots nor locks onto it.
TEST(Bot, DoesNotSeeThroughWalls) {
  // The scene's wall spans x -10..10 at z = 12; the dummy stands right behind it.
  PlayerScene s([](Engine& e, scenes::PlayerRig&) { Dummy(e, {0, 0, 15}); });
  Bot bot(s.engine, 7);
  for (int i = 0; i < 200; ++i) {
    bot.Act();
    s.Steps(1);
    ASSERT_EQ(bot.VisibleZombies(), 0) << "frame " << i;
  }
  EXPECT_EQ(bot.FirePresses(), 0);
}

// A zombie close by: the bot backs away from it while it shoots.
TEST(Bot, BacksAwayFromANearZombie) {
  PlayerScene s([](Engine& e, scenes::PlayerRig&) { Dummy(e, {0, 0, 3}); });
  Bot bot(s.engine, 7);
  const Vector3 zombie{0, 0, 3};
  const float start = (s.rig.body->transform.Position() - zombie).magnitude();
  for (int i = 0; i < 100; ++i) {
    bot.Act();
    s.Steps(1);
  }
  EXPECT_GT((s.rig.body->transform.Position() - zombie).magnitude(), start + 1.5f);
}

// A zombie in front and a wall at the back: the bot backs off the way with room, along the wall,
// instead of pressing into it.
TEST(Bot, BacksAlongAWallNotIntoIt) {
  PlayerScene s([](Engine& e, scenes::PlayerRig&) {
    Dummy(e, {0, 0, 3});
    GameObject* back = e.CreateGameObject("BackWall");
    back->SetTag("Enviroment");
    back->transform.SetPosition({0, 1.5f, -1.5f});
    back->AddComponent<BoxCollider>()->SetSize({20, 3, 1});
  });
  Bot bot(s.engine, 7);
  const Vector3 zombie{0, 0, 3};
  const Vector3 from = s.rig.body->transform.Position();
  for (int i = 0; i < 100; ++i) {
    bot.Act();
    s.Steps(1);
  }
  const Vector3 to = s.rig.body->transform.Position();
  EXPECT_GT(std::fabs(to.x - from.x), 1.5f) << "sideways along the wall";
  EXPECT_GT((to - zombie).magnitude(), (from - zombie).magnitude() + 1.0f);
}

// A magazine running low while the only zombie in sight is far: the bot reloads then (the reload
// button, before it would fire the last rounds); with one near it keeps firing instead.
TEST(Bot, ReloadsWhileTheNearestZombieIsFar) {
  struct Case {
    const char* name;
    Vector3 zombie;
    bool reloads;
  } cases[] = {{"far", {-14, 0, 10}, true}, {"near", {3, 0, 5}, false}};
  for (const Case& c : cases) {
    PlayerScene s([&](Engine& e, scenes::PlayerRig&) { Dummy(e, c.zombie); });
    Bot bot(s.engine, 7);
    // Let the bot take the automatic gun and find the zombie, then leave it a few rounds.
    ASSERT_GE(s.StepsUntil([&] {
      bot.Act();
      return s.rig.weapons->a2s && s.rig.rifle->HasStarted() && bot.VisibleZombies() > 0;
    }, 300), 0) << c.name;
    s.rig.rifle->CargadorOculto = 6;
    int fewest = 6;
    bool reloaded = false;
    for (int i = 0; i < 150 && !reloaded; ++i) {
      bot.Act();
      s.Steps(1);
      fewest = std::min(fewest, s.rig.rifle->CargadorOculto);
      reloaded = s.rig.rifle->isReloading;
    }
    EXPECT_EQ(reloaded && fewest > 0, c.reloads) << c.name << ": fewest rounds " << fewest;
  }
}

// Dead with the revival offer open, the bot taps the offer's advert button; the advert card that
// comes up is closed with its own control once it may be, and the bot plays on.
TEST(Bot, AcceptsTheRevivalOfferAndClosesTheAdvert) {
  PlayerScene s([](Engine& e, scenes::PlayerRig& rig) {
    e.log.sink = [](const LogLine&) {};
    e.CreateGameObject("ad")->AddComponent<GoogleAds>();
    rig.player->hasAdChance = true;
  });
  Bot bot(s.engine, 3);
  auto play = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      bot.Act();
      s.Steps(1);
    }
  };
  play(30);  // the offline adverts load
  s.rig.player->vida = 0;
  play(10);
  EXPECT_EQ(bot.OffersAccepted(), 1);
  EXPECT_TRUE(s.rig.player->revivedWithAd);
  EXPECT_TRUE(s.engine.Find("AdvertCard")) << "the rewarded advert is up";
  play(6 * 50);
  EXPECT_FALSE(s.engine.Find("AdvertCard")) << "closed by the bot";
  EXPECT_TRUE(s.rig.player->murio) << "the revival runs its course in game time after the card";
  play(5 * 50);
  EXPECT_FALSE(s.rig.player->murio) << "revived";
}

// With no zombie about, the bot walks onto a power-up it can see and so takes it.
TEST(Bot, WalksOntoAPowerUpInSight) {
  GameObject* box = nullptr;
  PlayerScene s([&](Engine& e, scenes::PlayerRig&) {
    e.log.sink = [](const LogLine&) {};
    const auto templates = scenes::MakePowerUpTemplates(e);
    box = e.Instantiate(*templates[1], {3, 1, 5}, Quaternion::identity());
  });
  s.rig.pistol->ReservaOculto = 0;
  s.rig.rifle->ReservaOculto = 0;
  Bot bot(s.engine, 5);
  for (int i = 0; i < 8 * 50 && box->transform.Find("Model")->gameObject->ActiveSelf(); ++i) {
    bot.Act();
    s.Steps(1);
  }
  EXPECT_FALSE(box->transform.Find("Model")->gameObject->ActiveSelf()) << "taken";
  EXPECT_EQ(s.rig.rifle->ReservaOculto, s.rig.rifle->reserva);
}
