// A program of this build run as its own process, with standard output
// where a test wants it: a file it reads back, a full disk, a pipe whose
// reader is gone, or no descriptor at all.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace voziza::testing {

enum class OutputTarget {
  kFile,          // kept, and given back in ChildResult::output
  kFullDisk,      // /dev/full: every write fails with ENOSPC
  kClosedPipe,    // a pipe nobody reads: a write raises SIGPIPE, or fails with EPIPE
  kNoDescriptor,  // standard output closed before the program starts
};

struct ChildResult {
  int exitCode = -1;  // -1 when a signal ended the program
  int signal = 0;     // the signal that ended it, else 0
  std::string output;
  std::string errors;  // standard error
};

// Runs `command` (the program's path, then its arguments) in `directory`
// with this process's environment and the `environment` given on top, and
// standard input on /dev/null. The program starts with every signal at its
// default action, as from a shell.
ChildResult runChild(const std::vector<std::string>& command,
                     const std::map<std::string, std::string>& environment, OutputTarget target,
                     const std::string& directory);

}  // namespace voziza::testing
