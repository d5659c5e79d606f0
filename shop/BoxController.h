#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Animator;
class AudioSource;
class Button;
class Text;
}  // namespace platform
class Player;
class Shooter;
class WeaponController;

/// The random weapon box: paid, it shows changing guns for 4.5 s, then offers the last one for 10 s.
class BoxController : public platform::Behaviour {
 public:
  int weaponCost = 0;
  platform::Ref<platform::GameObject> smoke;
  std::vector<platform::Ref<platform::GameObject>> armas;
  std::vector<platform::Ref<platform::GameObject>> armasAConseguir;
  std::vector<platform::Ref<Shooter>> shooters;
  int rw = 0;
  platform::Ref<platform::Text> text;
  platform::Ref<Player> pl;
  platform::Ref<WeaponController> wp;
  bool take = false;
  float time_ = 0.0f;
  float t = 0.0f;
  float tt = 0.0f;
  bool hasBought = false;
  platform::Ref<platform::AudioSource> asc;
  platform::AudioClipPtr ac;
  platform::Ref<platform::Animator> anim;
  platform::Ref<platform::Button> buy;
  platform::Ref<platform::Button> takeWeapon;
  bool playerInFrontOfBox = false;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  /// Buy button: pays and opens the box.
  void ActionButton();
  /// Take button: hands over the offered gun.
  void TakeWeaponButton();

  const platform::OperationTable* Operations() const override;

 private:
  void Operar();
  void HideModels();
  void Close();
  std::string BuyPrompt() const;
};
