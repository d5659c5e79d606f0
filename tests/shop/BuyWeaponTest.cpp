/*
 * Exercises two wall stations that sell a gun and its ammo: one bought from through Comprar after
 * the player enters its volume, the other through keys read while a collider stays in it. Each
 * scene builds on the shared shop fixture, and the tests call the trigger methods directly instead
 * of walking the player there. They then compare points, weapon slots, reserve, prompts and
 * purchase counters.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "shop/BuyWeapon.h"
#include "shop/PurchaseRefusal.h"
#include "shop/BuyWeapon_Old.h"
#include "shop/PurchaseCount.h"
#include "tests/shop/ShopFixture.h"

using namespace platform;
using shop_test::ShopScene;
using shop_test::Shown;

namespace {

// The wall gets no player here: it learns of him in OnTriggerEnter and drops him in OnTriggerExit,
// so a test has to enter before it calls Comprar. Without an argument the wall sells the shotgun.
struct WallScene : ShopScene {
  BuyWeapon* wall = nullptr;
  PurchaseCount* count = nullptr;
  explicit WallScene(Shooter* sold = nullptr) {
    if (!sold) sold = shotgun;
    GameObject* go = Station("WallRemington");
    wall = go->AddComponent<BuyWeapon>();
    wall->weaponCost = 1250;
    wall->weaponObject = sold->gameObject;
    wall->sr = sold;
    wall->buy = Prompt("WallPrompt");
    wall->buyButton = ButtonNamed("WallButton");
    wall->clip = std::make_shared<AudioClip>();
    count = rig.body->AddComponent<PurchaseCount>();
    Steps(1);
  }
};

}  // namespace

// Money and slots, case by case: what the wall takes and where the gun ends up.
TEST(BuyWeapon, PricesAndSlots) {
  // One purchase attempt: the state before it, then the points, the gun names in both slots and
  // how far the ammo and weapon counters have moved.
  struct Case {
    const char* what;
    int points;
    bool carryInSlot2;  // the sold gun replaces the rifle in slot 2 first (reserve spent)
    bool holdSlot2;
    int pointsAfter;
    const char* slot1;
    const char* slot2;
    int ammo, weapons;
  };
  // Ammo costs half the gun's price, 1250 / 2 = 625, so 1250 points leave 625, 625 leave 0 and 624
  // buy nothing. A new gun takes the slot in hand, and the other slot keeps its gun.
  const Case cases[] = {
      {"gun into slot 1", 1250, false, false, 0, "Remington", "AK47", 0, 1},
      {"too poor for the gun", 1249, false, false, 1249, "M1911", "AK47", 0, 0},
      {"ammo for the gun in the other slot", 1250, true, false, 625, "M1911", "Remington", 1, 0},
      {"ammo at exactly half", 625, true, false, 0, "M1911", "Remington", 1, 0},
      {"624 buys nothing", 624, true, false, 624, "M1911", "Remington", 0, 0},
      {"slot 2 in hand: only slot 2 replaced", 1250, false, true, 0, "M1911", "Remington", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh scene for each case, so that slots, reserve and counters start over.
    WallScene s;
    if (c.carryInSlot2) {
      s.W().arma2 = s.shotgun;
      s.W().Arma2 = s.shotgun->gameObject;
      s.shotgun->Start();
      // Written after Start, so 3 is the reserve the wall finds: a refill must raise it to the
      // full reserva, and a refusal must leave it at 3.
      s.shotgun->ReservaOculto = 3;
    }
    if (c.holdSlot2) s.HoldSlot2();
    s.P().points = c.points;
    s.wall->OnTriggerEnter(s.PlayerCollider());
    s.wall->Comprar();
    EXPECT_EQ(s.P().points, c.pointsAfter);
    EXPECT_EQ(s.W().Arma1->name, c.slot1);
    EXPECT_EQ(s.W().Arma2->name, c.slot2);
    // Each slot is held twice, as the Shooter and as its object, and a purchase has to change both
    // together.
    EXPECT_EQ(s.W().arma1->gameObject, s.W().Arma1.get());
    EXPECT_EQ(s.W().arma2->gameObject, s.W().Arma2.get());
    EXPECT_EQ(s.count->ammo, c.ammo);
    EXPECT_EQ(s.count->weapon, c.weapons);
    if (c.ammo) {
      EXPECT_EQ(s.shotgun->ReservaOculto, s.shotgun->reserva);
    } else if (c.carryInSlot2) {
      EXPECT_EQ(s.shotgun->ReservaOculto, 3);
    }
  }
}

// The refill goes to the shotgun in slot 2 while the pistol stays in hand. The pistol's odd
// magazine count of 5 makes it plain whose numbers the HUD shows afterwards.
TEST(BuyWeapon, AmmoForTheOtherSlotKeepsTheHudOnTheGunInHand) {
  WallScene s;
  s.W().arma2 = s.shotgun;
  s.W().Arma2 = s.shotgun->gameObject;
  s.shotgun->ReservaOculto = 0;
  s.rig.pistol->CargadorOculto = 5;
  s.P().points = 2000;
  s.wall->OnTriggerEnter(s.PlayerCollider());
  EXPECT_EQ(s.wall->buy->text, "Press to buy ammo Remington. Cost: 625");
  EXPECT_TRUE(Shown(s.wall->buyButton.get()));
  s.wall->Comprar();
  EXPECT_EQ(s.shotgun->ReservaOculto, 36);
  EXPECT_EQ(s.rig.hud.magazine->text, "5");
  EXPECT_EQ(s.rig.hud.reserve->text, std::to_string(s.rig.pistol->ReservaOculto));
  EXPECT_EQ(s.wall->buy->text, "Ammo is full");
  EXPECT_FALSE(Shown(s.wall->buyButton.get()));
}

TEST(BuyWeapon, FullGunShowsAmmoIsFullWithoutAButtonAndPressingTakesNothing) {
  WallScene s(nullptr);
  // Sell the rifle the player already carries, full.
  s.wall->weaponObject = s.rig.rifle->gameObject;
  // Both references are swapped together, since the wall holds the sold gun as an object and as a
  // Shooter.
  s.wall->sr = s.rig.rifle;
  s.rig.rifle->Start();
  // Far more than any price here, so only the full reserve can be the reason that the press takes
  // nothing.
  s.P().points = 5000;
  s.wall->OnTriggerEnter(s.PlayerCollider());
  EXPECT_EQ(s.wall->buy->text, "Ammo is full");
  EXPECT_TRUE(Shown(s.wall->buy.get()));
  EXPECT_FALSE(Shown(s.wall->buyButton.get()));
  s.wall->Comprar();
  EXPECT_EQ(s.P().points, 5000);
  EXPECT_EQ(s.W().Arma1->name, "M1911");
  // Leaving forgets the player: a press from afar does nothing.
  s.wall->OnTriggerExit(s.PlayerCollider());
  EXPECT_FALSE(s.wall->pl);
  EXPECT_FALSE(Shown(s.wall->buy.get()));
}

TEST(BuyWeapon, EnteringWithoutTheGunOffersItAndTooPoorHearsTheRefusal) {
  WallScene s;
  s.P().points = 100;
  s.wall->OnTriggerEnter(s.PlayerCollider());
  EXPECT_EQ(s.wall->buy->text, "Press to buy Remington (1250)");
  EXPECT_TRUE(Shown(s.wall->buyButton.get()));
  // Counted just before the press, so that sounds played earlier don't matter and a second sound
  // on top of the refusal would show.
  const std::size_t before = s.P().audios->OneShotCount();
  s.wall->Comprar();
  const PurchaseRefusal* refusal = s.rig.body->GetComponent<PurchaseRefusal>();
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(s.P().audios->OneShotCount(), before + 1) << "one sound: the refusal, not the purchase";
  EXPECT_TRUE(s.P().audios->PlaysOneShot(refusal->clip));
  EXPECT_TRUE(Shown(refusal->text.get()));
  EXPECT_EQ(refusal->text->text, "Not enough points");
  EXPECT_EQ(s.P().points, 100);
}

namespace {

// Unlike the other wall, this one is given its player and weapons up front. Whether a key press
// buys anything therefore has to depend on the collider passed to OnTriggerStay.
struct OldWallScene : ShopScene {
  BuyWeapon_Old* wall = nullptr;
  OldWallScene() {
    GameObject* go = Station("OldWall");
    wall = go->AddComponent<BuyWeapon_Old>();
    wall->weaponCost = 1000;
    wall->weaponObject = shotgun->gameObject;
    wall->sr = shotgun;
    wall->pl = rig.player;
    wall->wp = rig.weapons;
    wall->buy = Prompt("OldPrompt");
    Steps(1);
  }
  // A key goes down for one frame; the station reads it in that frame's physics step.
  void Press(KeyCode k, Collider& who) {
    Input& in = engine.Service<Input>();
    in.FeedKey(k, true);
    engine.Frame(0.0);  // latch the key without a physics step
    wall->OnTriggerStay(who);
    // Letting go and running a step ends this press, so the next call to Press counts as a new
    // one.
    in.FeedKey(k, false);
    Steps(1);
  }
};

}  // namespace

// The gun takes 1000 of the 3000 points, and the refill takes half of that, 500, leaving 1500.
TEST(BuyWeaponOld, FBuysTheGunTRefillsItOncePerPress) {
  OldWallScene s;
  EXPECT_EQ(s.wall->buy->text, "Presione F para comprar Remington (1000)");
  s.P().points = 3000;
  s.Press(KeyCode::F, s.PlayerCollider());
  EXPECT_EQ(s.P().points, 2000);
  EXPECT_EQ(s.W().Arma1->name, "Remington");
  EXPECT_TRUE(s.wall->isBought);
  s.shotgun->ReservaOculto = 0;
  s.Press(KeyCode::T, s.PlayerCollider());
  EXPECT_EQ(s.P().points, 1500);
  EXPECT_EQ(s.shotgun->ReservaOculto, 36);
  // Full now: T takes nothing.
  s.Press(KeyCode::T, s.PlayerCollider());
  EXPECT_EQ(s.P().points, 1500);
}

TEST(BuyWeaponOld, AZombieInTheVolumeBuysNothing) {
  OldWallScene s;
  s.P().points = 3000;
  // The player buys the gun first, so that a refill is on offer. With 2000 points and an empty
  // reserve, the collider's owner is all that stands against the T press below.
  s.Press(KeyCode::F, s.PlayerCollider());
  s.shotgun->ReservaOculto = 0;
  GameObject* zombie = s.engine.CreateGameObject("ZombieBody");
  zombie->SetTag("Enemy");
  auto* box = zombie->AddComponent<BoxCollider>();
  s.Press(KeyCode::T, *box);
  EXPECT_EQ(s.P().points, 2000);
  EXPECT_EQ(s.shotgun->ReservaOculto, 0);
}
