#pragma once
#include <array>

#include "platform/core/Engine.h"
#include "platform/core/Operations.h"
#include "platform/render/Material.h"

namespace platform {
class Animation;
class Button;
class MeshRenderer;
class Text;
}  // namespace platform
class Player;
class Shooter;

/// A perk machine. Which of the four drinks it sells is the buy operation its button calls; the
/// machine object's name picks the description ("Chance", "FastHands", "Powered", "Health").
class BebidasXD : public platform::Behaviour {
 public:
  platform::Ref<platform::Text> text;
  platform::Ref<platform::Text> infoText;
  platform::Ref<platform::Button> buyButton;
  int cost = 0;
  bool inFrontOfObject = false;
  platform::Ref<Player> player;
  float updatedSpeed = 1.5f;
  platform::Ref<platform::GameObject> PerkArm;
  platform::Ref<platform::Animation> animation;
  std::array<platform::MaterialPtr, 4> drinkMaterial;
  platform::Ref<platform::GameObject> toSetMaterial;
  int counter = 0;
  platform::Ref<platform::MeshRenderer> renderer;

  void Start() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  /// Its volume reacts to the player only.
  const platform::TagFilter* TriggerTags() const override {
    static const platform::TagFilter tags{"Player"};
    return &tags;
  }

  void BuyJuggernaut();
  void BuyVelocidadCola();
  void Powered();
  void chance();
  /// Hides the prompt and the button and retires the machine.
  void Desactivar();

  const platform::OperationTable* Operations() const override;

 private:
  bool CanBuy(bool owned);
  void Drink(int drink, const char* clip);
  std::vector<Shooter*> EveryGun() const;
};
