#pragma once
#include <memory>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/ui/Color.h"
#include "weapons/Shooter.h"

class AudioConfigAsset;

namespace platform {
class Animator;
}

namespace scenes {

/// A gun's designer values.
struct GunDesign {
  std::string name;
  Shooter::typeOfGun type = Shooter::Semiauto;
  int balas = 8;
  int reserva = 64;
  float damage = 50.0f;
  float dispersionDeCadera = 0.02f;
  int pellets = 0;
  float fireRate = 0.2f;
  float adsTime = 12.0f;
  float no = 12.0f;
  platform::Vector3 hip{0.18f, -0.16f, 0.35f};
  /// Down the sights. A long gun sits further out (AimPose), its back end eyeRelief in front of the
  /// eye: at this distance a rifle reached past the gun camera's near plane, a dark wedge in view.
  platform::Vector3 ads{0.0f, -0.09f, 0.28f};
  float eyeRelief = 0.10f;
  /// Length of the reload clip and the moments of its two events.
  float reloadLength = 1.6f;
  float reloadSoundAt = 0.1f;
  float reloadAt = 1.3f;
  /// Model size (metres) and colours for the renderer.
  platform::Vector3 size{0.06f, 0.1f, 0.3f};
  platform::Color metal{0.13f, 0.13f, 0.14f, 1.0f};
  platform::Color grip{0.28f, 0.18f, 0.1f, 1.0f};
  /// The sound set; none takes the synthesised set of the gun's kind.
  std::shared_ptr<AudioConfigAsset> sounds;
  /// Recoil: pitch kick (negative lifts the muzzle), largest yaw and roll kicks (degrees), kick back (m),
  /// follow and return rates.
  float recoilX = -2.0f, recoilY = 1.0f, recoilZ = 2.0f, kickBackZ = 0.03f;
  float snappiness = 12.0f, returnAumount = 6.0f;
};

/// The reload state machine every gun model plays: "Idle" and "Reload", switched by the triggers
/// "reload" and "idle"; the reload clip raises playSound and then Reload.
std::shared_ptr<const platform::AnimatorController> MakeGunController(const GunDesign& design);

/// A sound set for a kind of gun: shots (a few variations), a last-bullet shot, reload, empty click
/// and ready sound, each kind with its own character. The clips are synthesised once and shared; the
/// set itself is new, so its reload-source memory belongs to the caller's guns.
std::shared_ptr<AudioConfigAsset> MakeGunSounds(Shooter::typeOfGun type);

/// The sprint pose machine of the arms and guns: "Idle" and "Running", switched by the triggers
/// "isRunning" and "notRunning", blending both ways. It moves the animated object itself.
std::shared_ptr<const platform::AnimatorController> MakeSprintController();

/// The upgraded version of a gun: " Mk II" after its name, a half again the magazine and reserve,
/// double the damage, a little faster, and a gilded finish so it reads as special in the hand.
GunDesign UpgradedDesign(const GunDesign& base);

/// Where the gun's model sits down the sights: the design's aim pose, moved out along the view for
/// a gun too long to keep its eye relief there.
platform::Vector3 AimPose(const GunDesign& design);

/// Builds a gun under parent: the gun object (Shooter, audio source, recoil), its model (animator,
/// reload events, drawn parts and the hands holding it on the weapon layer), muzzle and flash. The gun starts hidden; the weapon
/// controller shows the slot in hand.
Shooter* MakeGun(platform::Engine& engine, platform::Transform* parent, const GunDesign& design);

}  // namespace scenes
