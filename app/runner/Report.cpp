/*
 * Plans the games of a balance report, has them played and merges their records into CSV files.
 * PlanReport ties the steps together: printing, playing and merging each build the same list from
 * the options, so they agree on record paths and row order, and a merge needs the same options as
 * the plan. RunReport does everything in one go, while PrintReportPlan and MergeReport serve as
 * separate ends when the games are played elsewhere. The return codes share one scale: 0 for a
 * full report, 1 when games are missing, 2 when the work could not be carried out.
 */
#include "app/runner/Report.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>

#include "app/common/CheckedNumber.h"
#include "app/common/OutputFile.h"
#include "app/runner/ReportPool.h"

namespace runner {

namespace {

// A CSV file of the report and the record lines that go into it.
struct Output {
  const char* name;
  // Also sets how many fields ReadPart demands of a row, so a column added here must be added to
  // the lines the game writes.
  const char* header;
  char tag;
};

// The index in this table is shared: rows[k] in ReadPart and MergeReport belongs to kOutputs[k]. A
// new file with one set of rows per map also needs its tag in the P, W, O tests of both functions.
const Output kOutputs[] = {
    {"games.csv",
     "map,difficulty,seed,round_reached,seconds,lost,death_x,death_z,deaths,kills,headshots,headshot_share,knife_kills,"
     "damage_taken,revivals_chance,revivals_advert,points_earned,points_left,quest,bought_weapon,bought_ammo,bought_box,"
     "bought_upgrade,bought_perk,bought_grenades,bought_door,spent_weapon,spent_ammo,spent_box,spent_upgrade,spent_perk,"
     "spent_grenades,spent_door,spent_other,powerup_instakill,powerup_maxammo,powerup_nuke,points_start,points_bonus,"
     "longest_round_seconds",
     'G'},
    {"rounds.csv",
     "map,difficulty,seed,round,start,clear_seconds,kills,headshots,damage_taken,points_earned,gun,health_low,"
     "health_medium,health_fast,health_giant",
     'R'},
    {"kills.csv", "map,difficulty,seed,round,kind,kills", 'K'},
    {"deaths.csv", "map,difficulty,seed,round,x,z,final", 'D'},
    {"prices.csv", "map,kind,station,cost", 'P'},
    {"guns.csv", "map,gun,dps", 'W'},
    {"outline.csv", "map,x0,z0,x1,z1,y0,y1", 'O'},
};

// Makes each level in turn: "a/b" tries "a/" and then "a/b/". An empty path creates nothing and
// fails at the final stat.
bool MakeDirs(const std::string& path) {
  std::string at;
  std::stringstream in(path);
  std::string piece;
  if (!path.empty() && path[0] == '/') at = "/";
  while (std::getline(in, piece, '/')) {
    if (piece.empty()) continue;
    at += piece + "/";
    // EEXIST is also what mkdir gives when a plain file has that name, so the stat below decides
    // whether the path really is a directory.
    if (mkdir(at.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string PartsDir(const Options& o) { return o.reportDir + "/parts"; }

// A scene that is not among kReportMaps gives an empty list, and so a plan without games.
std::vector<std::string> ReportMaps(const Options& o) {
  std::vector<std::string> maps;
  for (const char* map : kReportMaps)
    if (o.scene.empty() || o.scene == map) maps.push_back(map);
  return maps;
}

// Every --set name must be known on one of the maps the report plays, before any game starts.
bool CheckDesignSettings(const Options& o, std::ostream& err) {
  if (o.designSettings.empty()) return true;
  const std::vector<std::string> unknown = UnknownDesignNames(ReportMaps(o), o.designSettings);
  if (unknown.empty()) return true;
  err << "error: --set: no designer value named '" << unknown.front() << "' on the report's maps"
      << " (zombies-headless --set help lists the names)\n";
  return false;
}

// Counting commas is enough because no header has quoted fields: "map,gun,dps" has two commas and
// three columns.
std::size_t Columns(const char* header) { return static_cast<std::size_t>(std::count(header, header + std::strlen(header), ',')) + 1; }

// A game's record as the report's rows, every line checked: a known tag, as many fields as its
// file's header (a map's prices, guns and outline get the map in front) and plain printable text.
// A record without its game line is a game that did not finish; a bad line is an error.
enum class PartRead { Whole, Unfinished, Bad };
// Rows are appended as the lines are read, so they may be partly filled when the result is
// Unfinished or Bad; the caller passes empty vectors and drops them in those cases.
PartRead ReadPart(std::istream& in, const ReportGameSpec& game, std::vector<std::string> (&rows)[std::size(kOutputs)],
                  std::string& error) {
  long lineNo = 0;
  int gameLines = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    auto bad = [&](const std::string& why) {
      error = "report record '" + game.part + "', line " + std::to_string(lineNo) + ": " + why;
      return PartRead::Bad;
    };
    // Stops at the entry whose tag starts the line, or at the table's size when none does. The
    // length test comes first so that line[1] exists.
    std::size_t k = 0;
    while (k < std::size(kOutputs) && (line.size() < 2 || line[0] != kOutputs[k].tag || line[1] != ',')) ++k;
    if (k == std::size(kOutputs)) return bad("not a record line");
    const bool perMap = kOutputs[k].tag == 'P' || kOutputs[k].tag == 'W' || kOutputs[k].tag == 'O';
    // For the map Map_v2, "W,gun,12.500" becomes "Map_v2,gun,12.500", the three fields guns.csv
    // expects.
    const std::string row = (perMap ? game.map + "," : "") + line.substr(2);
    // Bytes above 0x7e are refused whether char is signed (they are negative) or not. Without
    // quotes, every comma separates two fields, which the count below relies on.
    if (std::any_of(row.begin(), row.end(), [](char c) { return c < 0x20 || c > 0x7e || c == '"'; }))
      return bad("not plain text");
    if (static_cast<std::size_t>(std::count(row.begin(), row.end(), ',')) + 1 != Columns(kOutputs[k].header))
      return bad("expected " + std::to_string(Columns(kOutputs[k].header)) + " fields for " + kOutputs[k].name);
    if (kOutputs[k].tag == 'G') ++gameLines;
    rows[k].push_back(row);
  }
  // getline ends the loop at the end of the file and on a read error alike; only bad() tells a
  // broken read from a short record.
  if (in.bad()) {
    error = "report record '" + game.part + "' cannot be read";
    return PartRead::Bad;
  }
  if (gameLines > 1) {
    error = "report record '" + game.part + "' holds " + std::to_string(gameLines) + " games";
    return PartRead::Bad;
  }
  return gameLines == 1 ? PartRead::Whole : PartRead::Unfinished;
}

}  // namespace

std::vector<ReportGameSpec> PlanReport(const Options& o) {
  std::vector<ReportGameSpec> games;
  for (const std::string& map : ReportMaps(o))
    for (const char* difficulty : kReportDifficulties) {
      if (!o.difficulty.empty() && o.difficulty != difficulty) continue;
      for (int g = 0; g < o.games; ++g) {
        ReportGameSpec j;
        j.map = map;
        j.difficulty = difficulty;
        // Each map and difficulty gets the same run of seeds: seed 5 with 3 games gives 5, 6 and
        // 7.
        j.seed = o.seed + static_cast<std::uint64_t>(g);
        // Map, difficulty and seed together make the name unique within a plan, as in
        // "Map_v2_Easy_7.txt".
        j.part = PartsDir(o) + "/" + j.map + "_" + j.difficulty + "_" + std::to_string(j.seed) + ".txt";
        games.push_back(j);
      }
    }
  return games;
}

std::vector<std::string> ReportGameArguments(const Options& o, const ReportGameSpec& game) {
  std::vector<std::string> args = {"--scene", game.map, "--difficulty", game.difficulty, "--seed",
                                   std::to_string(game.seed), "--seconds", app::FormatNumber(o.seconds), "--fps",
                                   app::FormatNumber(o.fps), "--log", o.log};
  for (const DesignSetting& s : o.designSettings) {
    args.push_back("--set");
    args.push_back(s.name + "=" + app::FormatNumber(s.value));
  }
  return args;
}

int PrintReportPlan(const Options& o, std::ostream& out, std::ostream& err) {
  if (!CheckDesignSettings(o, err)) return 2;
  for (const ReportGameSpec& g : PlanReport(o)) {
    // Leaves the bare file name: the cut takes off the parts directory and the slash PlanReport
    // put after it.
    out << g.part.substr(PartsDir(o).size() + 1);
    for (const std::string& a : ReportGameArguments(o, g)) out << "\t" << a;
    out << "\n";
  }
  out.flush();
  return 0;
}

int MergeReport(const Options& o, std::ostream& err) {
  const std::string& dir = o.reportDir;
  // Every record is read and checked before a file is written: a bad one leaves no half report.
  std::vector<std::string> rows[std::size(kOutputs)];
  // Counts games whose record cannot be opened as well as those whose record has no game line.
  int missing = 0;
  std::set<std::string> mapsWritten;
  std::vector<std::string> merged;
  for (const ReportGameSpec& g : PlanReport(o)) {
    std::ifstream in(g.part, std::ios::binary);
    if (!in) {
      ++missing;
      continue;
    }
    // Fresh for each game, so the rows of an unfinished one never reach the report.
    std::vector<std::string> game[std::size(kOutputs)];
    std::string why;
    const PartRead read = ReadPart(in, g, game, why);
    if (read == PartRead::Bad) {
      err << "error: " << why << "\n";
      return 2;
    }
    // Noted before the test for an unfinished game, so those records are removed as well.
    merged.push_back(g.part);
    if (read == PartRead::Unfinished) {
      ++missing;
      continue;
    }
    // A map's prices, guns and outline once, from its first game.
    const bool firstOfMap = mapsWritten.insert(g.map).second;
    for (std::size_t k = 0; k < std::size(kOutputs); ++k) {
      const char tag = kOutputs[k].tag;
      if ((tag == 'P' || tag == 'W' || tag == 'O') && !firstOfMap) continue;
      rows[k].insert(rows[k].end(), game[k].begin(), game[k].end());
    }
  }
  for (std::size_t k = 0; k < std::size(kOutputs); ++k) {
    // The header is written even when no rows follow, so every file of the table exists after a
    // merge that succeeds.
    std::string text = std::string(kOutputs[k].header) + "\n";
    for (const std::string& row : rows[k]) text += row + "\n";
    std::string why;
    if (!app::WriteWholeFile(dir + "/" + kOutputs[k].name, text, why)) {
      err << "error: --report: " << why << "\n";
      return 2;
    }
  }
  // Records go only once all CSV files are written; a failed write returns above with the records
  // still there, so the merge can be repeated.
  for (const std::string& part : merged) std::remove(part.c_str());
  // rmdir removes only an empty directory, so parts stays if it holds other files.
  rmdir(PartsDir(o).c_str());
  if (missing > 0) err << "error: " << missing << " games left no records\n";
  return missing > 0 ? 1 : 0;
}

int RunReport(const Options& o, const std::string& program, std::ostream& err) {
  if (!MakeDirs(o.reportDir) || !MakeDirs(PartsDir(o))) {
    err << "error: --report: cannot create the directory '" << o.reportDir << "'\n";
    return 2;
  }
  // MakeDirs also succeeds for directories that already exist, which may not be writable; this
  // finds out before any game is played.
  if (access(o.reportDir.c_str(), W_OK) != 0) {
    err << "error: --report: cannot write into '" << o.reportDir << "'\n";
    return 2;
  }
  if (!CheckDesignSettings(o, err)) return 2;
  const auto wallStart = std::chrono::steady_clock::now();
  const std::vector<ReportGameSpec> games = PlanReport(o);
  const int failures = PlayReportGames(o, games, program, err);
  // Merged even when games failed, so the finished ones still get their rows.
  const int merged = MergeReport(o, err);
  if (merged == 2) return 2;
  // Taken after the merge, so the time reported covers playing and merging.
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  err << "report: " << games.size() - static_cast<std::size_t>(failures) << " of " << games.size() << " games in "
      << ReportClock(wall) << " (wall), CSV in " << o.reportDir << "\n";
  return failures > 0 || merged != 0 ? 1 : 0;
}

}  // namespace runner
