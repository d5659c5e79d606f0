#pragma once
#include <iosfwd>

#include "app/runner/Options.h"

namespace runner {

/// Plays one bot game of a report (the child side) and writes its records to options.reportGame:
/// lines "G,..." (the game), "R,..." (a round), "K,..." (kills of a kind in a round), "D,..." (a
/// death), "P,..." (a price on the map), "W,..." (a gun design) and "O,..." (a static collider from
/// above). Progress lines "t SECONDS" go to out. Returns 0, or 2 with the reason on err.
int PlayReportGame(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace runner
