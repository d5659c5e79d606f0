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
  /// A zombie this close (metres from the eye to its middle) gets the knife when the gun cannot answer.
  float knifeReach = 1.6f;
  /// Up to this round one knife blow kills a zombie (150 health): a lone one at arm's length gets the
  /// knife, which pays more than the gun and spends no rounds.
  int knifeRounds = 1;
  /// A grenade goes into a crowd of at least this many zombies in sight...
  int grenadeCrowd = 2;
  /// ...whose nearest is between these distances (the blast also hurts the thrower).
  float grenadeMin = 6.0f;
  float grenadeMax = 14.0f;
  /// A launcher is not fired at a zombie closer than this (its blast reaches the thrower), metres.
  float blastKeepOff = 5.0f;
  /// A magazine under a third full is reloaded while the nearest zombie in sight is farther than
  /// this, metres.
  float reloadBeyond = 16.0f;
  /// Fastest turn per frame the bot's finger gives, degrees.
  float maxTurnPerFrame = 7.0f;
  /// Errands (doors, ammunition, a gun, perks) wait while a zombie is in sight closer than this.
  float errandSafeDistance = 11.0f;
  /// A gun whose reserve falls under this share of full wants ammunition from its wall.
  float lowAmmoShare = 0.35f;
  /// The damage a gun's full load should carry (a late round's zombies take about that much): a gun
  /// that carries less is worth less, however fast it fires.
  float fullLoadDamage = 20000.0f;
};
