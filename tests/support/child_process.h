// A program run as its own process. runChild: a program of this build, with
// standard output where a test wants it: a file it reads back, a full disk,
// a pipe whose reader is gone, or no descriptor at all. runProcess: any
// program, the way a sysop's script or cron runs one, with standard output
// and error kept, exactly the environment given, and (for a test run by
// root) as another user.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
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

struct ProcessRun {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string output;
  std::string errors;
};

struct HostUser {
  uid_t user;
  gid_t group;
};

// The account tests switch to when they need a user who is not root.
constexpr HostUser kNobody{65534, 65534};

// Runs `command` (the program's path first) in `directory` with `environment`
// (NAME=value lines), as `as` when given: its groups are dropped, its group
// and user set, before the program starts.
ProcessRun runProcess(const std::vector<std::string>& command,
                      const std::vector<std::string>& environment, const std::string& directory,
                      std::optional<HostUser> as = std::nullopt);

// Whether the program can be started here (strace, say, is installed).
bool programRuns(const std::vector<std::string>& command);

// Gives a directory tree to the user (owner and group of every entry), and
// lets everybody pass through the directory itself, so that a process of
// that user can work on it.
void giveTreeTo(const std::string& directory, HostUser user);

// The variables of a test board's runs (drive C: at `root`, QUARN, today
// 07-14-93), for a real process.
std::vector<std::string> boardVariables(const std::string& root);

}  // namespace voziza::testing
