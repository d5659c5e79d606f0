/*
 * Checks the upgrade station: paying 5000 removes the gun in hand from the slots, and taking it
 * back later delivers its upgraded version. StationScene starts with the player already in the
 * trigger, and the tests then move time on to compare the moments at which button, model and
 * timeout take effect. While the gun is away, the remaining gun fills both slots, or the player is
 * unarmed if there was no other. Leaving does not stop the clock, so re-entry has to show whatever
 * fits the time elapsed.
 */
#include <gtest/gtest.h>

#include "shop/BuildWeapon.h"
#include "tests/shop/ShopFixture.h"

using namespace platform;
using shop_test::ShopScene;
using shop_test::Shown;

namespace {

struct StationScene : ShopScene {
  BuildWeapon* station = nullptr;
  StationScene() {
    GameObject* go = Station("UpgradeStation");
    station = go->AddComponent<BuildWeapon>();
    station->papText = Prompt("UpgradePrompt");
    station->buildButton = ButtonNamed("UpgradeBuild");
    station->takeButton = ButtonNamed("UpgradeTake");
    // The models stand in the order pistol, rifle, shotgun, so index 1 is expected for the rifle
    // and index 0 for the pistol.
    for (const char* n : {"PistolModel", "RifleModel", "ShotgunModel"}) {
      GameObject* m = engine.CreateGameObject(n, &go->transform);
      m->SetActive(false);
      station->weaponModels.emplace_back(m);
    }
    Steps(1);
    station->OnTriggerEnter(PlayerCollider());
  }
  // Frames of 0.02 s; the station counts frame time.
  void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }
};

}  // namespace

// The upgraded gun need not return to the slot it left. The rifle goes away from slot 2, the
// pistol then counts as held in slot 1, and the new rifle replaces it there while slot 2 keeps the
// pistol.
TEST(BuildWeapon, UpgradingSlot2OfTwoGuns) {
  StationScene s;
  s.HoldSlot2();
  s.P().points = 6000;
  EXPECT_EQ(s.station->papText->text, "Press to upgrade a weapon. Cost: 5000");
  s.station->Build();
  EXPECT_EQ(s.P().points, 1000);
  // The station remembers the gun as it was handed in; the upgraded one first appears in the slots
  // on Take.
  EXPECT_EQ(s.station->currentWeapon.get(), s.rig.rifle);
  // Both slots hold the pistol, slot 1 in hand, while the rifle is away.
  EXPECT_EQ(s.W().arma1.get(), s.rig.pistol);
  EXPECT_EQ(s.W().arma2.get(), s.rig.pistol);
  EXPECT_TRUE(s.W().a1s);
  EXPECT_FALSE(s.W().a2s);
  EXPECT_TRUE(s.rig.pistol->gameObject->ActiveSelf());
  EXPECT_FALSE(s.rig.rifle->gameObject->ActiveSelf());
  // 4.6 s is 230 frames, late enough for both the finished model and the take button.
  s.Seconds(4.6f);
  EXPECT_TRUE(s.station->weaponModels[1]->ActiveSelf());
  EXPECT_TRUE(Shown(s.station->takeButton.get()));
  s.station->Take();
  EXPECT_EQ(s.W().arma1.get(), s.rifleUp);
  EXPECT_EQ(s.W().Arma1.get(), s.rifleUp->gameObject);
  EXPECT_EQ(s.W().arma2.get(), s.rig.pistol);
  EXPECT_TRUE(s.rifleUp->gameObject->ActiveSelf());
  EXPECT_EQ(s.rifleUp->ReservaOculto, s.rifleUp->reserva);
  EXPECT_FALSE(s.station->weaponModels[1]->ActiveSelf());
  EXPECT_EQ(s.station->papText->text, "Press to upgrade a weapon. Cost: 5000");
}

// No second gun can fill the gap here, so both slot flags drop and Active returns null. Take must
// then fill both slots and set a1s again, or the player would stay unarmed.
TEST(BuildWeapon, OneGunInBothSlotsLeavesThePlayerUnarmedUntilTake) {
  StationScene s;
  // The component and the object of the slot are changed together, since the two fields must name
  // the same gun.
  s.W().arma2 = s.rig.pistol;
  s.W().Arma2 = s.rig.pistol->gameObject;
  s.P().points = 5000;
  s.station->Build();
  EXPECT_EQ(s.P().points, 0);  // exactly the price
  EXPECT_FALSE(s.W().a1s);
  EXPECT_FALSE(s.W().a2s);
  EXPECT_EQ(s.W().Active(), nullptr);
  EXPECT_FALSE(s.rig.pistol->gameObject->ActiveSelf());
  s.Seconds(5.0f);
  s.station->Take();
  EXPECT_TRUE(s.W().a1s);
  EXPECT_EQ(s.W().arma1.get(), s.pistolUp);
  EXPECT_EQ(s.W().arma2.get(), s.pistolUp);
  EXPECT_EQ(s.W().Arma2.get(), s.pistolUp->gameObject);
  EXPECT_TRUE(s.pistolUp->gameObject->ActiveSelf());
}

