// Every program of the build, run as its own process with its standard
// output on a full disk, on a pipe nobody reads and on no descriptor at
// all: each ends with exit code 74 and says why on standard error, instead
// of reporting success for lines nobody got; a run that already failed
// keeps its own exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/sample_board.h"
#include "child_process.h"
#include "test_board.h"

namespace voziza {
namespace {

using testing::OutputTarget;

struct Program {
  const char* name;
  const char* path;
  std::vector<std::string> arguments;
};

class StandardOutputTest : public ::testing::Test {
 protected:
  void SetUp() override { board::writeSampleBoard(board_.root(), board::SampleOptions{}); }

  testing::ChildResult run(const Program& program, OutputTarget target) {
    std::vector<std::string> command{testing::builtProgram(program.path)};
    command.insert(command.end(), program.arguments.begin(), program.arguments.end());
    // voziza-sample writes a new board each time, into a directory of its own.
    if (std::string(program.name) == "voziza-sample")
      command.push_back(board_.root() + "/sample-" + std::to_string(runs_++));
    return testing::runChild(command, environment_, target, board_.root());
  }

  testing::TestBoard board_;
  std::map<std::string, std::string> environment_{
      {"VOZIZA_DRIVE_C", board_.root()}, {"QUARN", "C:\\QUARN"}, {"VOZIZA_TODAY", "07-14-93"}};
  int runs_ = 0;
};

const Program kPrograms[] = {
    {"voziza", "src/voziza", {"?"}},
    {"vurozuri", "src/vurozuri", {}},
    {"vurozuri", "src/vurozuri", {"--version"}},
    {"voziza-check", "src/voziza-check", {"--plan", "U"}},
    {"voziza-sample", "tools/voziza-sample", {"--users", "5"}},
};

TEST_F(StandardOutputTest, ALostWriteEndsEveryProgramWith74AndOneLineOnStandardError) {
  const std::pair<OutputTarget, const char*> targets[] = {
      {OutputTarget::kFullDisk, "No space left on device"},
      {OutputTarget::kClosedPipe, "Broken pipe"},
      {OutputTarget::kNoDescriptor, "Bad file descriptor"},
  };
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(std::string(program.name) +
                 (program.arguments.empty() ? std::string() : " " + program.arguments.front()));
    testing::ChildResult written = run(program, OutputTarget::kFile);
    EXPECT_EQ(written.exitCode, 0) << written.errors;
    EXPECT_NE(written.output, "");
    EXPECT_EQ(written.errors, "");
    for (const auto& [target, reason] : targets) {
      SCOPED_TRACE(reason);
      testing::ChildResult lost = run(program, target);
      EXPECT_EQ(lost.signal, 0);
      EXPECT_EQ(lost.exitCode, 74);
      EXPECT_EQ(lost.errors, std::string(program.name) +
                                 ": writing to standard output failed: " + reason + "\n");
    }
  }
}

TEST_F(StandardOutputTest, ARunThatFailedKeepsItsExitCode) {
  environment_["QUARN"] = "C:\\NOWHERE";
  const std::pair<Program, int> cases[] = {
      {{"voziza", "src/voziza", {"U"}}, 2},
      {{"vurozuri", "src/vurozuri", {}}, 2},
      {{"voziza-check", "src/voziza-check", {}}, 3},
  };
  for (const auto& [program, exitCode] : cases) {
    SCOPED_TRACE(program.name);
    testing::ChildResult lost = run(program, OutputTarget::kFullDisk);
    EXPECT_EQ(lost.exitCode, exitCode);
    EXPECT_NE(lost.errors.find(std::string(program.name) + ": looked for C:\\NOWHERE\\QUARN.CNF"),
              std::string::npos)
        << lost.errors;
    EXPECT_NE(lost.errors.find(std::string(program.name) +
                               ": writing to standard output failed: No space left on device\n"),
              std::string::npos)
        << lost.errors;
  }
}

}  // namespace
}  // namespace voziza
