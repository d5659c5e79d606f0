#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Animator;
class Text;
}  // namespace platform
class Player;
class WeaponController;

/// The grenade hand: the stock, taking the hand out and putting it away, and the throw triggers.
class GrenadeScript : public platform::Behaviour {
 public:
  platform::Ref<WeaponController> wp;
  platform::Ref<platform::GameObject> Grenade;
  platform::Ref<platform::Animator> anim;
  float damage = 0.0f;
  int quantity = 4;
  int initial = 0;
  /// Grenades thrown in this game (a statistic for reports).
  int thrown = 0;
  bool g = false;
  /// The grenade button's object: hidden when the stock runs out, shown again by the grenade shop.
  platform::Ref<platform::GameObject> grenadeButton;
  platform::Ref<platform::Text> text;
  platform::Ref<Player> player;

  void Start() override;

  /// Grenade button: takes the hand out, or puts it away.
  void Grenades();
  /// Throw control pressed: winds up.
  void activate();
  /// Throw control released: throws.
  void launch();
  /// Puts the hand away and shows the active gun.
  void returnWeapon();
  /// Rewrites the stock text.
  void WriteText();

  const platform::OperationTable* Operations() const override;

 private:
  bool Drinking() const;
  bool HandShown() const;
};
