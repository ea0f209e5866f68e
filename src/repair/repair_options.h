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
  // --undo [FOLDER]: undo a pack from the archive; an empty folder name
  // means the board's newest folder that is not undone yet.
  std::optional<std::string> undoFolder;
  bool listArchive = false;  // --list-archive
};

// Reads the arguments (without the program's name) into `options`. Returns
// the exit code when the run ends here: 0 after -h/--help or -V/--version,
// exit_code::kUsage after an error; each written to the console.
std::optional<int> readRepairOptions(const std::vector<std::string>& arguments,
                                     RepairOptions& options, Console& console);

}  // namespace voziza::repair
