// The companions' shared command line: help and version end the run with 0,
// a wrong command line with one line under the program's name and 64, and
// a right one reads the options.
#include "companion/command_options.h"

#include <gtest/gtest.h>

#include "platform/build_version.h"
#include "testing/capturing_console.h"

namespace voziza {
namespace {

struct Outcome {
  // Empty means the command line was read and the program may go on. A number means the run ends
  // with it.
  std::optional<int> exitCode;
  std::string output;
  std::string diagnostics;
  std::string target;  // the program's one required argument
  bool flag = false;
};

// Each call builds its own app and Outcome, so nothing from one command line reaches the next.
// CLI11 writes the values through references into outcome, which therefore has to outlive the
// parse.
Outcome read(const std::vector<std::string>& arguments) {
  CLI::App app{"A companion program.", "companion"};
  Outcome outcome;
  app.add_option("TARGET", outcome.target, "What to work on")->required();
  app.add_flag("--flag", outcome.flag, "A flag");
  CapturingConsole console;
  outcome.exitCode = companion::readCommandLine(app, arguments, console, "companion");
  outcome.output = console.output();
  outcome.diagnostics = console.diagnostics();
  return outcome;
}

TEST(CommandOptionsTest, HelpAndVersionEndTheRunWithZeroBeforeAnythingIsRequired) {
  const std::string version = std::string("companion 1.0\nbuild ") + kBuildVersion + "\n";
  // In the first three lines TARGET is missing, so the version request has to win over the check
  // for required arguments.
  const std::vector<std::vector<std::string>> versions = {
      {"-V"}, {"--version"}, {"--flag", "-V"}, {"x", "--version"}};
  for (const auto& arguments : versions) {
    SCOPED_TRACE(arguments.back());
    Outcome outcome = read(arguments);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.output, version);
    EXPECT_EQ(outcome.diagnostics, "");
  }
  for (const char* help : {"-h", "--help"}) {
    SCOPED_TRACE(help);
    Outcome outcome = read({help});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_NE(outcome.output.find("TARGET"), std::string::npos) << outcome.output;
    // The app above declares only TARGET and --flag, so finding this text shows that
    // readCommandLine itself adds the version option.
    EXPECT_NE(outcome.output.find("-V,--version"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.diagnostics, "");
  }
}

TEST(CommandOptionsTest, AWrongCommandLineIsOneLineUnderTheProgramsNameAndExitCode64) {
  // The empty list fails on the missing TARGET. In the other two x supplies it, so the unexpected
  // option is what gets reported; -v is refused because only the capital -V asks for the version.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "companion: TARGET is required; companion --help lists the options\n"},
      {{"x", "--bogus"},
       "companion: The following argument was not expected: --bogus; companion --help lists "
       "the options\n"},
      {{"x", "-v"},
       "companion: The following argument was not expected: -v; companion --help lists the "
       "options\n"},
  };
  for (const auto& [arguments, line] : cases) {
    SCOPED_TRACE(line);
    Outcome outcome = read(arguments);
    EXPECT_EQ(outcome.exitCode, 64);
    EXPECT_EQ(outcome.diagnostics, line);
    EXPECT_EQ(outcome.output, "");
  }
}

TEST(CommandOptionsTest, ARightCommandLineIsRead) {
  Outcome outcome = read({"board", "--flag"});
  EXPECT_EQ(outcome.exitCode, std::nullopt);
  EXPECT_EQ(outcome.target, "board");
  EXPECT_TRUE(outcome.flag);
  // Joining the two texts lets one comparison show that both are empty.
  EXPECT_EQ(outcome.output + outcome.diagnostics, "");
}

}  // namespace
}  // namespace voziza
