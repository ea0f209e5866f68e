// What every program of the project answers to -V and --version: its name
// with the version of the board's packer it rebuilds, then the version of
// this build (the one a package of it carries).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace voziza {

// "voziza 1.0" and "build 1.0.0", as two lines.
std::vector<std::string> versionLines(std::string_view programName);

}  // namespace voziza
