// What the companion programs (vurozuri, voziza-check, voziza-sample) share
// on their command lines, read with CLI11: -h/--help lists the options and
// -V/--version gives the version lines, both with exit code 0 and before
// any board is looked at; a wrong command line is one line on standard
// error, beginning with the program's own name, and exit code 64.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace voziza::companion {

// Adds -V/--version to `app` (CLI11 gives it -h/--help) and reads the
// arguments (without the program's name). Returns the exit code when the
// run ends here, after the help, the version or the usage line was written
// to the console; nothing when the options were read into `app`'s
// variables.
std::optional<int> readCommandLine(CLI::App& app, const std::vector<std::string>& arguments,
                                   Console& console, std::string_view programName);

}  // namespace voziza::companion
