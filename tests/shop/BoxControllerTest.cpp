/*
 * Runs the weapon box through payment, spin, offer and hand-over, stepping physics by hand so that
 * each deadline can be hit exactly. BoxScene builds the box with parallel lists of display models,
 * guns to hand over and their Shooter components, where one index means the same gun in each. A
 * press pays and starts the spin, after which the take button opens an offer that ends by taking
 * the gun or by timing out. The player must be inside the trigger for presses to count, but the
 * clock runs on without him.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "shop/BoxController.h"
#include "shop/PurchaseCount.h"
#include "tests/shop/ShopFixture.h"

using namespace platform;
using shop_test::ShopScene;
using shop_test::Shown;

namespace {

// A physics step is 0.02 s, so 225 * 0.02 = 4.5 s. The button appears on the step after that,
// which is why tests that want to take the gun wait kSpin + 1.
constexpr int kSpin = 225;   // 4.5 s of physics steps
// After 500 steps exactly 10 s have passed and the offer still stands; step 501, at 10.02 s,
// closes it.
constexpr int kOffer = 501;  // the offer closes on the first step past 10 s

// With oneGun the lists hold just the shotgun, so the draw can have one result and a test need not
// control it.
struct BoxScene : ShopScene {
  BoxController* box = nullptr;
  explicit BoxScene(bool oneGun = false) {
    GameObject* go = Station("Box");
    go->AddComponent<AudioSource>();
    box = go->AddComponent<BoxController>();
    box->weaponCost = 950;
    box->text = Prompt("BoxPrompt");
    box->buy = ButtonNamed("BoxBuy");
    box->takeWeapon = ButtonNamed("BoxTake");
    box->wp = rig.weapons;
    box->ac = std::make_shared<AudioClip>();
    // This order sets the indices used by the tests: 0 is the shotgun, 1 the rifle and 2 the
    // pistol.
    std::vector<Shooter*> guns = {shotgun, rig.rifle, rig.pistol};
    if (oneGun) guns.resize(1);
    for (Shooter* g : guns) {
      box->armas.emplace_back(engine.CreateGameObject(g->gameObject->name + "Display", &go->transform));
      box->armasAConseguir.emplace_back(g->gameObject);
      box->shooters.emplace_back(g);
    }
    rig.body->AddComponent<PurchaseCount>();
    Steps(1);
    box->OnTriggerEnter(PlayerCollider());
  }
  // Gives the index of the active display model, or -1 when none is active. If several were
  // active, the highest index would win.
  int ShownModel() const {
    int shown = -1;
    for (std::size_t i = 0; i < box->armas.size(); ++i)
      if (box->armas[i]->ActiveSelf()) shown = static_cast<int>(i);
    return shown;
  }
};

}  // namespace

// Follows one use step by step: 1000 - 950 leaves 50, four steps show entry 0, and 221 more bring
// the total to 225, where taking is still impossible. Step 226 opens the offer.
TEST(BoxController, PaymentSpinAndTheFirstDraw) {
  BoxScene s;
  s.P().points = 1000;
  EXPECT_EQ(s.box->text->text, "Press to buy weapon. Cost: 950");
  s.box->ActionButton();
  EXPECT_EQ(s.P().points, 50);
  EXPECT_EQ(s.P().gameObject->GetComponent<PurchaseCount>()->box, 1);
  EXPECT_FALSE(Shown(s.box->buy.get()));
  // An open box refuses a second payment.
  s.P().points = 5000;
  s.box->ActionButton();
  EXPECT_EQ(s.P().points, 5000);
  // Until the first draw (five steps in) the box shows entry 0 on its first use.
  for (int i = 0; i < 4; ++i) {
    s.Steps(1);
    EXPECT_EQ(s.ShownModel(), 0) << "step " << i + 1;
  }
  // Spinning: no take button before 4.5 s, the take prompt and button on the step after.
  s.Steps(kSpin - 4);
  EXPECT_FALSE(s.box->take);
  EXPECT_FALSE(Shown(s.box->takeWeapon.get()));
  s.Steps(1);
  EXPECT_TRUE(s.box->take);
  EXPECT_TRUE(Shown(s.box->takeWeapon.get()));
  EXPECT_EQ(s.box->text->text, "Press to pick weapon");
}

// A new gun goes into the slot in hand, while a gun already carried is refilled where it is, with
// the slot in hand unchanged. The table covers both rules for either hand.
TEST(BoxController, TakingPutsTheGunWhereItBelongs) {
  struct Case {
    const char* what;
    int offered;  // 0 shotgun, 1 rifle (carried in slot 2), 2 pistol (carried in slot 1)
    bool holdSlot2;
    const char* slot1;
    const char* slot2;
    bool slot1InHand;
  };
  const Case cases[] = {
      {"a new gun replaces the slot in hand", 0, false, "Remington", "AK47", true},
      {"a new gun with slot 2 in hand", 0, true, "M1911", "Remington", false},
      {"the gun in hand is refilled and stays", 2, false, "M1911", "AK47", true},
      {"the gun in the other slot is refilled, the hand unchanged", 1, false, "M1911", "AK47", true},
      {"the gun in slot 1 while slot 2 is in hand", 2, true, "M1911", "AK47", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxScene s;
    if (c.holdSlot2) s.HoldSlot2();
    Shooter* offered = s.box->shooters[static_cast<std::size_t>(c.offered)].get();
    // One round in reserve makes the refill visible; a gun left full would pass the reserve check
    // even if nothing had been refilled.
    offered->ReservaOculto = 1;
    s.P().points = 950;
    s.box->ActionButton();
    s.Steps(kSpin + 1);
    // Replaces the random result with the one the case needs. It has to come after the spin, since
    // the draws made while spinning would overwrite it.
    s.box->rw = c.offered;
    s.box->TakeWeaponButton();
    EXPECT_EQ(s.W().Arma1->name, c.slot1);
    EXPECT_EQ(s.W().Arma2->name, c.slot2);
    // Each slot is stored twice, as a Shooter and as a game object. The two must name the same
    // gun, or firing and showing would work on different ones.
    EXPECT_EQ(s.W().arma1->gameObject, s.W().Arma1.get());
    EXPECT_EQ(s.W().arma2->gameObject, s.W().Arma2.get());
    EXPECT_EQ(s.W().a1s, c.slot1InHand);
    EXPECT_EQ(offered->ReservaOculto, offered->reserva);
    // Exactly the gun in hand is shown.
    GameObject* hand = c.slot1InHand ? s.W().Arma1.get() : s.W().Arma2.get();
    GameObject* away = c.slot1InHand ? s.W().Arma2.get() : s.W().Arma1.get();
    EXPECT_TRUE(hand->ActiveSelf());
    // Were one gun in both slots, hand and away would be the same object, which cannot be shown
    // and hidden at once.
    if (away != hand) {
      EXPECT_FALSE(away->ActiveSelf());
    }
    // Closed again, ready for the next payment.
    EXPECT_FALSE(s.box->hasBought);
    EXPECT_EQ(s.box->text->text, "Press to buy weapon. Cost: 950");
    EXPECT_TRUE(Shown(s.box->buy.get()));
  }
}

// He leaves right after paying, and 325 steps later the offer is about 2 s old out of its 10, so
// returning must bring back both prompt and button.
TEST(BoxController, ComingBackWithinTheOfferShowsTheTakeButtonAgain) {
  BoxScene s(true);
  s.P().points = 950;
  s.box->ActionButton();
  s.box->OnTriggerExit(s.PlayerCollider());
  s.Steps(kSpin + 100);
  EXPECT_FALSE(Shown(s.box->takeWeapon.get()));
  // Away, the take button does nothing.
  s.box->TakeWeaponButton();
  // The press from outside must leave the offer open, or the paid gun would be lost before he
  // returns.
  EXPECT_TRUE(s.box->hasBought);
  s.box->OnTriggerEnter(s.PlayerCollider());
  s.Steps(1);
  EXPECT_TRUE(Shown(s.box->takeWeapon.get()));
  EXPECT_EQ(s.box->text->text, "Press to pick weapon");
  s.box->TakeWeaponButton();
  EXPECT_EQ(s.W().Arma1->name, "Remington");
}

TEST(BoxController, TheOfferTimesOutAndThePaymentIsLost) {
  BoxScene s(true);
  s.P().points = 950;
  s.box->ActionButton();
  // 225 + 501 - 1 = 725 steps is the last one with the offer open; one more step closes it and
  // hides the model.
  s.Steps(kSpin + kOffer - 1);
  EXPECT_TRUE(s.box->hasBought);
  EXPECT_EQ(s.ShownModel(), 0);
  s.Steps(1);
  EXPECT_FALSE(s.box->hasBought);
  EXPECT_EQ(s.ShownModel(), -1);
  EXPECT_EQ(s.box->text->text, "Press to buy weapon. Cost: 950");
  EXPECT_TRUE(Shown(s.box->buy.get()));
  EXPECT_FALSE(Shown(s.box->takeWeapon.get()));
  EXPECT_EQ(s.P().points, 0);
  s.box->TakeWeaponButton();
  EXPECT_EQ(s.W().Arma1->name, "M1911");
}

// With neither slot flagged as in hand there is no place for the gun, so the press must keep the
// offer instead of closing it and losing the payment.
TEST(BoxController, NoSlotInHandKeepsTheOfferOpen) {
  BoxScene s(true);
  s.P().points = 950;
  s.box->ActionButton();
  s.Steps(kSpin + 1);
  s.W().a1s = s.W().a2s = false;  // his only gun is at the upgrade station
  s.box->TakeWeaponButton();
  EXPECT_TRUE(s.box->hasBought);
  EXPECT_EQ(s.W().Arma1->name, "M1911");
}

// Dropping one entry leaves lists of three, two and three. The error is logged for each of the
// three entries, and the gun stays in the box.
TEST(BoxController, ListsOfDifferentLengthLogAnErrorPerEntryAndHandOverNothing) {
  BoxScene s;
  s.box->armasAConseguir.pop_back();
  s.P().points = 950;
  s.box->ActionButton();
  s.Steps(kSpin + 1);
  // Capture starts just before the press, so lines logged during setup or the spin are not
  // counted.
  s.engine.log.StartCapture();
  s.box->TakeWeaponButton();
  int errors = 0;
  for (const auto& line : s.engine.log.Captured())
    if (line.text == "Las listas armas y armasAConseguir no tienen la misma longitud.") ++errors;
  EXPECT_EQ(errors, 3);
  EXPECT_TRUE(s.box->hasBought);
  EXPECT_EQ(s.W().Arma1->name, "M1911");
}
