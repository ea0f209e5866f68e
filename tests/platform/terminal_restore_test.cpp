// A signal that comes in while a pack runs waits for the pack to finish.
#include "platform/terminal_restore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace voziza {
namespace {

// In a child: installs the handlers, raises the signal inside a deferred
// scope, writes a byte to the pipe after it (the pack going on), and leaves
// the scope. Returns the child's wait status and whether the byte came.
std::pair<int, bool> raiseWhileDeferred(int signal) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {0, false};
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    terminal_restore::install();
    {
      terminal_restore::DeferredTermination whileThePackRuns;
      ::raise(signal);
      char done = 'x';
      if (::write(pipeEnds[1], &done, 1) != 1) std::_Exit(3);
    }
    std::_Exit(0);  // reached only when the signal was lost
  }
  ::close(pipeEnds[1]);
  char got = 0;
  bool wrote = ::read(pipeEnds[0], &got, 1) == 1;
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return {status, wrote};
}

TEST(TerminalRestoreTest, TerminationWaitsForTheEndOfTheDeferredScope) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    auto [status, wrote] = raiseWhileDeferred(signal);
    EXPECT_TRUE(wrote) << signal;
    ASSERT_TRUE(WIFSIGNALED(status)) << signal;
    EXPECT_EQ(WTERMSIG(status), signal);
  }
}

}  // namespace
}  // namespace voziza
