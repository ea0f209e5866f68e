// From outside: the real voziza killed by the kernel in the middle of A, at
// a chosen write, flush or deletion (strace's fault injection sends SIGKILL
// there), then the real vurozuri. The mail index is its original or A's
// result byte for byte, and a second vurozuri finds nothing to do.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "repair_board.h"
#include "test_board.h"

namespace voziza {
namespace {

using testing::DirectorySnapshot;
using testing::TestBoard;

constexpr int kKilled = 128 + 9;  // the shell's status for a process ended by SIGKILL

bool straceRuns() {
  return std::system("strace -f -o /dev/null true > /dev/null 2>&1") == 0;
}

// Runs a program of the build on the board, as a sysop's shell would, and
// returns its exit status; `strace` goes before it when given.
int runOnBoard(TestBoard& board, const std::string& program, const std::string& arguments,
               const std::string& strace = "") {
  const std::string command = "cd '" + board.root() + "' && VOZIZA_DRIVE_C='" + board.root() +
                              "' QUARN='C:\\QUARN' VOZIZA_TODAY=07-14-93 " + strace + " '" +
                              testing::builtProgram(program) + "' " + arguments + " > '" +
                              board.root() + "/output.txt' 2>&1 < /dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string outputOf(TestBoard& board) {
  const board::Bytes bytes = board::readHostFile(board.root() + "/output.txt");
  return std::string(bytes.begin(), bytes.end());
}

TEST(KilledProcessTest, AKilledAtAWriteAFlushOrADeletionEndsOriginalOrDone) {
  if (!straceRuns()) GTEST_SKIP() << "strace cannot trace processes here";
  TestBoard clean;
  testing::writeLargeIndexBoard(clean);
  const DirectorySnapshot original = clean.snapshot();
  ASSERT_EQ(runOnBoard(clean, "src/voziza", "A B:2"), 0) << outputOf(clean);
  const DirectorySnapshot done = clean.snapshot();
  ASSERT_NE(done, original);

  int points = 0;
  int endedOriginal = 0;
  int endedDone = 0;
  int workFilesLeft = 0;
  // The first few calls, then every twelfth, until one run is not killed.
  for (const char* call : {"pwrite64", "fsync", "unlink"}) {
    for (int n = 1;; n += n < 5 ? 1 : 12) {
      SCOPED_TRACE(std::string(call) + " number " + std::to_string(n));
      TestBoard board;
      testing::writeLargeIndexBoard(board);
      // The leak checker of a sanitized build cannot run under a tracer.
      const std::string strace = std::string("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}") +
                                 "detect_leaks=0 strace -f -o /dev/null -e trace=" + call +
                                 " -e inject=" + call + ":signal=SIGKILL:when=" + std::to_string(n);
      const int status = runOnBoard(board, "src/voziza", "A B:2", strace);
      if (status != kKilled) {
        // A has fewer such calls: it ran to its end.
        EXPECT_EQ(status, 0) << outputOf(board);
        EXPECT_EQ(board.snapshot(), done);
        break;
      }
      ++points;
      workFilesLeft += board.dataExists("MAILUNDO.DAT");
      EXPECT_EQ(runOnBoard(board, "src/vurozuri", ""), 0) << outputOf(board);
      const DirectorySnapshot repaired = board.snapshot();
      EXPECT_TRUE(repaired == original || repaired == done) << outputOf(board);
      endedOriginal += repaired == original;
      endedDone += repaired == done;
      EXPECT_EQ(runOnBoard(board, "src/vurozuri", ""), 0);
      EXPECT_NE(outputOf(board).find("Nothing to repair"), std::string::npos) << outputOf(board);
      EXPECT_EQ(board.snapshot(), repaired);
    }
  }
  std::cout << "A killed at " << points << " system calls: " << workFilesLeft
            << " left the work file; after vurozuri " << endedOriginal << " original, " << endedDone
            << " done\n";
  EXPECT_GT(workFilesLeft, 0);
}

}  // namespace
}  // namespace voziza
