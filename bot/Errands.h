#pragma once
#include <string>
#include <vector>

#include "bot/BotTuning.h"
#include "bot/Stations.h"
#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace platform {
class Transform;
}
class Player;
class Shooter;
class WeaponController;

/// The bot's errands and shopping in the lulls between fights: which station to walk to (a wall
/// gun's ammunition, a better gun, a door toward a station it wants, the perk drinks in the order
/// that keeps it alive longest, the upgrade station, the weapon box, grenades), the walk there over
/// the navigation surface, and the taps at the station: the gun to hand over or replace is brought
/// into the hand first, and a station that works for a while (the box, the upgrade) is waited at
/// until its take button shows. With every gun nearly dry the ammunition errand is urgent: it is
/// walked even with zombies about.
class Errands {
 public:
  Errands(platform::Engine& engine, const BotTuning& tuning, const Stations& stations)
      : engine_(engine), tuning_(tuning), stations_(stations) {}

  /// Counts down the rest after an errand; picks a new errand every so often in a lull (at once when
  /// the guns run dry). While the quest waits on a door (questBlocked), the points go to the
  /// cheapest door first.
  void Update(platform::GameObject& body, bool lull, long frame, float dt, bool questBlocked);
  /// Steering toward the errand's station along the navigation surface; false when there is none.
  bool Heading(const platform::Transform& body, float dt, long frame, float& yawErr, bool& arrived);
  /// An errand is under way.
  bool Active() const { return errand_.active; }
  /// The errand must be walked even in a fight (the guns are dry).
  bool Urgent() const { return errand_.active && errand_.urgent; }
  /// The control to tap at the station now (the switch to bring the right gun into the hand, the
  /// station's button once it shows), or null. A box whose offer is no better is walked away from.
  const char* NextTap(const WeaponController* weapons);
  /// The station's button was tapped: the errand is done, or waits for its take button.
  void Tapped(const char* button);
  /// Shop buttons tapped so far.
  long Taps() const { return taps_; }
  void Reset();

  /// How much a gun is worth holding: its damage per second, less as its rounds run out, more when
  /// a wall on the map sells its ammunition. Full counts a gun as freshly filled.
  float Value(const Shooter* gun, bool full = false) const;
  /// Every gun held by the player has at most about a magazine left.
  static bool NearlyDry(const WeaponController& w);

 private:
  enum class Kind { Ammo, Gun, Door, Perk, Upgrade, Box, Grenades };
  struct Errand {
    platform::Ref<platform::GameObject> station;
    platform::Ref<platform::GameObject> button;
    /// The button that hands the result over (the box's and the upgrade's take buttons).
    platform::Ref<platform::GameObject> collect;
    platform::Vector3 standAt;
    Kind kind = Kind::Ammo;
    /// The gun that must be in hand when the button is tapped (replaced, upgraded), or none.
    platform::Ref<Shooter> inHand;
    bool urgent = false;
    bool active = false;
    /// Paid; waiting at the station for the take button (seconds so far).
    bool collecting = false;
    float waited = 0.0f;
    /// Seconds at the station without a button to tap.
    float idle = 0.0f;
  };
  void Choose(platform::GameObject& body, bool questBlocked);
  /// The gun the box offers now (its shown model), or null.
  const Shooter* BoxOffer() const;
  bool WallSells(const Shooter* gun) const;

  platform::Engine& engine_;
  const BotTuning& tuning_;
  const Stations& stations_;
  // The errand under way, its path and how long it has gone without getting closer.
  Errand errand_;
  std::vector<platform::Vector3> path_;
  float repathIn_ = 0.0f, stuck_ = 0.0f, best_ = 1e9f, cooldown_ = 0.0f, age_ = 0.0f;
  long taps_ = 0;
  // The last frame the errand was walked (a fight in between restarts its progress check).
  long walkedFrame_ = -1000;
};
