// What a run is told before the board is looked at: nothing of it needs a
// board, and all of it comes before the journal refusal, so that a typo or a
// Unix habit never reaches a command that changes files.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace voziza {

// Ends the run here when the command line asks for no board or cannot be
// run on one; otherwise returns. In this order:
// - a first argument that is exactly -h, or --help in any letter case: the
//   help screen, exit code 0;
// - exactly -V, or --version in any letter case: the version lines, exit 0;
// - any argument that begins with "--": one line on standard error naming
//   it and pointing to "voziza ?" and to voziza-check --plan, exit code 64
//   (no command of the board begins so; "voziza M --dry-run" would pack);
// - a number behind B: or D: that the command reads and cannot take
//   (optionNumberProblem): one line on standard error, exit code 64.
// Other single-dash arguments keep the board's reading: -F contains F.
void answerBeforeStartUp(Platform& platform, const std::vector<std::string>& arguments);

// A today that the clock cannot tell (VOZIZA_TODAY set to no date written
// MM-DD-YY): one line on standard error that names the variable and its
// value, exit code 64, before any file is opened.
void refuseUnusableToday(Platform& platform);

}  // namespace voziza