// Re-entry offers the button from about four seconds on, a little before the model is shown. At
// 4.2 s the gun can therefore be taken while its model is still hidden, and taking it must end the
// operation normally.
TEST(BuildWeapon, ReEnteringAt4Point2ShowsTheTakeButtonBeforeTheModel) {
  StationScene s;
  s.P().points = 5000;
  s.station->Build();
  s.station->OnTriggerExit(s.PlayerCollider());
  s.Seconds(4.2f);
  s.station->OnTriggerEnter(s.PlayerCollider());
  EXPECT_TRUE(Shown(s.station->takeButton.get()));
  EXPECT_FALSE(Shown(s.station->buildButton.get()));
  EXPECT_FALSE(s.station->weaponModels[0]->ActiveSelf());
  s.station->Take();
  EXPECT_EQ(s.W().arma1.get(), s.pistolUp);
  EXPECT_FALSE(s.station->operate);
}

// At 3.8 s the upgrade is unfinished: the build button would invite a second payment and the take
// button would come too early, so neither they nor the prompt may show.
TEST(BuildWeapon, BeforeFourSecondsReEntryShowsNoButton) {
  StationScene s;
  s.P().points = 5000;
  s.station->Build();
  s.station->OnTriggerExit(s.PlayerCollider());
  s.Seconds(3.8f);
  s.station->OnTriggerEnter(s.PlayerCollider());
  EXPECT_FALSE(Shown(s.station->takeButton.get()));
  EXPECT_FALSE(Shown(s.station->buildButton.get()));
  EXPECT_FALSE(Shown(s.station->papText.get()));
}

// The two waits add up to 13.1 s, one on each side of the 13 s limit. The pistol is not returned,
// so the rifle that Build put in both slots stays in both.
TEST(BuildWeapon, NotTakenBy13SecondsTheGunAndThePaymentAreGone) {
  StationScene s;
  s.P().points = 5000;
  s.station->Build();
  s.Seconds(12.9f);
  EXPECT_TRUE(s.station->operate);
  s.Seconds(0.2f);
  EXPECT_FALSE(s.station->operate);
  EXPECT_EQ(s.station->currentWeapon.get(), nullptr);
  EXPECT_FALSE(s.station->weaponModels[0]->ActiveSelf());
  EXPECT_FALSE(Shown(s.station->takeButton.get()));
  EXPECT_EQ(s.station->papText->text, "Press to upgrade a weapon. Cost: 5000");
  EXPECT_EQ(s.P().points, 0);
  EXPECT_EQ(s.W().arma1.get(), s.rig.rifle);
  EXPECT_EQ(s.W().arma2.get(), s.rig.rifle);
}

// A refused press must leave the points untouched, whatever the reason. Each case breaks one
// condition and meets the others, so a failure points to a single check.
TEST(BuildWeapon, RefusalsTable) {
  struct Case {
    const char* what;
    int points;
    bool noUpgrade, noSlot, busy;
    const char* prompt;
  };
  const Case cases[] = {
      {"4999 points", 4999, false, false, false, "Press to upgrade a weapon. Cost: 5000"},
      {"no upgraded version", 9000, true, false, false, "This weapon cannot be upgraded"},
      {"no slot in hand", 9000, false, true, false, "Press to upgrade a weapon. Cost: 5000"},
      {"a gun already at the station", 12000, false, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StationScene s;
    if (c.busy) {
      s.P().points = 12000;
      s.station->Build();
    }
    // The player entered while the pistol still had an upgrade, so the refusal text and the hidden
    // button must come from Build itself.
    if (c.noUpgrade) s.rig.pistol->updatedWeapon = nullptr;
    if (c.noSlot) s.W().a1s = s.W().a2s = false;
    // In the busy case the first gun has cost 5000 of 12000, leaving 7000, which would pay for
    // another. The refusal is thus not a matter of money.
    const int before = c.busy ? 7000 : c.points;
    s.P().points = before;
    s.station->Build();
    EXPECT_EQ(s.P().points, before);
    if (*c.prompt) {
      EXPECT_EQ(s.station->papText->text, c.prompt);
    }
    if (c.noUpgrade) {
      EXPECT_FALSE(Shown(s.station->buildButton.get()));
    }
  }
}
