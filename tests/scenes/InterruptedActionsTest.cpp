#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "flow/death_cam.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "player/DamageDirection.h"
#include "player/Player.h"
#include "player/RunDetect.h"
#include "scenes/SceneList.h"
#include "shop/BebidasXD.h"
#include "weapons/GrenadeScript.h"
#include "weapons/Shooter.h"
#include "tests/support/MapGame.h"
#include "weapons/WeaponController.h"

using namespace platform;

namespace {

const char* const kMaps[] = {"UFPS_SkyCity", "Map_v2"};

// A map game with the deaths and drinks this file cuts short.
struct Map : testing_support::MapGame {
  using testing_support::MapGame::MapGame;
  BebidasXD* Machine(const std::string& name) {
    for (auto* m : e.FindObjectsOfType<BebidasXD>(true))
      if (m->gameObject->name == name) return m;
    return nullptr;
  }
  // Walks into a machine's volume and taps its buy button.
  void Drink(const std::string& name) {
    BebidasXD* m = Machine(name);
    ASSERT_NE(m, nullptr) << name;
    StandIn(m);
    ASSERT_TRUE(m->buyButton->gameObject->ActiveInHierarchy()) << name;
    Tap(At(m->buyButton->gameObject));
  }
  // Killed by a bite from the left, with the Chance drink's revival coming five seconds later.
  void DieAndComeBack() {
    DamageDirection::From(player, player->gameObject->transform.TransformPoint({-1, 0, 0}));
    player->vida = 0;
    Steps(2);
    ASSERT_TRUE(player->murio);
    Steps(4 * 50 + 5);
    ASSERT_TRUE(e.Find("Canvas")) << "the HUD is back";
    for (const auto& arc : player->gameObject->GetComponent<DamageDirection>()->arcs)
      EXPECT_FALSE(arc->gameObject->ActiveSelf()) << "the fatal bite's arc is over";
    Steps(50);
    ASSERT_FALSE(player->murio);
  }
  Shooter* Gun() { return player->weapon->Active(); }
};

}  // namespace

// Killed in the middle of something and revived by the Chance drink: the revived player holds his
// gun only and it answers the fire button, and the fatal bite's arc does not show over his return. A drink the death cut short is over: its arm is gone, its
// later events do not come (no Juggernaut health on top of the revival's 80 of 100, which would let
// him drink it again), and switching guns works. A grenade in hand, even wound up with the finger
// still on the throw button, is put away unthrown.
TEST(InterruptedActions, ARevivalEndsWhatTheDeathCutShort) {
  struct Case {
    const char* what;
    std::function<void(Map&)> begin;
  };
  const Case cases[] = {
      {"drinking Juggernaut", [](Map& g) { g.Drink("Health"); g.Steps(20); }},
      {"drinking Powered", [](Map& g) { g.Drink("Powered"); g.Steps(40); }},
      {"a grenade in hand", [](Map& g) { g.Tap(g.At("GrenadeButton")); }},
      {"a grenade wound up", [](Map& g) {
         g.Tap(g.At("GrenadeButton"));
         g.in.FeedTouch(1, TouchAction::Down, g.At("ThrowButton"));
         g.Steps(10);
       }},
  };
  for (const char* map : kMaps) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(map) + ", " + c.what);
      Map g(map);
      g.player->points = 50000;
      g.player->hasChance = true;
      GrenadeScript* hand = g.player->grenadeScript.get();
      const int grenades = hand->quantity;
      c.begin(g);
      g.DieAndComeBack();
      g.in.FeedTouch(1, TouchAction::Up, g.At("ThrowButton"));
      g.Steps(3 * 50);
      EXPECT_EQ(g.player->vida, 80);
      EXPECT_EQ(g.player->vidaPrivada, 100);
      EXPECT_FALSE(g.player->isDrinking);
      EXPECT_FALSE(g.e.Find("PerkArm")) << "the drinking arm is gone";
      EXPECT_FALSE(hand->g);
      EXPECT_FALSE(hand->Grenade->ActiveSelf()) << "the grenade hand is away";
      EXPECT_EQ(hand->quantity, grenades) << "nothing was thrown";
      ASSERT_TRUE(g.player->weapon->Arma1->ActiveSelf()) << "the gun in hand is shown";
      const int mag = g.Gun()->CargadorOculto;
      g.Tap(g.At("FireButton"));
      g.Steps(5);
      EXPECT_EQ(g.Gun()->CargadorOculto, mag - 1) << "and it fires";
      g.Tap(g.At("SwitchButton"));
      g.Steps(20);
      EXPECT_TRUE(g.player->weapon->a2s) << "guns switch";
    }
  }
}

// On a keyboard, a key let go while the controls were not listening (the game paused, the player
// dead) still ends what its press began: the sprint stops, so the gun fires again, and the
// statistics held up with Tab go away.
TEST(InterruptedActions, KeysLetGoWhileTheControlsWereNotListening) {
  struct Case {
    const char* what;
    KeyCode key;
    bool dead;  // let go while dead (else while paused)
  };
  const Case cases[] = {{"sprint in the pause", KeyCode::LeftShift, false},
                        {"sprint while dead", KeyCode::LeftShift, true},
                        {"statistics in the pause", KeyCode::Tab, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Map g("UFPS_SkyCity");
    g.player->hasChance = true;
    g.in.Feed(InputEvent::DeviceEvent(InputDevice::KeyboardMouse));
    g.in.FeedKey(c.key, true);
    g.Steps(5);
    auto* run = g.player->gameObject->GetComponent<RunDetect>();
    ASSERT_TRUE(c.key == KeyCode::Tab ? g.player->panel->ActiveSelf() : run->isRunning);
    if (c.dead) {
      g.player->vida = 0;
      g.Steps(20);
      g.in.FeedKey(c.key, false);
      g.Steps(5 * 50);
      ASSERT_FALSE(g.player->murio);
    } else {
      g.Key(KeyCode::Escape);
      ASSERT_FLOAT_EQ(g.e.time.timeScale, 0.0f);
      g.in.FeedKey(c.key, false);
      g.Steps(5);
      g.Key(KeyCode::Escape);
    }
    g.Steps(2);
    EXPECT_FALSE(run->isRunning);
    EXPECT_FALSE(g.player->panel->ActiveSelf());
    const int mag = g.Gun()->CargadorOculto;
    g.Key(KeyCode::Mouse0);
    g.Steps(5);
    EXPECT_EQ(g.Gun()->CargadorOculto, mag - 1) << "the gun fires";
  }
}
