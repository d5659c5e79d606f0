/*
 * Carries the player through hurt, death and revival. Each physics step moves the follower object,
 * and while health is below its maximum it regenerates, checks for death and sets the camera's
 * triggers. Death hands over to a spawned death camera and deactivates the player's object;
 * revivio undoes the perks, resets the guns and returns the body to the start position. The timers
 * d and c and the latch b are shared between the regeneration and the camera state.
 */
#include "player/Player.h"

#include <sstream>

#include "flow/death_cam.h"
#include "platform/anim/Animator.h"
#include "platform/input/MovementInput.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/FirstPersonController2.h"
#include "shop/BebidasXD.h"
#include "shop/DrinkArmEvent.h"
#include "weapons/GrenadeScript.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "weapons/weaponIndex.h"

using namespace platform;

void Player::Start() {
  weaponContainer = gameObject->GetComponentInChildren<weaponIndex>(true);
  // Taken from the follower, not from the body. With no follower assigned, initPlayerPos keeps the
  // value it had, and revivio moves the player there.
  if (transform) initPlayerPos = transform->transform.Position();
  vida = 100;
  vidaPrivada = 100;
  UpdateUI();
  if (camAnimator) camAnimator->SetTrigger("default");
  FillStats();
  totalPoints = points;
  playerName = gameObject->name;
  if (revivingText) revivingText->text = "Reviving " + playerName;
}

void Player::FixedUpdate() {
  // Has to come before the health check: morir moves the follower to an offset for the death view,
  // and copying the body's position afterwards would undo it.
  if (transform) transform->transform.SetPosition(gameObject->transform.Position());
  if (vida < vidaPrivada) RevisarVida();
}

// Two timers in a row: d holds regeneration back for 5 seconds, then c paces it at one point per
// 0.19 seconds. d is not cleared between points, so the wait is paid once: from 40 to 100 takes
// the 5 seconds plus 60 * 0.19, about 11.4 seconds, and slightly more because c restarts from zero
// and drops any excess.
void Player::Regenerate() {
  const float dt = engine->time.deltaTime;
  d += dt;
  if (!TimerPassed(d, 5.0)) return;
  c += dt;
  if (!TimerPassed(c, 0.19)) return;
  // Reopens the critical latch, so that if health is still below 46 RevisarVida sets the critical
  // trigger again in this same step and cancels the default one set here.
  b = false;
  if (camAnimator) {
    camAnimator->SetTrigger("default");
    camAnimator->ResetTrigger("damage");
    camAnimator->ResetTrigger("criticalDamage");
  }
  c = 0.0;
  vida += 1;
  UpdateUI();
  if (vida == vidaPrivada) d = 0.0;
}

void Player::RevisarVida() {
  Regenerate();
  if (vida <= 0) {
    // Clamps a negative health first, so the counter reads +0 at death.
    UpdateUI();
    morir();
  }
  // b makes the critical trigger fire once per spell below 46, not on every step: at 45 it fires
  // and latches, at 46 the latch opens again.
  if (vida >= 46) {
    b = false;
  } else if (!b) {
    b = true;
    if (camAnimator) {
      camAnimator->SetTrigger("criticalDamage");
      camAnimator->ResetTrigger("default");
    }
  }
}

void Player::UpdateUI() {
  if (vida < 0) vida = 0;
  if (tp) tp->text = std::to_string(points);
  if (vt) vt->text = "+" + std::to_string(vida);
}

void Player::FillStats() {
  // The first entry only fills its place, since row 0 shows a fixed label; the other rows are
  // total points, kills and headshots.
  const int values[] = {0, totalPoints, kills, headshots};
  for (int i = 0; i < 4; ++i) {
    if (!text[i]) continue;
    text[i]->text = i == 0 ? std::string("Player 1") : std::to_string(values[i]);
  }
}

void Player::ShowStats() {
  if (panel) panel->SetActive(true);
  FillStats();
}

void Player::HideStats() {
  if (panel) panel->SetActive(false);
}

