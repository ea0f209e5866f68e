// A program run as a real process, the way a sysop's script or cron runs
// one: standard input on /dev/null, standard output and error kept, exactly
// the environment given, and (for a test run by root) as another user.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace voziza::testing {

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
