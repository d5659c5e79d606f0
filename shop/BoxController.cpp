/*
 * Runs a paid random gun box as a small timed cycle. ActionButton takes the points and sets
 * hasBought; from then on each physics step goes through Operar, which draws guns and later sets
 * take to open the offer. The cycle ends in TakeWeaponButton through Close, or in Operar when the
 * offer runs out. The index rw ties the shown model to the gun and the Shooter handed over.
 */
#include "shop/BoxController.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"
#include "shop/PurchaseCount.h"
#include "shop/PurchaseRefusal.h"
#include "shop/ShopUi.h"
#include "weapons/AudioConfigAsset.h"
#include "weapons/GrenadeScript.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "weapons/knife.h"

using namespace platform;
using shop_ui::Say;
using shop_ui::Show;

namespace {
// Timers add whole physics steps; a sum of steps must meet its threshold on the step that names it.
constexpr float kEps = 1e-4f;
}  // namespace

std::string BoxController::BuyPrompt() const { return "Press to buy weapon. Cost: " + std::to_string(weaponCost); }

void BoxController::HideModels() {
  for (const Ref<GameObject>& m : armas)
    if (m) m->SetActive(false);
}

void BoxController::Start() {
  Show(buy, false);
  Show(takeWeapon, false);
  Show(text, false);
  asc = GetComponent<AudioSource>();
  HideModels();
  Say(text, BuyPrompt());
}

void BoxController::FixedUpdate() {
  // An unpaid box hides its models on each step, which is why Close need not do it.
  if (!hasBought) {
    HideModels();
    return;
  }
  Operar();
  // The box may have closed in this step; then nothing is shown.
  if (!hasBought) return;
  for (std::size_t i = 0; i < armas.size(); ++i)
    if (armas[i]) armas[i]->SetActive(static_cast<int>(i) == rw);
}

void BoxController::Operar() {
  const float dt = engine->time.fixedDeltaTime;
  // With a step of 0.02 s the sum reaches 4.5 on step 225, and step 226 opens the offer.
  // Subtracting kEps keeps a sum that lands slightly low from adding one more draw.
  if (time_ < 4.5f - kEps) {
    time_ += dt;
    t += dt;
    // A new gun is drawn every 0.1 s, or every fifth step at 0.02 s. The last draw stays in rw and
    // is the gun on offer.
    if (t >= 0.1f - kEps && !armas.empty()) {
      rw = engine->random.Range(0, static_cast<int>(armas.size()));
      t = 0.0f;
    }
  } else {
    take = true;
  }
  if (!take) return;
  tt += dt;
  // Repeated on each step, so a player who walks up during the offer gets the take button too.
  if (playerInFrontOfBox) {
    Say(text, "Press to pick weapon");
    Show(text, true);
    Show(takeWeapon, true);
    Show(buy, false);
  }
  // The offer lasts through the step that reaches 10 s and closes on the next one: step 501 at
  // 0.02 s. The paid points are not returned.
  if (tt > 10.0f + kEps) {
    tt = 0.0f;
    Say(text, BuyPrompt());
    Show(takeWeapon, false);
    HideModels();
    take = false;
    hasBought = false;
    if (anim) {
      anim->ResetTrigger("open");
      anim->SetTrigger("close");
    }
    // The player may have walked away during the offer, so the buy button returns only if he is
    // still here.
    if (playerInFrontOfBox) Show(buy, true);
    if (smoke) smoke->SetActive(false);
  }
}

void BoxController::ActionButton() {
  Player* p = pl.get();
  // hasBought blocks a second payment while a round is running.
  if (!p || hasBought) return;
  if (p->points < weaponCost) {
    PurchaseRefusal::Refuse(p);
    return;
  }
  Show(text, false);
  if (anim) {
    anim->ResetTrigger("close");
    anim->SetTrigger("open");
  }
  if (asc && ac) asc->PlayOneShot(ac);
  p->points -= weaponCost;
  PurchaseCount::Add(p, &PurchaseCount::box);
  // time_ still holds about 4.5 from the last round; without this reset the next offer would open
  // at once, with no draws.
  time_ = 0.0f;
  hasBought = true;
  Show(buy, false);
  p->UpdateUI();
  if (smoke) smoke->SetActive(true);
}

