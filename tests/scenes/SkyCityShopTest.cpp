#include <gtest/gtest.h>

#include <string>

#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "scenes/skycity/SkyCity.h"
#include "shop/BebidasXD.h"
#include "shop/BoxController.h"
#include "shop/BuildWeapon.h"
#include "shop/BuyExplosive.h"
#include "shop/BuyWeapon.h"
#include "shop/BuyWeapon_Old.h"
#include "shop/PurchaseCount.h"
#include "shop/PurchaseRefusal.h"
#include "platform/ui/UIRect.h"
#include "platform/audio/AudioSource.h"
#include "weapons/GrenadeScript.h"
#include "shop/puerta.h"
#include "weapons/Shooter.h"
#include "zombies/Enemy.h"
#include "zombies/SpawnActivator.h"
#include "zombies/Spawneador.h"

using namespace platform;
using namespace scenes;

namespace {

struct MapScene {
  Engine engine;
  SkyCityObjects map;
  MapScene() {
    engine.log.echoLevel = LogLevel::Error;
    engine.scenes.Register(kSkyCity, [this](Engine& e) { map = BuildSkyCity(e); });
    engine.LoadScene(kSkyCity);
    engine.Frame(0.02);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02);
  }
  void Teleport(Vector3 at) {
    map.rig.body->transform.SetPosition(at);
    engine.Service<Physics>().SyncTransforms();
  }
  // Where the player stands in front of a station: the middle of its volume, on the floor.
  void StandAt(const Component* station) {
    const auto* box = station->gameObject->GetComponent<BoxCollider>();
    Vector3 c = station->gameObject->transform.TransformPoint(box->Center());
    c.y = station->gameObject->transform.Position().y;
    Teleport(c);
  }
  Player& P() { return *map.rig.player; }
};

// Hiding a parent counts as hiding the component, and a null component counts as not shown.
bool Shown(const Component* c) { return c && c->gameObject->ActiveInHierarchy(); }

}  // namespace

