#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Animator;
class AudioSource;
class Image;
class MovementInput;
class PostProcessVolume;
class Text;
}  // namespace platform

class BebidasXD;
class FirstPersonController2;
class GrenadeScript;
class WeaponController;
class death_cam;
class knife;
class weaponIndex;

/// The one player record: health, points, statistics, perk flags and the HUD that shows them.
class Player : public platform::Behaviour {
 public:
  platform::Ref<platform::MovementInput> fps;
  platform::Ref<GrenadeScript> grenadeScript;
  platform::Ref<::knife> knife;
  platform::Ref<FirstPersonController2> fps2;
  platform::Ref<platform::GameObject> texts;
  platform::Ref<platform::GameObject> eventSystem;
  int vida = 0;
  int vidaPrivada = 0;
  platform::Ref<platform::Component> dc;
  platform::Ref<WeaponController> weapon;
  platform::Ref<platform::Text> vt;
  int points = 0;
  platform::Ref<platform::Text> tp;
  platform::Ref<platform::GameObject> dcam;
  platform::AudioClipPtr ac;
  platform::Ref<platform::AudioSource> asc;
  platform::Ref<platform::AudioSource> audios;
  platform::AudioClipPtr footsteps;
  bool murio = false;
  double d = 0.0;
  double c = 0.0;
  platform::Ref<platform::Animator> camAnimator;
  bool b = false;
  bool isPlaying = false;
  int kills = 0;
  int headshots = 0;
  /// Kills by the knife (a statistic for reports; kills counts them too).
  int knifeKills = 0;
  int totalPoints = 0;
  platform::Ref<platform::GameObject> panel;
  std::array<platform::Ref<platform::Text>, 4> text;
  platform::Vector3 initPlayerPos;
  platform::Vector3 vectorForDeadCam;
  bool hasChance = false;
  bool hasHealth = false;
  bool hasFastHands = false;
  bool hasPowered = false;
  std::array<platform::Ref<platform::Image>, 4> image;
  platform::Ref<platform::PostProcessVolume> volume;
  /// A separate object that follows the player every physics step; its start position is the respawn point.
  /// (Hides Component::transform on purpose: the player's own transform is gameObject->transform.)
  platform::Ref<platform::GameObject> transform;
  platform::Ref<weaponIndex> weaponContainer;
  bool hasAdChance = false;
  bool revivedWithAd = false;
  std::string playerName;
  int FindedRocks = 0;
  int findedTotalRocks = 0;
  bool FindedSphere = false;
  platform::Ref<platform::Text> revivingText;
  platform::Ref<BebidasXD> revive;
  bool isDrinking = false;

  void Start() override;
  void FixedUpdate() override;

  /// Regeneration step, death check and critical-damage camera state.
  void RevisarVida();
  /// Clamps health at 0 and rewrites the health and points texts.
  void UpdateUI();
  /// Shows the statistics panel.
  void ShowStats();
  /// Hides the statistics panel.
  void HideStats();
  /// Puts a revived player back at the respawn point without perks.
  void revivio();

  const platform::OperationTable* Operations() const override;

 private:
  void Regenerate();
  void morir();
  void FillStats();
};

/// A small collision counter that nothing in the game calls.
class PlayerDamage : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> playerCap;
  platform::Ref<platform::GameObject> player;
  int vidas = 100;

  /// Counts one hit when the colliding object is tagged "Enemy".
  void onCollisionEnter(platform::GameObject& other);
};
