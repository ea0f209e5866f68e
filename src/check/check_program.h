// voziza-check: a read-only look at a board, before and after a pack.
//
//   voziza-check [--json] [--plan ARGUMENTS...]
//   voziza-check -h | --help | -V | --version
//
// Finds the board as voziza does, checks every data file and reports what
// it finds, each finding with its severity; with --plan, also what the pack
// that voziza's command line ARGUMENTS name would do. It changes nothing,
// and it works while the repair journal VUROZURI.DAT exists. It reads under
// the shared lock on the data directory (frame/data_directory_lock.h), so that
// no pack or repair starts under it; while one holds the lock, it judges
// nothing and ends with exit code 75 (exit_code::kTemporaryFailure).
//
// Exit codes: 0 nothing damaged or inconsistent, 1 something inconsistent
// and nothing damaged, 2 something damaged, 3 the board or its start-up
// files cannot be read (after voziza's own start-up message where there is
// one), 64 the command line is wrong (nothing read). The plan does not
// change the exit code: where it stops, a finding says why, or the disk is
// short of space now.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace voziza {

// Runs voziza-check with these arguments (without the program's name) on
// these seams, whose file system must be read-only (read_only_file_system.h),
// and returns its exit code. The report goes to the console.
int runCheck(Platform& platform, const std::vector<std::string>& arguments);

}  // namespace voziza
