/*
 * Swaps the grenade hand with the gun in use and passes the throw control to the hand's animator.
 * The flag g records that the hand is out, and both swap directions are refused while the player
 * drinks. GrenadeInsta lowers quantity during the throw, then calls back into WriteText and
 * returnWeapon.
 */
#include "weapons/GrenadeScript.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "weapons/WeaponController.h"

using namespace platform;

void GrenadeScript::Start() {
  player = GetComponent<Player>();
  initial = quantity;
  WriteText();
}

bool GrenadeScript::Drinking() const { return player && player->isDrinking; }

void GrenadeScript::WriteText() {
  if (text) text->text = std::to_string(quantity);
}

void GrenadeScript::Grenades() {
  if (Drinking()) return;
  // Tested before the stock, so a hand that is already out can be put away even with no grenades
  // left.
  if (g) {
    returnWeapon();
    return;
  }
  if (quantity < 1) return;
  if (wp) {
    if (wp->a1s && wp->Arma1) wp->Arma1->SetActive(false);
    else if (wp->a2s && wp->Arma2) wp->Arma2->SetActive(false);
  }
  if (Grenade) Grenade->SetActive(true);
  g = true;
}

bool GrenadeScript::HandShown() const { return g && Grenade && Grenade->ActiveInHierarchy(); }

// The throw control only reaches a hand that is out: a trigger left on a hidden hand's animator would
// throw by itself the next time the hand comes out.
void GrenadeScript::activate() {
  if (anim && HandShown()) anim->SetTrigger("act");
}

void GrenadeScript::launch() {
  if (!anim || !HandShown()) return;
  // Drops a wind-up trigger not yet consumed, which could otherwise start another wind-up after
  // the throw.
  anim->ResetTrigger("act");
  anim->SetTrigger("launch");
}

void GrenadeScript::returnWeapon() {
  if (Drinking()) return;
  // With neither gun slot flagged there is nothing to swap to, so the hand stays out and g stays
  // true.
  if (!wp || (!wp->a1s && !wp->a2s)) return;
  g = false;
  if (wp->a1s) {
    if (wp->Arma1) wp->Arma1->SetActive(true);
  } else if (wp->Arma2) {
    wp->Arma2->SetActive(true);
  }
  if (Grenade) Grenade->SetActive(false);
}

const OperationTable* GrenadeScript::Operations() const {
  static const OperationTable table = OperationTable::Of<GrenadeScript>({
      {"Grenades", &GrenadeScript::Grenades},
      {"activate", &GrenadeScript::activate},
      {"launch", &GrenadeScript::launch},
      {"returnWeapon", &GrenadeScript::returnWeapon},
  });
  return &table;
}
