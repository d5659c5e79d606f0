#pragma once
#include <iosfwd>
#include <string>

#include "app/runner/Options.h"

namespace runner {

/// The maps and difficulties a report covers when no --scene or --difficulty narrows it.
inline constexpr const char* kReportMaps[] = {"UFPS_SkyCity", "Map_v2"};
inline constexpr const char* kReportDifficulties[] = {"Easy", "Medium", "Hard"};

/// Plays one bot game of a report (the child side) and writes its records to options.reportGame:
/// lines "G,..." (the game), "R,..." (a round), "K,..." (kills of a kind in a round), "D,..." (a death), "P,..." (a
/// price on the map), "W,..." (a gun design) and "O,..." (a static collider from above). Progress
/// lines "t SECONDS" go to out. Returns 0, or 2 with the reason on err.
int PlayReportGame(const Options& options, std::ostream& out, std::ostream& err);

/// Plays every game of a report in child processes of this program (one per core at a time) and
/// writes the CSV files into options.reportDir. Returns 0, 1 when a game failed, 2 when the
/// directory cannot be written.
int RunReport(const Options& options, const std::string& program, std::ostream& err);

}  // namespace runner
