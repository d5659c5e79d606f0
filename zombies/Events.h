#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Animator;
class AudioSource;
class Collider;
class MeshRenderer;
class Rigidbody;
}  // namespace platform

class Enemy;

/// The hooks a zombie's animation clips call: attack sound and hit, walking, and the two stages of
/// death that end in a ragdoll which freezes 2.5 s later.
class Events : public platform::Behaviour {
 public:
  /// The zombie.
  platform::Ref<Enemy> enemy;
  /// Attack sounds; one is drawn per swing.
  std::vector<platform::AudioClipPtr> AttackSound;
  /// Plays the attack sounds.
  platform::Ref<platform::AudioSource> EnemySource;
  /// The attack sound drawn last.
  platform::AudioClipPtr clip;
  /// Every rigid body on the model and below, found at start.
  std::vector<platform::Ref<platform::Rigidbody>> rigidbodies;
  /// Every collider on the model and below, found at start.
  std::vector<platform::Ref<platform::Collider>> colliders;
  /// The model's animator, off while the ragdoll is on.
  platform::Ref<platform::Animator> animator;
  /// A collider of the zombie switched off at death (not the component of the same name).
  platform::Ref<platform::Collider> EnemyCollider;
  /// Every mesh of the model, found at start.
  std::vector<platform::Ref<platform::MeshRenderer>> meshes;
  /// Number of the layer "Ragdoll".
  int ragdollLayer = 0;
  /// Number of the layer "Default".
  int defaultLayer = 0;

  /// Collects the model's bodies, colliders and meshes, then the living set-up.
  void Start() override;

  /// Plays one of the attack sounds over whatever the source plays.
  void AttackSoundVoid();
  /// The hit frame: hurts the player if still in reach, then back to walking.
  void Attack();
  /// Navigation speed 0.
  void Stop();
  /// Walking speed back, attack over.
  void StartWalk();
  /// Walk trigger set, attack over.
  void WalkTrigger();
  /// Walking speed back, a new attack variant, walk trigger set.
  void ResetSpeed();
  /// First death frame: every collider off on the ragdoll layer, no gravity.
  void FirstDeadEvent();
  /// Ragdoll on; freeze and shadow switch-off 2.5 s later.
  void DeadEvent();

  /// Operations that animation events and controls may call by name.
  const platform::OperationTable* Operations() const override;

 private:
  void StartEnabled();
  // Hides Component::SetEnabled for this type on purpose: the hooks' name for the ragdoll switch.
  void SetEnabled(bool enabled);
  void DisableRagdollAfterTime(float time);
  void DisableShadowsAfterTime(float time);
  void SetSpeed(float speed);
};
