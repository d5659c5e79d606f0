#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/runner/GameState.h"
#include "app/runner/Options.h"

namespace runner {

/// The figures of a finished run, as the JSON line reports them.
struct RunResult {
  /// The scene asked for, and the map played (the same, or the one chosen in the menu).
  std::string scene;
  std::string map;
  std::string difficulty;
  std::uint64_t seed = 0;
  double simSeconds = 0.0;
  double wallSeconds = 0.0;
  int round = 0;
  /// Kills, headshots and total points add up over every game of the run (restarts included);
  /// points are the spendable points of the game running at the end.
  int kills = 0;
  int headshots = 0;
  int knifeKills = 0;
  int grenadesThrown = 0;
  int points = 0;
  int totalPoints = 0;
  int deaths = 0;
  /// Deaths that ended in a revival: by the Chance drink, and by a watched advert.
  int chanceRevivals = 0;
  int advertRevivals = 0;
  int zombiesAlive = 0;
  std::size_t liveObjects = 0;
  std::size_t peakLiveObjects = 0;
  std::uint64_t stateHash = 0;
  /// Purchases of every game of the run.
  Purchases purchases;
  /// The ritual's progress at the end: "none", the stage reached, or "done" once the ritual ran.
  std::string quest = "none";
};

/// The one JSON line of a run (no newline).
std::string ToJson(const RunResult& r);

/// Plays a scene headless with the given options. Returns the exit status: 0 after a run, 1 when a
/// replay does not end where its recording did, 2 when the options cannot be carried out (unknown
/// scene, a scene without a player, a bad replay, an unwritable record file), with the reason on
/// err. Progress lines go to err, the JSON line to out.
int Run(const Options& options, std::ostream& out, std::ostream& err, RunResult* result = nullptr);

}  // namespace runner
