// The real program, started as a sysop's script starts it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "board/sample_board.h"
#include "test_board.h"

namespace voziza {
namespace {

TEST(BinaryTest, HelpSentToAFileHoldsNoControlSequence) {
  testing::TestBoard board;
  board.writeMinimalBoard();
  std::string output = board.root() + "/help.txt";
  std::string command = "cd '" + board.root() + "' && VOZIZA_DRIVE_C='" + board.root() +
                        "' QUARN='C:\\QUARN' '" + testing::builtProgram("src/voziza") +
                        "' '?' > '" + output + "' 2>&1 < /dev/null";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  board::Bytes bytes = board::readHostFile(output);
  std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.rfind("\n             Zephrane 1.00 File Compressor\n", 0), 0u);
  EXPECT_NE(text.find("        Example: VOZIZA M K D:30\n\n"), std::string::npos);
}

struct Process {
  int exitCode = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
};

std::string fileText(const std::string& path) {
  board::Bytes bytes = board::readHostFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// Runs `command` (a shell line) from `directory`, with only PATH in the
// environment besides `environment`; its output is kept in `scratch`.
Process runShell(const std::string& directory, const std::string& environment,
                 const std::string& command, const std::string& scratch) {
  const std::string out = scratch + "/out";
  const std::string err = scratch + "/err";
  const std::string line = "cd '" + directory + "' && env -i PATH=/usr/bin:/bin " + environment +
                           " " + command + " > '" + out + "' 2> '" + err + "' < /dev/null";
  const int status = std::system(line.c_str());
  Process process;
  if (WIFEXITED(status)) process.exitCode = WEXITSTATUS(status);
  process.output = fileText(out);
  process.errors = fileText(err);
  return process;
}

std::string quoted(const std::string& text) {
  return "'" + text + "'";
}

TEST(BinaryTest, HelpAndVersionWorkWithNoBoardAtAll) {
  testing::TestBoard nothing;  // an empty directory; no QUARN, nothing on PATH
  testing::TestBoard scratch;
  const std::string voziza = quoted(testing::builtProgram("src/voziza"));
  Process help = runShell(nothing.root(), "", voziza + " --help", scratch.root());
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output.rfind("\n             Zephrane 1.00 File Compressor\n", 0), 0u)
      << help.output;
  EXPECT_EQ(help.errors, "");
  Process version = runShell(nothing.root(), "", voziza + " --version", scratch.root());
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output.rfind("voziza 1.0\nbuild ", 0), 0u) << version.output;
  EXPECT_EQ(version.errors, "");
}

// Watched from outside: a command line or a date that cannot be run makes
// no system call on any file of the board.
TEST(BinaryTest, ARefusedRunTouchesNoFileOfTheBoard) {
  testing::TestBoard board;
  board::writeSampleBoard(board.root(), board::SampleOptions{});
  testing::TestBoard scratch;
  const std::string trace = scratch.root() + "/trace";
  // LeakSanitizer cannot run under a tracer, in the sanitizer build.
  const std::string environment =
      "VOZIZA_DRIVE_C=" + quoted(board.root()) + " QUARN='C:\\QUARN' ASAN_OPTIONS=detect_leaks=0";
  const std::string voziza = quoted(testing::builtProgram("src/voziza"));
  const std::pair<std::string, std::string> cases[] = {
      {"VOZIZA_TODAY=07-14-93", "U D:60d"},
      {"VOZIZA_TODAY=07-14-93", "M --dry-run"},
      {"VOZIZA_TODAY=garbage", "U D:60"},
  };
  for (const auto& [today, arguments] : cases) {
    SCOPED_TRACE(today + " " + arguments);
    Process run = runShell(
        scratch.root(), environment + " " + today,
        "strace -f -qq -e trace=%file,%desc -o " + quoted(trace) + " " + voziza + " " + arguments,
        scratch.root());
    EXPECT_EQ(run.exitCode, 64) << run.errors;
    EXPECT_EQ(run.output, "");
    const std::string calls = fileText(trace);
    EXPECT_NE(calls.find("execve"), std::string::npos) << "strace saw nothing";
    // The drive's root itself is resolved when the program starts; nothing
    // below it is looked at.
    EXPECT_EQ(calls.find(board.root() + "/"), std::string::npos) << calls;
  }
}

}  // namespace
}  // namespace voziza
