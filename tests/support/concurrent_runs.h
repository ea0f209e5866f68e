// Programs of this build run as real processes, the way cron or a sysop's
// shell starts them; and a run of voziza held at a chosen file operation in
// a child process of the test, so that other programs can be started
// against the same board while it stands there.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "test_board.h"

namespace voziza::testing {

// A program of this build ("src/voziza") and its arguments.
struct ProgramCall {
  std::string program;
  std::vector<std::string> arguments;
};

struct ProcessRun {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string output;
  std::string diagnostics;
};

// Starts the programs at one moment (each is forked and waits until all
// are, then they all begin), on the board's environment, in its root
// directory, with standard input on /dev/null; waits for every one to end.
std::vector<ProcessRun> runTogether(TestBoard& board, const std::vector<ProgramCall>& calls);

inline ProcessRun runProcess(TestBoard& board, const ProgramCall& call) {
  return runTogether(board, {call}).front();
}

// voziza with these arguments, run in-process on the board in a child
// process whose file system stops before its operation `operation` (as
// FaultFileSystem numbers them) until the test lets it go on.
class HeldRun {
 public:
  HeldRun(TestBoard& board, const std::vector<std::string>& arguments, int operation);
  ~HeldRun();  // a child still running is killed
  HeldRun(const HeldRun&) = delete;
  HeldRun& operator=(const HeldRun&) = delete;

  // Whether the child stands at the operation now; false when it ended
  // before it, or did not get there within a minute.
  bool waitUntilHeld();
  // Lets the child go on and waits for its end: its exit code, -1 when it
  // did not exit normally.
  int letGo();
  // Kills the child with SIGKILL where it stands; whether it died of it.
  bool kill();

 private:
  int reap();

  pid_t child_ = -1;
  int held_ = -1;     // a byte arrives when the child stands at the operation
  int release_ = -1;  // closing it lets the child go on
};

}  // namespace voziza::testing
