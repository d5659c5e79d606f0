#pragma once
#include <string>
#include <string_view>

#include "platform/input/KeyCode.h"

namespace platform {
class Engine;
class KeyBindings;
}  // namespace platform

/// The player's actions on the keyboard, the mouse and a game controller: their names, labels and
/// default keys, and how the HUD and the help name them.
namespace controls {

inline constexpr const char* kForward = "MoveForward";
inline constexpr const char* kBack = "MoveBack";
inline constexpr const char* kLeft = "MoveLeft";
inline constexpr const char* kRight = "MoveRight";
inline constexpr const char* kFire = "Fire";
inline constexpr const char* kAim = "Aim";
inline constexpr const char* kReload = "Reload";
inline constexpr const char* kSwitch = "SwitchGun";
inline constexpr const char* kKnife = "Knife";
inline constexpr const char* kGrenade = "Grenade";
inline constexpr const char* kUse = "Use";
inline constexpr const char* kSprint = "Sprint";
inline constexpr const char* kStats = "Statistics";
inline constexpr const char* kPause = "Pause";
inline constexpr const char* kBoardBuy = "BoardBuy";
inline constexpr const char* kBoardAmmo = "BoardAmmo";

/// The engine's bindings with every action of the game defined (on first use, with the player's
/// keys from the settings file).
platform::KeyBindings& Bindings(platform::Engine& engine);
/// Keeps the bindings that differ from the defaults in the settings file (and writes it).
void StoreBindings(platform::Engine& engine);
/// The key an action is bound to.
platform::KeyCode Key(platform::Engine& engine, std::string_view action);
/// The movement keys of the bindings written into the "Horizontal" and "Vertical" axes (the arrows
/// stay as alternates).
void ApplyMoveKeys(platform::Engine& engine);
/// How a prompt names the control of an action on the device in use: "[E] " with the keyboard,
/// "[A] " with a game controller, nothing on a touch screen.
std::string Hint(platform::Engine& engine, std::string_view action);
/// One line per action, "Label: key" (and the pad's button after a slash), in two columns: column
/// 0 the first half of the actions, 1 the rest, -1 all of them.
std::string HelpText(platform::Engine& engine, int column = -1);

}  // namespace controls
