#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/runner/Options.h"

namespace runner {

/// The maps and difficulties a report covers when no --scene or --difficulty narrows it.
inline constexpr const char* kReportMaps[] = {"UFPS_SkyCity", "Map_v2"};
inline constexpr const char* kReportDifficulties[] = {"Easy", "Medium", "Hard"};

/// One game of a report.
struct ReportGameSpec {
  std::string map, difficulty;
  std::uint64_t seed = 0;
  /// The file its records go to, in DIR/parts.
  std::string part;
};

/// The report's games, in the order their rows go into the CSV files.
std::vector<ReportGameSpec> PlanReport(const Options& options);

/// The arguments that play one game of the report, after the program and "--report-game FILE".
std::vector<std::string> ReportGameArguments(const Options& options, const ReportGameSpec& game);

/// --report-plan: one line a game, "PART" then the game's arguments, separated by tabs. Returns 0,
/// or 2 when a --set name is known on none of the report's maps.
int PrintReportPlan(const Options& options, std::ostream& out, std::ostream& err);

/// Writes the CSV files into options.reportDir from the games' records in DIR/parts, in plan order,
/// and removes the records. Returns 0, 1 when a game left no records, 2 when a file cannot be written.
int MergeReport(const Options& options, std::ostream& err);

/// Plays every game of a report in child processes of program (one per core at a time), then
/// merges their records. Returns 0, 1 when a game failed, 2 when the options cannot be carried out
/// (an unknown --set name, a directory that cannot be written).
int RunReport(const Options& options, const std::string& program, std::ostream& err);

}  // namespace runner
