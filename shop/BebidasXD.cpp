/*
 * Sells perk drinks from a trigger volume. Entering stores the player and shows the prompt, and
 * leaving clears him again, which turns the buy operations off. Each buy operation asks CanBuy
 * first, then lets Drink take the points and play the shared effects, and only then sets its own
 * perk flag. UpdateUI comes last because Drink changes the points without redrawing them.
 */
#include "shop/BebidasXD.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "player/Player.h"
#include "shop/PurchaseCount.h"
#include "shop/PurchaseRefusal.h"
#include "shop/ShopUi.h"
#include "weapons/GrenadeScript.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "weapons/weaponIndex.h"

using namespace platform;
using shop_ui::Say;
using shop_ui::Show;

namespace {
// Icon slots on the HUD and bottle looks, by drink.
constexpr int kJuggernaut = 0, kVelocidad = 1, kPowered = 2, kChance = 3;
// Indexed by drink: kJuggernaut (0) lights image slot 1, while kChance (3) wraps round to slot 0.
constexpr int kIcon[4] = {1, 2, 3, 0};
const char* const kMaterialNames[4] = {"Juggernaut", "Velocidad Cola", "Powered", "Chance"};
}  // namespace

void BebidasXD::Start() {
  Show(text, false);
  Show(buyButton, false);
  // A reference that is already assigned is kept; the lookup only fills an empty one.
  if (PerkArm && !animation) animation = PerkArm->GetComponent<Animation>();
  if (toSetMaterial && !renderer) renderer = toSetMaterial->GetComponent<MeshRenderer>();
}

void BebidasXD::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  const std::string& name = gameObject->name;
  Say(text, "Press to buy " + name + " (" + std::to_string(cost) + ")");
  Show(text, true);
  Show(buyButton, true);
  player = other.gameObject->GetComponentInParent<Player>();
  if (player) player->asc = player->audios;
  inFrontOfObject = true;
  Show(infoText, true);
  if (name == "Chance")
    Say(infoText,
        "If you are dead, this drink gives you a chance. You can buy this drink up to 3 times, using ad to revive "
        "counts as one purchase.");
  else if (name == "FastHands")
    Say(infoText, "Reload weapons %50 faster");
  else if (name == "Powered")
    Say(infoText, "Weapon fire rate is %50 faster");
  else if (name == "Health")
    Say(infoText, "Increases health +100");
}

void BebidasXD::OnTriggerExit(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  Show(text, false);
  Show(infoText, false);
  Show(buyButton, false);
  player = nullptr;
  inFrontOfObject = false;
}

// A missing player, an owned perk or standing outside ends the purchase silently; only a lack of
// points reaches Refuse. Points equal to the cost are enough.
bool BebidasXD::CanBuy(bool owned) {
  if (!player || owned || !inFrontOfObject) return false;
  if (player->points >= cost) return true;
  PurchaseRefusal::Refuse(player.get());
  return false;
}

// Collects the guns of both lists and skips empty entries. Duplicates are not removed, so Powered
// relies on a gun standing in one list only, or its rate would be divided twice.
std::vector<Shooter*> BebidasXD::EveryGun() const {
  std::vector<Shooter*> out;
  if (!player || !player->weaponContainer) return out;
  for (const auto* list : {&player->weaponContainer->shooters, &player->weaponContainer->shooterPhase1})
    for (const Ref<Shooter>& s : *list)
      if (s) out.push_back(s.get());
  return out;
}

// Call only after CanBuy has returned true: the player is used here without a null check. The
// drink number indexes three arrays of four, so it must lie between 0 and 3.
void BebidasXD::Drink(int drink, const char* clip) {
  Player* p = player.get();
  // A drink without a material leaves the bottle looking as it did.
  if (renderer && drinkMaterial[static_cast<std::size_t>(drink)])
    renderer->material = drinkMaterial[static_cast<std::size_t>(drink)];
  engine->log.Info(std::string("Material de bebida: ") + kMaterialNames[drink]);
  if (PerkArm) PerkArm->SetActive(true);
  if (animation) animation->Play(clip);
  p->points -= cost;
  PurchaseCount::Add(p, &PurchaseCount::perk);
  if (p->grenadeScript && p->grenadeScript->Grenade) p->grenadeScript->Grenade->SetActive(false);
  if (p->weapon) p->weapon->bazinga();
  if (const Ref<Image>& icon = p->image[static_cast<std::size_t>(kIcon[drink])]) icon->gameObject->SetActive(true);
  p->isDrinking = true;
}

void BebidasXD::BuyJuggernaut() {
  // Without a player the argument is simply false, and CanBuy then stops on its own null check.
  if (!CanBuy(player && player->hasHealth)) return;
  Drink(kJuggernaut, "drink_health");
  player->hasHealth = true;
  player->UpdateUI();
}

void BebidasXD::BuyVelocidadCola() {
  if (!CanBuy(player && player->hasFastHands)) return;
  Drink(kVelocidad, "drink");
  player->hasFastHands = true;
  // The gun's animator is reached directly; it needs no activation to change speed.
  for (Shooter* s : EveryGun())
    if (s->WeaponAnimator) s->WeaponAnimator->speed = updatedSpeed;
  player->vida = player->vidaPrivada;
  player->UpdateUI();
}

void BebidasXD::Powered() {
  if (!CanBuy(player && player->hasPowered)) return;
  Drink(kPowered, "drink");
  player->hasPowered = true;
  for (Shooter* s : EveryGun()) {
    // The old rate must be saved before the division overwrites it. A fireRate of 0.3 is kept in
    // normalFireRate, and both fireRate and poweredFireRate become 0.2.
    s->normalFireRate = s->fireRate;
    s->fireRate = s->poweredFireRate = s->fireRate / 1.5f;
    s->isPowered = true;
  }
  player->UpdateUI();
}

void BebidasXD::chance() {
  if (!CanBuy(player && player->hasChance)) return;
  // Counted after CanBuy, so a refused press does not use up one of the three purchases.
  counter += 1;
  Drink(kChance, "drink");
  player->hasChance = true;
  player->UpdateUI();
  // The third purchase takes counter from 2 to 3 and retires the machine. The prompts are separate
  // objects and are hidden one by one before the machine itself is switched off.
  if (counter >= 3) {
    Show(infoText, false);
    Show(text, false);
    Show(buyButton, false);
    inFrontOfObject = false;
    player->hasAdChance = false;
    gameObject->SetActive(false);
  }
}

void BebidasXD::Desactivar() {
  Show(text, false);
  Show(buyButton, false);
  gameObject->SetActive(false);
}

const OperationTable* BebidasXD::Operations() const {
  // Built on the first call and shared by all machines.
  static const OperationTable table = OperationTable::Of<BebidasXD>({
      {"BuyJuggernaut", &BebidasXD::BuyJuggernaut},
      {"BuyVelocidadCola", &BebidasXD::BuyVelocidadCola},
      {"Powered", &BebidasXD::Powered},
      {"chance", &BebidasXD::chance},
      {"Desactivar", &BebidasXD::Desactivar},
  });
  return &table;
}
