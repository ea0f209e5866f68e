// The whole program run in-process on a board held in memory, as the
// fuzzers run it: nobody at the keyboard, today fixed.
#pragma once

#include <string>
#include <vector>

#include "platform/environment.h"
#include "testing/map_environment.h"
#include "testing/memory_file_system.h"

namespace voziza::fuzz {

// Drive C: is the memory tree's root, QUARN names C:\QUARN, today is 07-14-93.
MapEnvironment boardEnvironment();

struct RunOutcome {
  int exitCode = 0;
  std::string output;       // the console lines
  std::string diagnostics;  // standard error
};

RunOutcome runOnMemory(FileSystem& files, const Environment& environment,
                       const std::vector<std::string>& arguments);

// vurozuri with these arguments, the same way.
RunOutcome runRepairOnMemory(FileSystem& files, const Environment& environment,
                             const std::vector<std::string>& arguments);

}  // namespace voziza::fuzz
