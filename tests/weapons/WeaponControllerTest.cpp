/*
 * Checks how WeaponController passes button presses to one of two guns and how it swaps them. A
 * switch is a pending request, s, with a timer, p, that completes in a later step, while a1s and
 * a2s say which slot the other buttons reach. The tests therefore step past the 0.2 s delay before
 * they use the new gun.
 */
#include <gtest/gtest.h>

#include "player/Player.h"
#include "platform/ui/Text.h"
#include "player/FirstPersonController2.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

using namespace platform;
using testing_support::PlayerScene;

TEST(WeaponController, SwitchShowsTheOtherGunAfterAFifthOfASecond) {
  PlayerScene s;
  WeaponController* w = s.rig.weapons;
  Shooter* pistol = s.rig.pistol;
  Shooter* rifle = s.rig.rifle;
  ASSERT_TRUE(w->a1s);
  EXPECT_TRUE(pistol->gameObject->ActiveSelf());
  EXPECT_FALSE(rifle->gameObject->ActiveSelf());
  pistol->aim = true;
  w->SwitchButton();
  EXPECT_FALSE(pistol->aim);
  w->SwitchButton();  // a second press within the delay is the same request
  s.Steps(9);
  EXPECT_FALSE(w->a2s) << "not before 0.2 s";
  s.Steps(1);
  EXPECT_TRUE(w->a2s) << "ten steps of 0.02 s make the 0.2 s";
  EXPECT_FALSE(w->a1s);
  EXPECT_TRUE(rifle->gameObject->ActiveSelf());
  EXPECT_FALSE(pistol->gameObject->ActiveSelf());
  EXPECT_EQ(s.rig.hud.magazine->text, "30");
  EXPECT_EQ(s.rig.hud.reserve->text, "180");
  EXPECT_FALSE(rifle->aim);
  // Another 0.6 s is three times the delay, so a second press that had been queued would have
  // switched back by now.
  s.Steps(30);
  EXPECT_TRUE(w->a2s) << "two presses, one switch";
  EXPECT_FALSE(w->s);
}

TEST(WeaponController, ButtonsActOnTheGunInHandOnly) {
  PlayerScene s;
  WeaponController* w = s.rig.weapons;
  EXPECT_EQ(s.rig.rifle->CargadorOculto, 0) << "a gun fills its magazine when it first becomes active";
  // Going to the rifle and back activates it once, which fills it to 30 and gives the later checks
  // a value to compare.
  w->SwitchButton();
  s.Steps(15);
  w->SwitchButton();
  s.Steps(15);
  ASSERT_TRUE(w->a1s);
  w->AutoShootOn();
  s.Steps(5);
  w->AutoShootOff();
  EXPECT_EQ(s.rig.pistol->CargadorOculto, 7);
  EXPECT_EQ(s.rig.rifle->CargadorOculto, 30);
  // The shot above matters here: a full magazine would refuse the request and rr would stay down.
  w->reload();
  EXPECT_TRUE(s.rig.pistol->rr);
  EXPECT_FALSE(s.rig.rifle->rr);
  w->aimButton();
  EXPECT_TRUE(s.rig.pistol->aim);
  EXPECT_FALSE(s.rig.rifle->aim);
  // No active slot: the buttons do nothing.
  w->a1s = false;
  // The button toggles, so a press that still reached the pistol would turn its aim off.
  w->aimButton();
  EXPECT_TRUE(s.rig.pistol->aim);
}

TEST(WeaponController, OneGunInBothSlotsKeepsTheRequestPending) {
  PlayerScene s([](Engine&, scenes::PlayerRig& rig) { rig.weapons->arma2 = rig.weapons->arma1; });
  WeaponController* w = s.rig.weapons;
  EXPECT_TRUE(w->Arma1 == w->Arma2.get());
  EXPECT_TRUE(w->Arma1->ActiveSelf());
  w->SwitchButton();
  s.Steps(30);
  EXPECT_TRUE(w->s);
  // The timer has run well past 0.2 s without being reset, because no different gun is there to
  // switch to.
  EXPECT_GT(w->p, 0.5f);
  EXPECT_TRUE(w->a1s);
  EXPECT_TRUE(w->Arma1->ActiveSelf());
}

TEST(WeaponController, DrinkingBlocksTheSwitchAndTheDrinkHooksRestoreTheSlot) {
  PlayerScene s;
  WeaponController* w = s.rig.weapons;
  s.rig.player->isDrinking = true;
  w->SwitchButton();
  EXPECT_FALSE(w->s);
  s.rig.player->isDrinking = false;
  w->bazinga();
  EXPECT_FALSE(w->Arma1->ActiveSelf());
  EXPECT_FALSE(w->Arma2->ActiveSelf());
  w->notBazinga();
  // The slot flag has to survive the hiding, since it decides which gun comes back.
  EXPECT_TRUE(w->Arma1->ActiveSelf());
  EXPECT_FALSE(w->Arma2->ActiveSelf());
  EXPECT_TRUE(w->a1s);
}
