#pragma once
#include "platform/core/Engine.h"

#include <vector>

namespace platform {
class Button;
class Input;
}  // namespace platform
class FirstPersonController2;
class GrenadeScript;
class knife;
class Player;
class RunDetect;
class Shooter;
class WeaponController;

/// The PC controls on the player's body, mapped onto the operations the on-screen controls call:
/// left mouse button holds the trigger, right button toggles aiming, R reloads, Q or the wheel
/// switches guns, Left Shift sprints, Tab held shows the statistics panel, V stabs with the knife, G
/// takes the grenade hand out and winds up (released, it throws), and the captured mouse looks like a
/// drag on the look pad. W A S D reach the movement holder through PlayerInput. E presses the first
/// shown button of useButtons (the quest's), else the shop button on show (the stations tag theirs
/// "ShopButton").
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

  void Start() override;
  void Update() override;

 private:
  void Fire(const platform::Input& in);
  void MouseLook(const platform::Input& in);
  void KnifeAndGrenade(const platform::Input& in);
  void ShopKey(const platform::Input& in);
  void Use(const platform::Input& in);

  platform::Ref<Shooter> trigger_;  // the gun whose trigger the left button holds
  bool looking_ = false;
};
