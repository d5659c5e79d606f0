#pragma once

/// How the automatic player sees, fights and runs its errands: its designer's knobs.
struct BotTuning {
  /// How far the bot looks for zombies, metres.
  float sightRange = 60.0f;
  /// Zombies this close are noticed outside the view too (a player hears them), metres.
  float hearingRange = 6.0f;
  /// Closer than this the bot backs away while it shoots, metres.
  float retreatDistance = 6.0f;
  /// Zombies farther than this are shot down the sights (the aim button), metres.
  float aimBeyond = 12.0f;
  /// A zombie this close (metres from the eye to its middle) gets the knife.
  float knifeReach = 1.6f;
  /// A grenade goes into a crowd of at least this many zombies in sight...
  int grenadeCrowd = 2;
  /// ...whose nearest is between these distances (the blast also hurts the thrower).
  float grenadeMin = 6.0f;
  float grenadeMax = 14.0f;
  /// Fastest turn per frame the bot's finger gives, degrees.
  float maxTurnPerFrame = 7.0f;
  /// Errands (doors, ammunition, a gun, perks) wait while a zombie is in sight closer than this.
  float errandSafeDistance = 11.0f;
  /// A gun whose reserve falls under this share of full wants ammunition from its wall.
  float lowAmmoShare = 0.35f;
};
