// The command line of vurozuri, read with CLI11.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"

namespace voziza::repair {

struct RepairOptions {
  bool dryRun = false;
  std::optional<std::string> listName;  // the list ZPOLD.DAT holds, when given
};

// Exit code of a command line that is not right.
constexpr int kUsageExitCode = 64;

// Reads the arguments (without the program's name) into `options`. Returns
// the exit code when the run ends here: 0 after --help, kUsageExitCode
// after an error; both written to the console.
std::optional<int> readRepairOptions(const std::vector<std::string>& arguments,
                                     RepairOptions& options, Console& console);

}  // namespace voziza::repair
