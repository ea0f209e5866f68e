// A disk that refuses no-replace renames, and has no hard links either: the
// real program, with strace failing every renameat2 (EINVAL) and every link
// (EPERM) at the system call, packs the board exactly as it does elsewhere,
// with one plain rename for each.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/sample_board.h"
#include "child_process.h"
#include "test_board.h"

namespace voziza {
namespace {

using testing::ProcessRun;
using testing::TestBoard;

void writeSample(TestBoard& board) {
  board::SampleOptions options;
  options.users = 40;
  options.messageBases = 2;
  options.messages = 30;
  options.fileBases = 4;
  options.entries = 10;
  options.deletedFileBaseInterval = 2;
  board::writeSampleBoard(board.root(), options);
}

// The board's variables, for a program under strace: a sanitized build's
// leak check cannot work under ptrace.
std::vector<std::string> traced(TestBoard& board) {
  std::vector<std::string> variables = testing::boardVariables(board.root());
  variables.push_back("ASAN_OPTIONS=detect_leaks=0");
  return variables;
}

std::string contentsOf(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(RenameFallbackTest, PacksAsElsewhereWithOnePlainRenameEach) {
  if (!testing::programRuns({"/usr/bin/strace", "-V"})) GTEST_SKIP() << "strace is not installed";
  const std::string voziza = testing::builtProgram("src/voziza");
  for (const char* command : {"U", "M", "F", "K", "L"}) {
    SCOPED_TRACE(command);
    TestBoard plain;
    writeSample(plain);
    const ProcessRun expected =
        testing::runProcess({voziza, command}, testing::boardVariables(plain.root()), plain.root());
    ASSERT_EQ(expected.exitCode, 0) << expected.output << expected.errors;

    TestBoard refused;
    writeSample(refused);
    const std::string trace = refused.root() + "/strace.log";
    const ProcessRun run = testing::runProcess(
        {"/usr/bin/strace", "-f", "-qq", "-o", trace, "-e",
         "trace=renameat2,renameat,rename,link,linkat", "-e", "inject=renameat2:error=EINVAL", "-e",
         "inject=link,linkat:error=EPERM", voziza, command},
        traced(refused), refused.root());
    EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
    EXPECT_EQ(refused.snapshot(), plain.snapshot());

    // Each refused no-replace rename is followed by one plain rename, and
    // no hard link is ever made.
    int refusedRenames = 0;
    int plainRenames = 0;
    std::istringstream calls(contentsOf(trace));
    for (std::string line; std::getline(calls, line);) {
      // Each line begins with the process id, padded.
      const std::string call = line.substr(line.find_first_not_of(' ', line.find(' ')));
      if (call.rfind("renameat2(", 0) == 0) {
        EXPECT_NE(call.find("(INJECTED)"), std::string::npos) << call;
        ++refusedRenames;
      } else if (call.rfind("rename(", 0) == 0) {
        EXPECT_NE(call.find(") = 0"), std::string::npos) << call;
        ++plainRenames;
      } else {
        ADD_FAILURE() << "unexpected " << call;
      }
    }
    EXPECT_GT(refusedRenames, 0);
    EXPECT_EQ(plainRenames, refusedRenames);
  }
}

}  // namespace
}  // namespace voziza