void Player::morir() {
  // Death runs once per life: later calls return here for as long as murio stays set.
  if (murio) return;
  murio = true;
  Vector3 here = gameObject->transform.Position();
  death_cam* cam = nullptr;
  if (dcam)
    if (GameObject* copy = engine->Instantiate(*dcam, here + Vector3{0, 1, 0}, gameObject->transform.Rotation()))
      cam = copy->GetComponent<death_cam>();
  // With no prefab, or no death_cam on the copy, cam stays null and the death still goes through,
  // just without a camera.
  if (cam) {
    cam->text = revivingText;
    cam->DeathCamVector = vectorForDeadCam;
  }
  // hasChance is tested first, so a player with both chances uses this one and the camera's advert
  // flag is left as it was.
  if (hasChance) {
    if (transform) transform->transform.SetPosition(here + Vector3{7, 3, 7});
    if (cam) cam->hasChance = true;
    if (revivingText) revivingText->gameObject->SetActive(true);
  } else if (hasAdChance) {
    if (transform) transform->transform.SetPosition(here + Vector3{7, 2, 7});
    if (cam) cam->hasAdChance = true;
  } else if (cam) {
    cam->hasAdChance = false;
  }
  FillStats();
  if (cam) cam->player = this;
  // A drink cut short by the death ends with it, not after the revival.
  if (auto* arm = gameObject->GetComponentInChildren<DrinkArmEvent>(true); arm && arm->gameObject->ActiveSelf())
    arm->CutShort();
  gameObject->SetActive(false);
}

void Player::revivio() {
  gameObject->transform.SetPosition(initPlayerPos);
  if (fps) fps->move = Vector2{};
  if (fps2) fps2->lookInput = Vector2{};
  if (eventSystem) eventSystem->SetActive(true);
  for (const auto& icon : image)
    if (icon) icon->gameObject->SetActive(false);
  if (weaponContainer) {
    // A copy, so that appending the phase 1 guns leaves the container's own list unchanged.
    std::vector<Ref<Shooter>> guns = weaponContainer->shooters;
    guns.insert(guns.end(), weaponContainer->shooterPhase1.begin(), weaponContainer->shooterPhase1.end());
    for (const Ref<Shooter>& gun : guns) {
      if (!gun) continue;
      gun->gameObject->SetActive(true);
      float speed = 1.0f;
      if (gun->WeaponAnimator) gun->WeaponAnimator->speed = speed;
      // Reads the perk flag before it is cleared further down; clearing it first would leave the
      // guns powered and at their raised or lowered fireRate.
      if (hasPowered) {
        gun->isPowered = false;
        gun->fireRate = gun->normalFireRate;
      }
      std::ostringstream line;
      line << "velocidad " << speed << ". Cadencia" << gun->fireRate;
      engine->log.Info(line.str());
      gun->gameObject->SetActive(false);
    }
  }
  // The Chance machine retires once its three uses (drinks and advert revivals) are spent.
  if (revive && revive->counter == 3) revive->Desactivar();
  if (fps2) fps2->Start();
  // A grenade held at the death is put away: the revived player holds his gun only.
  if (grenadeScript && grenadeScript->g) grenadeScript->returnWeapon();
  if (weapon) weapon->notBazinga();
  hasChance = false;
  hasHealth = false;
  hasFastHands = false;
  hasPowered = false;
  if (revivingText) revivingText->gameObject->SetActive(false);
  // The camera kept its hurt state through the death: the revived player starts with a clear view.
  if (camAnimator) {
    camAnimator->SetTrigger("default");
    camAnimator->ResetTrigger("damage");
    camAnimator->ResetTrigger("criticalDamage");
  }
}

const OperationTable* Player::Operations() const {
  // Built on the first call and shared by all players, because member pointers are tied to no
  // instance.
  static const OperationTable table = OperationTable::Of<Player>({
      {"ShowStats", &Player::ShowStats},
      {"HideStats", &Player::HideStats},
      {"UpdateUI", &Player::UpdateUI},
      {"revivio", &Player::revivio},
  });
  return &table;
}

void PlayerDamage::onCollisionEnter(GameObject& other) {
  if (other.CompareTag("Enemy")) vidas -= 1;
}
