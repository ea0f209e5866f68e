// The program: start-up, the journal check, then one command of the command
// line or the menu, and the exit code.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace voziza {

// Runs the whole program on these seams with these arguments (without the
// program's name) and returns its exit code: 0 normal end, help screen and
// version; 1 a packer stopped or refused, or the refusal while a repair
// journal exists; 2 QUARN.CNF not found; 3 the compiled board script not
// found; 64 a command line or a VOZIZA_TODAY that cannot be run, before any
// file is opened; 75 another program holds the data directory's lock
// (data_directory_lock.h); any other value the error number of a fatal
// error.
//
// Every run but the help screen takes the exclusive lock on the data
// directory before it opens a data file, and before the journal check, so
// that a pack still running is never taken for a damaged one.
int runProgram(Platform& platform, const std::vector<std::string>& arguments);

}  // namespace voziza
