#pragma once
#include <string>

#include "platform/physics/CharacterController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "scenes/common/Guns.h"
#include "tests/support/PlayerScene.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "weapons/weaponIndex.h"

namespace shop_test {

/// The assembled player (M1911 in slot 1, AK47 in slot 2) with a third gun waiting in his weapon
/// holder, upgraded versions of all three, and helpers to make a station's prompt and buttons.
// A base constructed before the scene, so the scene build can fill it in.
struct ShopGuns {
  Shooter* shotgun = nullptr;
  Shooter* pistolUp = nullptr;
  Shooter* rifleUp = nullptr;
  Shooter* shotgunUp = nullptr;
};

struct ShopScene : ShopGuns, testing_support::PlayerScene {

  ShopScene()
      : PlayerScene([this](platform::Engine& e, scenes::PlayerRig& rig) {
          platform::Transform* holder = rig.pistol->gameObject->transform.Parent();
          auto gun = [&](const char* name, Shooter::typeOfGun type, int balas, int reserva, float fireRate) {
            scenes::GunDesign d;
            d.name = name;
            d.type = type;
            d.balas = balas;
            d.reserva = reserva;
            d.fireRate = fireRate;
            Shooter* s = scenes::MakeGun(e, holder, d);
            s->weaponController = rig.weapons;
            return s;
          };
          shotgun = gun("Remington", Shooter::Shotgun, 6, 36, 0.6f);
          pistolUp = gun("M1911 Mk II", Shooter::Semiauto, 12, 96, 0.1f);
          rifleUp = gun("AK47 Mk II", Shooter::Auto, 45, 270, 0.08f);
          shotgunUp = gun("Remington Mk II", Shooter::Shotgun, 8, 48, 0.5f);
          rig.pistol->updatedWeapon = pistolUp;
          rig.rifle->updatedWeapon = rifleUp;
          shotgun->updatedWeapon = shotgunUp;
          auto* index = holder->gameObject->GetComponentInParent<weaponIndex>(true);
          index->shooters = {rig.pistol, rig.rifle, shotgun};
          index->shooterPhase1 = {pistolUp, rifleUp, shotgunUp};
          rig.player->weaponContainer = index;
        }) {}

  platform::Collider& PlayerCollider() { return *rig.controller; }
  WeaponController& W() { return *rig.weapons; }
  Player& P() { return *rig.player; }

  platform::Text* Prompt(const char* name) {
    auto* t = engine.CreateGameObject(name, &rig.canvas->transform)->AddComponent<platform::Text>();
    return t;
  }
  platform::Button* ButtonNamed(const char* name) {
    return engine.CreateGameObject(name, &rig.canvas->transform)->AddComponent<platform::Button>();
  }
  /// An object with a trigger box, for a station component.
  platform::GameObject* Station(const char* name);

  /// Puts slot 2 in hand (the switch takes 0.2 s).
  void HoldSlot2() {
    W().SwitchButton();
    Steps(12);
  }
};

inline bool Shown(const platform::Component* c) { return c && c->gameObject->ActiveInHierarchy(); }

}  // namespace shop_test
