#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "app/runner/Options.h"
#include "app/runner/Report.h"

namespace runner {

/// Plays the games as child processes of program ("--report-game PART ..."), one per core at a
/// time, with a progress bar on err (unless --quiet). Each game leaves its records in its part
/// file. Returns the number of games that failed (their reasons on err).
int PlayReportGames(const Options& options, const std::vector<ReportGameSpec>& games, const std::string& program,
                    std::ostream& err);

/// Minutes and seconds, "m:ss".
std::string ReportClock(double seconds);

}  // namespace runner
