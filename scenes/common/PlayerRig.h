#pragma once
#include "platform/core/Engine.h"

class FirstPersonController;
class GrenadeScript;
class knife;
class FirstPersonController2;
class PauseMenu;
class Player;
class RunDetect;
class Shooter;
class WeaponController;

namespace platform {
class Camera;
class CharacterController;
class MovementInput;
class OnScreenJoystick;
class Text;
}  // namespace platform

namespace scenes {

/// The HUD texts the player and the guns write.
struct HudTexts {
  platform::Text* health = nullptr;
  platform::Text* points = nullptr;
  platform::Text* magazine = nullptr;
  platform::Text* reserve = nullptr;
  platform::Text* zombiesLeft = nullptr;
  platform::Text* round = nullptr;
  /// Grenades in stock, on the grenade button.
  platform::Text* grenades = nullptr;
};

/// Everything a scene or a test needs to reach on the assembled player.
struct PlayerRig {
  platform::GameObject* body = nullptr;
  platform::GameObject* canvas = nullptr;
  /// The on-screen touch controls (buttons and move joystick), hidden while keys or a pad are used.
  platform::GameObject* touchControls = nullptr;
  Player* player = nullptr;
  WeaponController* weapons = nullptr;
  Shooter* pistol = nullptr;
  Shooter* rifle = nullptr;
  FirstPersonController* movement = nullptr;
  FirstPersonController2* look = nullptr;
  RunDetect* run = nullptr;
  ::knife* knife = nullptr;
  GrenadeScript* grenades = nullptr;
  platform::MovementInput* input = nullptr;
  platform::CharacterController* controller = nullptr;
  platform::OnScreenJoystick* joystick = nullptr;
  platform::Camera* camera = nullptr;
  platform::Camera* weaponCamera = nullptr;
  /// The link of the view chain that the blast shake moves (above the camera, below the recoil).
  platform::GameObject* viewShake = nullptr;
  HudTexts hud;
  /// The pause menu on the body (its panels on the canvas "PauseCanvas").
  PauseMenu* pause = nullptr;
};

/// Builds the player (body, cameras, two starting guns: a semi-automatic pistol in slot 1 and an
/// automatic rifle in slot 2) and the HUD canvas "Canvas" with its texts and on-screen controls.
PlayerRig BuildPlayer(platform::Engine& engine, platform::Vector3 position, float yawDegrees);

}  // namespace scenes