// Ends the round after a gun was taken. The buy button is shown without a check because
// TakeWeaponButton has already made sure that the player is in front.
void BoxController::Close() {
  if (anim) {
    anim->ResetTrigger("open");
    anim->SetTrigger("close");
  }
  take = false;
  hasBought = false;
  tt = 0.0f;
  Say(text, BuyPrompt());
  Show(takeWeapon, false);
  Show(buy, true);
  if (smoke) smoke->SetActive(false);
}

// Puts the drawn gun into the slot in hand. Each early return leaves the offer open with its timer
// running. This class sets pl on entry but does not set wp, which has to be assigned from outside.
void BoxController::TakeWeaponButton() {
  Player* p = pl.get();
  WeaponController* w = wp.get();
  if (!take || !playerInFrontOfBox || !p || !w) return;
  // With no slot in hand (his only gun is at the upgrade station) there is nowhere to put the gun:
  // the offer stays open rather than closing on a payment that bought nothing.
  if (!w->a1s && !w->a2s) return;
  if (p->grenadeScript && p->grenadeScript->Grenade) p->grenadeScript->Grenade->SetActive(false);
  if (p->knife && p->knife->cuchillo) p->knife->cuchillo->SetActive(false);
  // The three lists run in parallel: index rw must mean the same gun in each, so unequal lengths
  // stop the hand-over.
  if (armas.size() != armasAConseguir.size() || armas.size() != shooters.size()) {
    for (std::size_t i = 0; i < armas.size(); ++i)
      engine->log.Error("Las listas armas y armasAConseguir no tienen la misma longitud.");
    return;
  }
  if (rw < 0 || rw >= static_cast<int>(armas.size())) return;
  GameObject* a = armasAConseguir[static_cast<std::size_t>(rw)].get();
  Shooter* s = shooters[static_cast<std::size_t>(rw)].get();
  if (!a || !s) return;
  if (s->audioConfig && s->asc) s->audioConfig->PlayReadyGunClip(*s->asc);
  s->Start();
  if (w->a1s) {
    // If the other slot already holds this gun, the gun in hand stays. With A in hand and B in
    // slot 2, drawing B only starts B again instead of putting it into both slots.
    if (w->Arma2 == a && w->Arma1) {
      w->arma2 = s;
      s->Start();
    } else {
      if (w->Arma1) w->Arma1->SetActive(false);
      w->Arma1 = a;
      w->arma1 = s;
      a->SetActive(true);
    }
  }
  if (w->a2s) {
    if (w->Arma1 == a && w->Arma2) {
      w->arma1 = s;
      s->Start();
    } else {
      if (w->Arma2) w->Arma2->SetActive(false);
      w->Arma2 = a;
      w->arma2 = s;
      a->SetActive(true);
    }
  }
  Close();
}

void BoxController::OnTriggerEnter(Collider& other) {
  Player* p = other.gameObject->GetComponentInParent<Player>();
  if (!p) return;
  pl = p;
  // The flag is still set here only when a second entry arrives without an exit in between; a
  // first entry skips both branches.
  if (take && playerInFrontOfBox) {
    if (wp && !wp->a1s && !wp->a2s) return;
    Say(text, "Press to pick weapon");
    Show(text, true);
    Show(takeWeapon, true);
    Show(buy, false);
  } else if (!take && playerInFrontOfBox) {
    Say(text, BuyPrompt());
    Show(takeWeapon, false);
  }
  playerInFrontOfBox = true;
  if (!hasBought) {
    Say(text, BuyPrompt());
    Show(text, true);
    Show(buy, true);
  }
  const Input& in = engine->Service<Input>();
  if (in.GetKeyDown(KeyCode::F)) ActionButton();
  if (in.GetKeyDown(KeyCode::T)) TakeWeaponButton();
}

// Leaving stops the buttons but not the round: hasBought and the timers keep going.
void BoxController::OnTriggerExit(Collider& other) {
  if (!other.gameObject->GetComponentInParent<Player>()) return;
  Show(text, false);
  Show(buy, false);
  Show(takeWeapon, false);
  pl = nullptr;
  playerInFrontOfBox = false;
}

const OperationTable* BoxController::Operations() const {
  static const OperationTable table = OperationTable::Of<BoxController>({
      {"ActionButton", &BoxController::ActionButton},
      {"TakeWeaponButton", &BoxController::TakeWeaponButton},
  });
  return &table;
}
