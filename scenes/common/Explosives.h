#pragma once
#include "platform/core/Engine.h"
#include "scenes/common/Guns.h"

namespace scenes {

struct PlayerRig;

/// The grenades' designer values.
struct GrenadeDesign {
  int quantity = 4;
  /// Seconds from the throw to the burst.
  float fuse = 2.0f;
  /// Blast damage on every zombie in reach (a round-1 zombie has 150 health).
  float damage = 300.0f;
  /// Reach of the blast, metres.
  float radius = 3.5f;
};

/// The launcher's designer values: a slot gun firing explosive rounds.
struct LauncherDesign {
  GunDesign gun;
  /// Reach of a round's blast, metres.
  float radius = 3.0f;
};

/// The explosive gun the box and the upgrade station can hand out.
LauncherDesign DefaultLauncher();

/// The thrown grenade: a small bouncing body whose fuse leaves a grenade blast.
platform::GameObject* MakeGrenadeTemplate(platform::Engine& engine, const GrenadeDesign& design);

/// The launcher's round: a fast body with Bala that leaves a blast on a zombie or the level.
platform::GameObject* MakeLauncherRound(platform::Engine& engine, float radius);

/// Builds a slot gun that fires explosive rounds (hidden, like every gun until a slot shows it).
Shooter* MakeLauncher(platform::Engine& engine, platform::Transform* parent, const LauncherDesign& design);

/// Builds the knife and the grenade hand on the player's knife and GrenadeScript: models under the
/// weapon camera with their animators and events, the hit volume, the grenade and blast templates.
/// The HUD's buttons and stock text are the rig's.
void BuildKnifeAndGrenades(platform::Engine& engine, PlayerRig& rig, const GrenadeDesign& design = {});

}  // namespace scenes
