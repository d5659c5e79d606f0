/*
 * Exercises the perk machine through its public methods and checks points, player flags, icons and
 * guns after each press. PerkScene wires one machine, lets one step pass and puts the player in
 * its trigger, so a test can buy at once. A purchase takes 2500 points and starts the drinking
 * clip, and the arm's events or the end of that clip give the guns back. Revivals go through the
 * player, which holds a reference to the machine, so the same scene also covers losing perks and
 * retiring the machine.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "scenes/common/ShopRig.h"
#include "shop/BebidasXD.h"
#include "shop/DrinkArmEvent.h"
#include "shop/PurchaseCount.h"
#include "tests/shop/ShopFixture.h"

using namespace platform;
using shop_test::ShopScene;
using shop_test::Shown;

namespace {

struct PerkScene : ShopScene {
  scenes::ShopRig shop;
  BebidasXD* machine = nullptr;
  explicit PerkScene(const char* machineName = "Health") {
    shop = scenes::BuildShopRig(engine, rig);
    GameObject* go = Station(machineName);
    machine = go->AddComponent<BebidasXD>();
    machine->cost = 2500;
    machine->text = Prompt("PerkPrompt");
    machine->infoText = Prompt("PerkInfo");
    machine->buyButton = ButtonNamed("PerkButton");
    machine->PerkArm = shop.perkArm;
    machine->toSetMaterial = shop.bottle;
    for (auto& m : machine->drinkMaterial) m = Material::Make("drink", {1, 0, 0, 1});
    // The player keeps this reference so that a revival can act on the machine; the tests that
    // retire it by calling revivio depend on the link.
    rig.player->revive = machine;
    // All fields are set before this step runs and before the player enters, because entering
    // already builds the prompt from the cost and the machine's name.
    Steps(1);
    machine->OnTriggerEnter(PlayerCollider());
  }
  // Plays the drinking clip to its end.
  void Drink() { Steps(100); }
};

}  // namespace

// The name of the game object selects the description and also appears in the prompt, so renaming
// a machine in a scene changes what it shows.
TEST(BebidasXD, PromptAndDescriptionByMachineName) {
  const std::pair<const char*, const char*> cases[] = {
      {"Chance",
       "If you are dead, this drink gives you a chance. You can buy this drink up to 3 times, using ad to revive "
       "counts as one purchase."},
      {"FastHands", "Reload weapons %50 faster"},
      {"Powered", "Weapon fire rate is %50 faster"},
      {"Health", "Increases health +100"},
  };
  for (const auto& [name, info] : cases) {
    SCOPED_TRACE(name);
    PerkScene s(name);
    EXPECT_EQ(s.machine->text->text, std::string("Press to buy ") + name + " (2500)");
    EXPECT_EQ(s.machine->infoText->text, info);
    EXPECT_TRUE(Shown(s.machine->buyButton.get()));
  }
}

// Payment, flag and icon are immediate, while the health waits for the clip: 3000 points become
// 500 at once and vida stays 60, then after the clip the maximum is 200 and vida at least 60 +
// 100.
TEST(BebidasXD, JuggernautGrantsItsHealthAtTheArmsEvent) {
  PerkScene s;
  s.P().vida = 60;
  s.P().vidaPrivada = 100;
  s.P().points = 3000;
  s.machine->BuyJuggernaut();
  EXPECT_EQ(s.P().points, 500);
  EXPECT_TRUE(s.P().isDrinking);
  EXPECT_TRUE(s.P().hasHealth);
  EXPECT_TRUE(Shown(s.P().image[1].get()));
  EXPECT_TRUE(s.shop.perkArm->ActiveSelf());
  // The guns are away while he drinks.
  EXPECT_FALSE(s.rig.pistol->gameObject->ActiveSelf());
  EXPECT_EQ(s.P().vida, 60);
  s.Drink();
  EXPECT_EQ(s.P().vidaPrivada, 200);
  EXPECT_GE(s.P().vida, 160);  // regeneration may have begun
  EXPECT_FALSE(s.P().isDrinking);
  EXPECT_TRUE(s.rig.pistol->gameObject->ActiveSelf());
  EXPECT_EQ(s.P().gameObject->GetComponent<PurchaseCount>()->perk, 1);
}

// Firing the event directly leaves no steps in which regeneration could add health, so the sum can
// be compared exactly, unlike in the test above.
TEST(BebidasXD, JuggernautAt60Of100IsExactly160Of200AfterTheHealthEvent) {
  PerkScene s;
  s.P().vida = 60;
  s.P().vidaPrivada = 100;
  s.shop.armEvents->health();
  EXPECT_EQ(s.P().vida, 160);
  EXPECT_EQ(s.P().vidaPrivada, 200);
}

// Nothing here waits for the clip: vida goes from 30 to the unchanged maximum of 100 in the
// purchase itself, and the gun animators are already at 1.5.
TEST(BebidasXD, VelocidadColaFillsHealthAndSpeedsEveryGun) {
  PerkScene s("FastHands");
  s.P().vida = 30;
  s.P().vidaPrivada = 100;
  s.P().points = 2500;
  s.machine->BuyVelocidadCola();
  EXPECT_EQ(s.P().vida, 100);
  EXPECT_EQ(s.P().vidaPrivada, 100);
  EXPECT_EQ(s.P().points, 0);
  // The shotguns are not in the player's slots, yet they must be sped up too, or a gun acquired
  // later would miss the perk.
  for (Shooter* g : {s.rig.pistol, s.rig.rifle, s.shotgun, s.shotgunUp}) EXPECT_FLOAT_EQ(g->WeaponAnimator->speed, 1.5f);
  EXPECT_TRUE(Shown(s.P().image[2].get()));
}

// Being 50% faster means dividing the interval by 1.5, so 0.3 becomes 0.2. The old interval is
// kept in normalFireRate, from which the revival can restore exactly 0.3 without multiplying back.
TEST(BebidasXD, PoweredCutsTheTimeBetweenShotsAndRevivalRestoresIt) {
  PerkScene s("Powered");
  s.shotgun->fireRate = 0.3f;
  s.P().points = 2500;
  s.machine->Powered();
  EXPECT_FLOAT_EQ(s.shotgun->fireRate, 0.2f);
  EXPECT_FLOAT_EQ(s.shotgun->normalFireRate, 0.3f);
  EXPECT_TRUE(s.shotgun->isPowered);
  EXPECT_FLOAT_EQ(s.pistolUp->fireRate, 0.1f / 1.5f);
  s.Drink();
  s.P().revivio();
  EXPECT_FLOAT_EQ(s.shotgun->fireRate, 0.3f);
  EXPECT_FALSE(s.shotgun->isPowered);
  EXPECT_FALSE(s.P().hasPowered);
  for (const auto& icon : s.P().image) EXPECT_FALSE(Shown(icon.get()));
}

// Each perk goes through the same sequence: 10000 - 2500 = 7500, then a refused repeat, a refusal
// away from the machine and a refusal at one point below the price.
TEST(BebidasXD, NoSecondDrinkOfAKindBeforeARevival) {
  struct Case {
    const char* machine;
    void (BebidasXD::*buy)();
  };
  const Case cases[] = {{"Health", &BebidasXD::BuyJuggernaut},
                        {"FastHands", &BebidasXD::BuyVelocidadCola},
                        {"Powered", &BebidasXD::Powered},
                        {"Chance", &BebidasXD::chance}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    PerkScene s(c.machine);
    s.P().points = 10000;
    (s.machine->*c.buy)();
    // The clip is played out first, so the next refusal comes from the perk already owned and not
    // from a drink still in progress.
    s.Drink();
    EXPECT_EQ(s.P().points, 7500);
    (s.machine->*c.buy)();
    EXPECT_EQ(s.P().points, 7500);
    EXPECT_FALSE(s.P().isDrinking);
    // Away from the machine, or too poor, nothing either: the flags cleared by a revival first.
    s.P().revivio();
    s.machine->OnTriggerExit(s.PlayerCollider());
    (s.machine->*c.buy)();
    EXPECT_EQ(s.P().points, 7500);
    s.machine->OnTriggerEnter(s.PlayerCollider());
    // 2499 is one short of the price, and the perk flags were cleared by the revival, so money is
    // the one thing left to refuse the sale.
    s.P().points = 2499;
    (s.machine->*c.buy)();
    EXPECT_EQ(s.P().points, 2499);
  }
}

// The counter rises with the purchase, and the machine goes inactive on the third press itself,
// before that drink is finished. The revival in each round is needed because a second drink is
// refused until then.
TEST(BebidasXD, ChanceRetiresTheMachineOnItsThirdUse) {
  PerkScene s("Chance");
  s.P().hasAdChance = true;
  s.P().points = 100000;
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    s.machine->chance();
    EXPECT_EQ(s.machine->counter, i);
    EXPECT_EQ(s.machine->gameObject->ActiveSelf(), i < 3);
    s.Drink();
    s.P().revivio();  // the revival the drink paid for
  }
  EXPECT_FALSE(s.P().hasAdChance);
  EXPECT_FALSE(Shown(s.machine->buyButton.get()));
  EXPECT_EQ(s.P().points, 100000 - 3 * 2500);
}

TEST(BebidasXD, AnAdvertRevivalCountsAsOneUse) {
  PerkScene s("Chance");
  s.P().points = 100000;
  // Starting from 1, the first purchase makes 2 and leaves the machine standing; the second makes
  // 3 and retires it, one purchase earlier than usual.
  s.machine->counter = 1;  // one advert revival already
  s.machine->chance();
  s.Drink();
  EXPECT_TRUE(s.machine->gameObject->ActiveSelf());
  s.P().revivio();
  s.machine->chance();
  EXPECT_FALSE(s.machine->gameObject->ActiveSelf());
}

// The limit is also checked on revival, with no purchase involved: a counter of 3 removes the
// machine, while 2 leaves it in place.
TEST(BebidasXD, ARevivalAtExactlyThreeUsesRetiresTheMachine) {
  PerkScene s("Chance");
  s.machine->counter = 3;
  s.P().revivio();
  EXPECT_FALSE(s.machine->gameObject->ActiveSelf());
  PerkScene t("Chance");
  t.machine->counter = 2;
  t.P().revivio();
  EXPECT_TRUE(t.machine->gameObject->ActiveSelf());
}

// The rifle is in hand when the drink starts, so restoring must not show the pistol as well. The
// event is called directly instead of waiting for the clip.
TEST(DrinkArmEvent, RestoreBringsBackTheGunInHandOnly) {
  PerkScene s;
  s.HoldSlot2();
  s.P().points = 2500;
  s.machine->BuyJuggernaut();
  EXPECT_FALSE(s.rig.rifle->gameObject->ActiveSelf());
  s.shop.armEvents->restore();
  EXPECT_TRUE(s.rig.rifle->gameObject->ActiveSelf());
  EXPECT_FALSE(s.rig.pistol->gameObject->ActiveSelf());
  EXPECT_FALSE(s.P().isDrinking);
}