// Every station shows its prompt and its button once the player walks into its volume.
TEST(SkyCityShop, EveryStationPromptsThePlayerInFrontOfIt) {
  struct Case {
    const char* what;
    std::function<const Component*(SkyCityShop&)> station;
    std::function<const Text*(SkyCityShop&)> prompt;
    std::function<const Button*(SkyCityShop&)> button;
    std::string text;
  };
  const Case cases[] = {
      {"MP5 wall", [](SkyCityShop& s) { return s.mp5Wall; }, [](SkyCityShop& s) { return s.mp5Wall->buy.get(); },
       [](SkyCityShop& s) { return s.mp5Wall->buyButton.get(); }, "Press to buy MP5 (1000)"},
      {"shotgun wall", [](SkyCityShop& s) { return s.shotgunWall; },
       [](SkyCityShop& s) { return s.shotgunWall->buy.get(); },
       [](SkyCityShop& s) { return s.shotgunWall->buyButton.get(); }, "Press to buy Remington (1250)"},
      {"keyboard wall", [](SkyCityShop& s) { return s.keyboardWall; },
       [](SkyCityShop& s) { return s.keyboardWall->buy.get(); }, [](SkyCityShop&) { return nullptr; },
       "Presione F para comprar M14 (1500)"},
      {"box", [](SkyCityShop& s) { return s.box; }, [](SkyCityShop& s) { return s.box->text.get(); },
       [](SkyCityShop& s) { return s.box->buy.get(); }, "Press to buy weapon. Cost: 950"},
      {"upgrade", [](SkyCityShop& s) { return s.upgrade; }, [](SkyCityShop& s) { return s.upgrade->papText.get(); },
       [](SkyCityShop& s) { return s.upgrade->buildButton.get(); }, "Press to upgrade a weapon. Cost: 5000"},
      {"grenades", [](SkyCityShop& s) { return s.grenades; }, [](SkyCityShop& s) { return s.grenades->buy.get(); },
       [](SkyCityShop&) { return nullptr; }, "Grenade Stock is full"},
      {"yard door", [](SkyCityShop& s) { return s.doors[0]; }, [](SkyCityShop& s) { return s.doors[0]->text.get(); },
       [](SkyCityShop& s) { return s.doors[0]->buyButton.get(); }, "Press to open. Cost: 750"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapScene s;
    const Component* station = c.station(s.map.shop);
    ASSERT_NE(station, nullptr);
    EXPECT_FALSE(Shown(c.prompt(s.map.shop)));
    s.StandAt(station);
    s.Steps(3);
    EXPECT_TRUE(Shown(c.prompt(s.map.shop)));
    EXPECT_EQ(c.prompt(s.map.shop)->text, c.text);
    if (const Button* b = c.button(s.map.shop)) {
      EXPECT_TRUE(Shown(b));
    }
  }
  // The perk machines, by name.
  for (std::size_t i = 0; i < skycity::kPerks.size(); ++i) {
    SCOPED_TRACE(skycity::kPerks[i].name);
    MapScene s;
    BebidasXD* m = s.map.shop.perks[i];
    s.StandAt(m);
    s.Steps(3);
    EXPECT_EQ(m->text->text,
              std::string("Press to buy ") + skycity::kPerks[i].name + " (" + std::to_string(skycity::kPerks[i].cost) + ")");
    EXPECT_TRUE(Shown(m->buyButton.get()));
    EXPECT_TRUE(Shown(m->infoText.get()));
  }
}

// A bought door: its pair opens too, the area's gate opens on the next step with the player inside,
// and a zombie behind it finds its way to the player.
TEST(SkyCityShop, ZombiesReachThePlayerThroughABoughtDoor) {
  MapScene s;
  s.map.spawner->SetEnabled(false);  // only the zombie placed here
  puerta* south = s.map.shop.doors[0];
  puerta* north = s.map.shop.doors[1];
  SpawnActivator* yard = s.map.gates[1];
  // The indices into gates and doors are fixed by hand; these two checks stop the test if the
  // map's order changes.
  ASSERT_EQ(yard->gameObject->name, "Gate_Yard");
  ASSERT_EQ(yard->puerta.get(), south);

  // A zombie in the yard, the player in the plaza by the south door.
  GameObject* z = s.engine.Instantiate(*s.map.zombies.low->gameObject, {-18.0f, 0, -6.0f}, Quaternion::identity());
  s.StandAt(south);
  // No frame runs between the two moves, so he starts 2.2 units along +x from the door's origin,
  // on the plaza side.
  s.Teleport(south->transform->Position() + Vector3{2.2f, 0, 0});
  // Enough health to survive many hits, and a marker too: any value other than 100000 later means
  // he was hit.
  s.P().vida = 100000;
  s.Steps(500);
  const float shut = Vector3::Distance(z->transform.Position(), s.map.rig.body->transform.Position());
  EXPECT_GT(shut, 2.0f) << "a shut door keeps the zombie out";
  EXPECT_EQ(s.P().vida, 100000);

  // 800 - 750 leaves 50, which shows the pair is charged once although both doors open; the
  // purchase count also rises by one.
  s.P().points = 800;
  south->buyButton->Click();
  EXPECT_TRUE(south->isBought);
  EXPECT_TRUE(north->isBought);
  EXPECT_EQ(s.P().points, 50);
  EXPECT_EQ(s.map.shop.rig.purchases->door, 1);
  int steps = 0;
  // Stops at the first hit, or after 1500 steps, which is 30 s.
  while (s.P().vida == 100000 && steps < 1500) {
    s.Steps(1);
    ++steps;
  }
  EXPECT_LT(s.P().vida, 100000) << "the zombie came through the doorway and hit him";

  // Into the yard: its gate opens on the step after the player arrives (the door is bought).
  s.Teleport({-17.0f, 0, -20.0f});
  s.Steps(1);
  s.Steps(1);
  EXPECT_TRUE(yard->transformEnabled);
}

// The reverse order of the previous test: he is already inside when the door is bought, so the
// gate must open without him entering again.
TEST(SkyCityShop, AGateStaysClosedUntilItsDoorIsBought) {
  MapScene s;
  s.map.spawner->SetEnabled(false);
  SpawnActivator* yard = s.map.gates[1];
  s.Teleport({-17.0f, 0, -20.0f});  // inside the yard (as if through a wall)
  s.Steps(5);
  EXPECT_FALSE(yard->transformEnabled);
  for (const auto& p : yard->spawnPoint) EXPECT_FALSE(p->ActiveSelf());
  puerta* door = s.map.shop.doors[0];
  // He stands in the yard, so the door's record of who is in front of it is filled in by hand
  // before Action().
  door->player = s.map.rig.player;
  door->inFrontOfdoor = true;
  // Exactly the price, so having just enough points must be accepted.
  s.P().points = 750;
  door->Action();
  s.Steps(1);
  EXPECT_TRUE(yard->transformEnabled);
  for (const auto& p : yard->spawnPoint) EXPECT_TRUE(p->ActiveSelf());
}

// Every gun the player can hold has an upgraded version waiting in his weapon holder.
TEST(SkyCityShop, EveryGunHasAnUpgradeAndTheBoxOffersOnlyHeldGuns) {
  MapScene s;
  const auto& guns = s.map.shop.guns;
  ASSERT_EQ(guns.size(), 6u);
  for (std::size_t i = 0; i < guns.size(); ++i) {
    SCOPED_TRACE(guns[i]->gameObject->name);
    ASSERT_TRUE(guns[i]->updatedWeapon);
    EXPECT_EQ(guns[i]->updatedWeapon.get(), s.map.shop.upgraded[i]);
    EXPECT_EQ(guns[i]->updatedWeapon->gameObject->name, guns[i]->gameObject->name + " Mk II");
    EXPECT_GT(guns[i]->updatedWeapon->damage, guns[i]->damage);
    // Sharing the pistol's parent shows that the gun sits in the player's weapon holder.
    EXPECT_EQ(guns[i]->gameObject->transform.Parent(), s.map.rig.pistol->gameObject->transform.Parent());
  }
  BoxController* box = s.map.shop.box;
  EXPECT_EQ(box->armas.size(), skycity::kBoxGuns.size());
  // shooters and armasAConseguir are parallel lists: entry i of both must belong to the same
  // object.
  for (std::size_t i = 0; i < box->armasAConseguir.size(); ++i)
    EXPECT_EQ(box->shooters[i]->gameObject, box->armasAConseguir[i].get());
}

// A shut door stops the player in the doorway, full height; once bought, its panel is gone and he
// walks through.
TEST(SkyCityShop, AShutDoorBlocksTheWayAndABoughtOneLetsHimThrough) {
  MapScene s;
  s.map.spawner->SetEnabled(false);
  puerta* south = s.map.shop.doors[0];
  // Kept across the purchase and read again afterwards, so opening must move the panel, not
  // destroy it.
  const auto* panel = south->gameObject->transform.Find("Panel")->gameObject->GetComponent<BoxCollider>();
  EXPECT_GE(panel->Bounds().Max().y, skycity::kWallHeight - 0.05f) << "the panel fills the doorway";
  auto walkWest = [&](int steps) {
    // Both walks begin at the same spot, and a yaw of -90 turns forward towards -x, so the
    // returned x values can be compared.
    s.map.rig.body->transform.SetPositionAndRotation({-5.0f, 0, -15.5f}, Quaternion::Euler(0, -90, 0));
    s.engine.Service<Physics>().SyncTransforms();
    Input& in = s.engine.Service<Input>();
    in.FeedKey(KeyCode::W, true);
    s.Steps(steps);
    // A fed key stays held until its release is fed; without this he would keep walking into the
    // following steps.
    in.FeedKey(KeyCode::W, false);
    s.Steps(2);
    return s.map.rig.body->transform.Position().x;
  };
  EXPECT_GT(walkWest(100), skycity::kWestWallX + 0.3f);
  south->player = s.map.rig.player;
  south->inFrontOfdoor = true;
  s.P().points = 750;
  south->Action();
  // 80 steps give the panel 1.6 s to sink before its height is read.
  s.Steps(80);
  EXPECT_LT(panel->Bounds().Max().y, -1.0f) << "sunk below the roof";
  EXPECT_LT(walkWest(100), skycity::kWestWallX - 1.5f);
}

namespace {

// A finger's tap on an on-screen control, where the screen shows it.
void Tap(MapScene& s, const Button* b) {
  ASSERT_NE(b, nullptr);
  const Rect r = b->GetComponent<UIRect>()->ScreenRect();
  Input& in = s.engine.Service<Input>();
  const Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  in.FeedTouch(9, TouchAction::Down, at);
  s.Steps(1);
  in.FeedTouch(9, TouchAction::Up, at);
  s.Steps(1);
}

}  // namespace

// Too poor at any station: its button refuses as before, and the player hears the refusal and
// reads "Not enough points" by the prompt for a moment.
TEST(SkyCityShop, ARefusedPurchaseSaysNotEnoughPoints) {
  struct Case {
    const char* what;
    std::function<const Component*(SkyCityShop&)> station;
    std::function<const Button*(SkyCityShop&)> button;
  };
  const Case cases[] = {
      {"MP5 wall", [](SkyCityShop& s) { return s.mp5Wall; }, [](SkyCityShop& s) { return s.mp5Wall->buyButton.get(); }},
      {"box", [](SkyCityShop& s) { return s.box; }, [](SkyCityShop& s) { return s.box->buy.get(); }},
      {"upgrade", [](SkyCityShop& s) { return s.upgrade; }, [](SkyCityShop& s) { return s.upgrade->buildButton.get(); }},
      {"perk", [](SkyCityShop& s) { return s.perks[0]; }, [](SkyCityShop& s) { return s.perks[0]->buyButton.get(); }},
      {"grenades", [](SkyCityShop& s) { return s.grenades; },
       [](SkyCityShop& s) { return s.grenades->buyButton.get(); }},
      {"door", [](SkyCityShop& s) { return s.doors[0]; }, [](SkyCityShop& s) { return s.doors[0]->buyButton.get(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapScene s;
    s.map.spawner->SetEnabled(false);
    const PurchaseRefusal* refusal = s.map.rig.body->GetComponent<PurchaseRefusal>();
    ASSERT_TRUE(refusal && refusal->text && refusal->clip);
    s.map.rig.grenades->quantity = 2;  // something to refill
    s.P().points = 120;
    s.StandAt(c.station(s.map.shop));
    s.Steps(3);
    EXPECT_FALSE(Shown(refusal->text.get()));
    const Button* b = c.button(s.map.shop);
    ASSERT_TRUE(Shown(b));
    Tap(s, b);
    EXPECT_EQ(s.P().points, 120) << "the refusal rule is unchanged";
    EXPECT_TRUE(Shown(refusal->text.get()));
    EXPECT_EQ(refusal->text->text, "Not enough points");
    EXPECT_TRUE(s.P().audios->PlaysOneShot(refusal->clip));
    s.Steps(80);
    EXPECT_FALSE(Shown(refusal->text.get())) << "the notice goes after a moment";
  }
}

// The stations show only what can be done: a full grenade stock offers no button, the box offers
// TAKE only once a paid gun is on offer, and BUY not while it is.
TEST(SkyCityShop, StationsShowOnlyWhatCanBeDone) {
  MapScene s;
  s.map.spawner->SetEnabled(false);
  SkyCityShop& shop = s.map.shop;
  s.StandAt(shop.grenades);
  s.Steps(3);
  EXPECT_EQ(shop.grenades->buy->text, "Grenade Stock is full");
  EXPECT_FALSE(Shown(shop.grenades->buyButton.get()));
  s.map.rig.grenades->quantity = 3;
  s.Steps(2);
  EXPECT_TRUE(Shown(shop.grenades->buyButton.get()));

  s.P().points = 5000;
  BoxController* box = shop.box;
  s.StandAt(box);
  s.Steps(3);
  EXPECT_TRUE(Shown(box->buy.get()));
  EXPECT_FALSE(Shown(box->takeWeapon.get())) << "nothing to take before paying";
  Tap(s, box->buy.get());
  EXPECT_TRUE(box->hasBought);
  EXPECT_FALSE(Shown(box->buy.get()));
  EXPECT_FALSE(Shown(box->takeWeapon.get())) << "still spinning";
  s.Steps(240);
  EXPECT_TRUE(Shown(box->takeWeapon.get()));
  EXPECT_FALSE(Shown(box->buy.get()));
  Tap(s, box->takeWeapon.get());
  EXPECT_TRUE(Shown(box->buy.get()));
  EXPECT_FALSE(Shown(box->takeWeapon.get()));
}
