#include <algorithm>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/Options.h"
#include "app/runner/RecordingFile.h"
#include "app/runner/Report.h"
#include "app/runner/ReportGame.h"
#include "app/runner/Runner.h"

// Plays a scene with no window, sound device or GPU, for tests, soak runs and benchmarks.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  runner::ParsedArguments parsed = runner::ParseArguments(args);
  if (parsed.designHelp) {
    std::cout << runner::DesignHelp({std::begin(runner::kReportMaps), std::end(runner::kReportMaps)});
    return 0;
  }
  if (parsed.help) {
    std::cout << runner::Usage();
    return 0;
  }
  if (!parsed.options) {
    std::cerr << "error: " << parsed.error << "\n" << runner::Usage();
    return 2;
  }
  // A report runs its games as children of this program, one process each: a game's engine keeps
  // state in statics (the menu's carrier, the physics library's globals), so threads cannot share one.
  if (!parsed.options->reportGame.empty()) return runner::PlayReportGame(*parsed.options, std::cout, std::cerr);
  if (parsed.options->reportPlan) return runner::PrintReportPlan(*parsed.options, std::cout, std::cerr);
  if (parsed.options->reportMerge) return runner::MergeReport(*parsed.options, std::cerr);
  if (!parsed.options->reportDir.empty()) return runner::RunReport(*parsed.options, "/proc/self/exe", std::cerr);
  // A replay takes the recorded run's settings; flags given here still win.
  if (!parsed.options->replayPath.empty()) {
    // Every frame of a replay runs with the delta it was recorded with: a frame rate could not act.
    if (std::find(args.begin(), args.end(), "--fps") != args.end()) {
      std::cerr << "error: --fps cannot be combined with --replay (a replay runs each frame with its recorded delta)\n"
                << runner::Usage();
      return 2;
    }
    std::string error;
    std::optional<runner::Recording> recording = runner::ReadRecording(parsed.options->replayPath, error);
    if (!recording) {
      std::cerr << "error: cannot replay: " << error << "\n";
      return 2;
    }
    if (std::string why = runner::CheckSettingsArguments(recording->settings); !why.empty()) {
      std::cerr << "error: cannot replay: replay file '" << parsed.options->replayPath
                << "': its '# runner:' line is not a run's settings: " << why << "\n";
      return 2;
    }
    parsed = runner::ParseArguments(runner::WithOverrides(recording->settings, args));
    if (!parsed.options) {
      std::cerr << "error: " << parsed.error << "\n" << runner::Usage();
      return 2;
    }
  }
  return runner::Run(*parsed.options, std::cout, std::cerr);
}
