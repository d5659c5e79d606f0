#pragma once
#include "platform/core/Engine.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {
class Button;
class Input;
class MovementInput;
}  // namespace platform
class FirstPersonController2;
class GrenadeScript;
class knife;
class Player;
class RunDetect;
class Shooter;
class WeaponController;

/// The PC controls on the player's body, mapped onto the operations the on-screen controls call,
/// through the key bindings (defaults in brackets): [left mouse button] holds the trigger, [right
/// button] toggles aiming, [R] reloads, [Q] or the wheel switches guns, [Left Shift] sprints, [Tab]
/// held shows the statistics panel, [V] stabs with the knife, [G] is a throw (the hand comes out and
/// winds up while held, throws when let go, and the gun comes back after the throw), and the
/// captured mouse looks like a drag on the look pad. The move keys reach the movement holder through
/// PlayerInput's axes. [E] presses the first shown button of useButtons (the quest's), else the shop
/// button on show (the stations tag theirs "ShopButton"). A game controller plays the same actions
/// by their pad buttons (the right trigger fires, the left one aims while held, X reloads, LB
/// switches, RB throws, B stabs, A buys or presses, L3 sprints, Back shows the statistics); its left
/// stick moves and its right stick looks.
class DesktopControls : public platform::Behaviour {
 public:
  /// Weapon slots, sprint state, look controller and player record; found on the same object when
  /// left empty.
  platform::Ref<WeaponController> weapons;
  platform::Ref<RunDetect> run;
  platform::Ref<FirstPersonController2> look;
  /// The knife and the grenade hand; found on the same object when left empty.
  platform::Ref<::knife> blade;
  platform::Ref<GrenadeScript> grenades;
  platform::Ref<Player> player;
  /// On-screen buttons E presses: the first one shown at the moment of the press.
  std::vector<platform::Ref<platform::Button>> useButtons;
  /// Degrees per pixel of mouse motion per unit of the look sensitivity. Independent of the frame
  /// time, unlike a touch drag, so the turn per centimetre of mouse does not change with frame rate.
  float mouseLookScale = 0.006f;
  /// Look with the mouse only while the front end has captured it (a free cursor is for the UI).
  bool lookOnlyWhenCaptured = true;
  /// Degrees per second of a pad's right stick pushed fully, per unit of the look sensitivity.
  float padLookScale = 20.0f;
  /// Stick deflections below this count as rest.
  float padDeadZone = 0.2f;
  /// The movement input holder the left stick writes; found on the same object when left empty.
  platform::Ref<platform::MovementInput> movement;

  void Start() override;
  void Update() override;

 private:
  void Fire(bool held);
  void MouseLook(const platform::Input& in);
  void PadSticks(const platform::Input& in);
  void KnifeAndGrenade(bool stab, bool grenadeDown, bool grenadeUp);
  void ShopKey(bool pressed);
  bool Use(bool pressed);

  platform::Ref<Shooter> trigger_;  // the gun whose trigger the fire key holds
  bool looking_ = false;
  bool padAiming_ = false;
  bool padLooking_ = false;
  platform::Vector2 padMove_;
  bool throwing_ = false;  // a key throw is under way; the gun comes back after it
  int thrownBefore_ = 0;
  std::uint32_t bindingsSeen_ = ~0u;
  // The key and pad button of each action Update reads, taken from the bindings when they change.
  struct Codes {
    platform::KeyCode key = platform::KeyCode::None;
    platform::KeyCode pad = platform::KeyCode::None;
  };
  std::array<Codes, 9> codes_{};
  // Whether each action's key was held when last looked at, by the same places.
  std::array<bool, 9> held_{};
};
