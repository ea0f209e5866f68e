// vurozuri, the repair program that voziza's advice lines name: it finds the
// board's data directory as voziza does, repairs an interrupted base pack
// (the journal VUROZURI.DAT) and then an interrupted list pack (ZPOLD.DAT),
// and says what it found and what it did. It holds the data directory's
// lock (frame/data_directory_lock.h) from before it reads the first data file
// to its end, exclusive to repair and shared for a dry run; while another
// program holds it, it changes nothing and ends with exit code 75.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace voziza::repair {

// Exit codes beyond voziza's 2 and 3 (the board not found).
constexpr int kRepairedExitCode = 0;  // also: nothing to repair
constexpr int kRefusedExitCode = 1;   // fits no state a pack leaves; nothing changed
constexpr int kFailedExitCode = 4;    // a file operation failed

// Runs the program on these seams with these arguments (without the
// program's name) and returns its exit code.
int runRepair(Platform& platform, const std::vector<std::string>& arguments);

}  // namespace voziza::repair
