#pragma once
#include <string_view>
#include <utility>
#include <vector>

#include "bot/BotTuning.h"
#include "bot/Errand.h"
#include "bot/Shopping.h"
#include "bot/Stations.h"
#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace platform {
class Transform;
}
class Shooter;
class WeaponController;

/// The bot's errands in the lulls between fights: the station Shopping picks, the walk there over
/// the navigation surface, and the taps at the station: the gun to hand over or replace is brought
/// into the hand first, and a station that works for a while (the box, the upgrade) is waited at
/// until its take button shows. With every gun nearly dry the errand is urgent: it is walked even
/// with zombies about.
class Errands {
 public:
  Errands(platform::Engine& engine, const BotTuning& tuning, const Stations& stations)
      : engine_(engine), shopping_(engine, tuning, stations) {}

  /// Counts down the rest after an errand; picks a new errand every so often in a lull (at once when
  /// the guns run dry). While the quest waits on a door (questBlocked), the points go to the
  /// cheapest door first.
  void Update(platform::GameObject& body, bool lull, long frame, float dt, bool questBlocked);
  /// Steering toward the errand's station along the navigation surface; false when there is none.
  bool Heading(const platform::Transform& body, float dt, long frame, float& yawErr, bool& arrived);
  /// An errand is under way.
  bool Active() const { return errand_.active; }
  /// The errand must be walked even in a fight: the guns are dry, or the station is paid and its take
  /// button is coming (the box and the upgrade keep what they were given only for a few seconds).
  bool Urgent() const { return errand_.active && (errand_.urgent || errand_.collecting); }
  /// Paid and waiting at the station for its take button.
  bool Collecting() const { return errand_.active && errand_.collecting; }
  /// The control to tap at the station now (the switch to bring the right gun into the hand, the
  /// station's button once it shows), or null. A box whose offer is no better is walked away from.
  const char* NextTap(const WeaponController* weapons);
  /// The station's button was tapped: the errand is done, or waits for its take button.
  void Tapped(const char* button);
  /// Shop buttons tapped so far.
  long Taps() const { return taps_; }
  void Reset();

  /// The choice of errands and the worth of guns.
  const Shopping& Shop() const { return shopping_; }

 private:
  /// The gun the box offers now (its shown model), or null.
  const Shooter* BoxOffer() const;
  /// A developer trace line: "bot: KIND WHAT STATION".
  void Trace(const Errand& e, std::string_view what);
  /// Ends the errand (with a trace line) and rests before the next; a station not got to is left
  /// alone for a while (shun).
  void GiveUp(std::string_view why, float rest, bool shun = false);

  platform::Engine& engine_;
  Shopping shopping_;
  // The errand under way, its path and how long it has gone without getting closer.
  Errand errand_;
  std::vector<platform::Vector3> path_;
  float repathIn_ = 0.0f, stuck_ = 0.0f, best_ = 1e9f, cooldown_ = 0.0f, age_ = 0.0f;
  long taps_ = 0;
  // Stations the bot could not get to, and the seconds they are still left alone.
  std::vector<std::pair<platform::Ref<platform::GameObject>, float>> shunned_;
  // The last frame the errand was walked (a fight in between restarts its progress check).
  long walkedFrame_ = -1000;
};
