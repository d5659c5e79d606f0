#pragma once
#include "platform/core/Engine.h"

class DrinkArmEvent;
class PurchaseCount;

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace scenes {

struct PlayerRig;

/// Tag of every station's on-screen button, so desktop keys and the bot can find the one shown.
inline constexpr const char* kShopButtonTag = "ShopButton";

/// What the shop adds to the player.
struct ShopRig {
  /// The first-person drinking arm (hidden until a drink is bought) and its event receiver.
  platform::GameObject* perkArm = nullptr;
  DrinkArmEvent* armEvents = nullptr;
  /// The bottle the arm holds; the machines give it the drink's look.
  platform::GameObject* bottle = nullptr;
  PurchaseCount* purchases = nullptr;
};

/// Adds the perk icons (Player.image: [0] Chance, [1] Juggernaut, [2] Velocidad Cola, [3] Powered,
/// hidden), the drinking arm with its clips "drink" and "drink_health", and the purchase counter.
ShopRig BuildShopRig(platform::Engine& engine, PlayerRig& rig);

/// A station's prompt on the HUD, above the shop button, hidden.
platform::Text* MakeShopPrompt(platform::Engine& engine, PlayerRig& rig, const char* name, float raise = 0.0f);

/// A station's on-screen button at the shop spot, hidden (the station shows it).
platform::Button* MakeShopButton(platform::Engine& engine, PlayerRig& rig, const char* name, const char* label,
                                 float shiftX = 0.0f);

}  // namespace scenes
