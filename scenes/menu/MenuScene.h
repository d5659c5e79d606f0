#pragma once
#include "scenes/hangar/Hangar.h"
#include "scenes/menu/MenuLinks.h"

class DataCatcherController;
class Menu;

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace scenes {

/// Scene name of the main menu.
inline constexpr const char* kMenuScene = "Menu";

/// What the menu builder made, for tests and the bot.
struct MenuObjects {
  Menu* menu = nullptr;
  DataCatcherController* carrier = nullptr;
  /// Where the advertising controller and its activator belong (object "ad").
  platform::GameObject* ad = nullptr;
};

/// Builds the main menu into the engine's current scene.
MenuObjects BuildMenu(platform::Engine& engine, const MenuLinks& links = kMenuLinks);

/// Registers "Menu" with the scene registry.
void RegisterMenu(platform::Engine& engine);

}  // namespace scenes
