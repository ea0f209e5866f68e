// voziza-check's own ends: a board it cannot find or whose start-up files it
// cannot read (exit code 3, after voziza's own message where there is one),
// help and version (0) and a wrong command line (64), both before the board
// is looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "board/sample_board.h"
#include "check_boards.h"
#include "check_runner.h"

namespace voziza {
namespace {

using nlohmann::json;
using testing::CheckRun;
using testing::TestBoard;

TEST(CheckProgramTest, ABoardThatCannotBeReadEndsWithExitCodeThreeAndSaysWhy) {
  struct Case {
    const char* name;
    std::function<void(TestBoard&)> fault;
    // Voziza's own start-up message, which the check repeats; or else a part
    // of the check's own line.
    bool vozizaMessage;
    std::string line;
  };
  const Case cases[] = {
      {"no QUARN.CNF", [](TestBoard& b) { b.environment().set("QUARN", "C:\\NOWHERE"); }, true,
       "I'm sorry, but I can't find the QUARN.CNF file anywhere!"},
      {"no ZEPHRANE.KRC",
       [](TestBoard& b) {
         std::filesystem::remove(b.writer().hostPath("C:\\QUARN\\SCRIPTS\\ZEPHRANE.KRC"));
       },
       true, "I'm sorry, but I can't find the ZEPHRANE.CFG file anywhere!"},
      {"no data directory", [](TestBoard& b) { b.writer().writeScript("C:\\NODATA"); }, false,
       "the data directory C:\\NODATA\\ that ZEPHRANE.KRC names cannot be read"},
      {"no ZEPHRANE.CFG", [](TestBoard& b) { b.removeData("ZEPHRANE.CFG"); }, false,
       "C:\\ZEPH\\DATA\\ZEPHRANE.CFG does not exist; voziza cannot start"},
      {"a short ZEPHRANE.CFG", [](TestBoard& b) { b.writeData("ZEPHRANE.CFG", board::Bytes(100)); },
       false, "is 100 bytes long, too short for the board's colours (207 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestBoard board;
    testing::writeCleanBoard(board);
    c.fault(board);
    CheckRun text = testing::runCheck(board, {});
    EXPECT_EQ(text.exitCode, 3);
    EXPECT_NE(text.output.find(c.line), std::string::npos) << text.output;
    if (c.vozizaMessage) {
      // voziza's own message; the line that says where it looked is the
      // check's own.
      testing::RunResult voziza = board.run({"U"});
      EXPECT_EQ(text.output, voziza.output);
      ASSERT_EQ(voziza.diagnostics.rfind("voziza: ", 0), 0u);
      EXPECT_EQ(text.diagnostics, "voziza-check" + voziza.diagnostics.substr(6));
    }
    json document = testing::runCheck(board, {"--json"}).json();
    EXPECT_EQ(document["exitCode"], 3);
    EXPECT_NE(document["error"][0].get<std::string>().find(c.line.substr(0, 30)), std::string::npos)
        << document.dump();
  }
}

TEST(CheckProgramTest, AWrongCommandLineEndsWithExitCode64BeforeTheBoardIsRead) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--plan", "H"}, "voziza-check: --plan H names a mail index command"},
      {{"--plan", "A", "B:1"}, "voziza-check: --plan A B:1 names a mail index command"},
      {{"--plan", "Z"}, "voziza-check: --plan Z names no pack"},
      {{"--plan", ""}, "voziza-check: --plan names no pack"},
      {{"--plan", "H B:1"}, "voziza-check: --plan H B:1 names a mail index command"},
      {{"--plan", "Z\x1b[2J"}, "voziza-check: --plan Z\\x1B[2J names no pack"},
      {{"--plan", "M", "B:1", "D:99999"},
       "voziza-check: --plan M B:1 D:99999 is refused by voziza: D:99999 is not a number of days "
       "from 0 to 32767"},
      {{"--plan", "U", "D:60d"}, "voziza-check: --plan U D:60d is refused by voziza: D:60d"},
      {{"--plan"}, "voziza-check: --plan"},
      {{"--frobnicate"}, "voziza-check: The following argument was not expected: --frobnicate"},
  };
  TestBoard board;  // nothing on it: the command line is refused first
  for (const auto& [arguments, message] : cases) {
    SCOPED_TRACE(message);
    CheckRun run = testing::runCheck(board, arguments);
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.diagnostics.rfind(message, 0), 0u) << run.diagnostics;
    EXPECT_EQ(run.output, "");
  }
  CheckRun help = testing::runCheck(board, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--plan"), std::string::npos);
  CheckRun version = testing::runCheck(board, {"-V"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output.rfind("voziza-check 1.0\nbuild ", 0), 0u) << version.output;
}

// A plan of voziza's arguments given as one word ("U D:60", as a script
// passes a command it keeps in one variable) is the plan of the same
// arguments given apart, headed and planned alike.
TEST(CheckProgramTest, PlanTakesVozizasArgumentsAsOneWordOrAsSeveral) {
  struct Case {
    std::vector<std::vector<std::string>> forms;
    std::string heading;
    std::string planned;  // a part of the plan's description
  };
  const Case cases[] = {
      {{{"U", "D:60"}, {"U D:60"}, {" U\tD:60 "}, {"U\nD:60\n"}},
       "Plan for voziza U D:60:",
       "keeping users who called within 60 days"},
      {{{"M", "K", "D:30"}, {"M K D:30"}, {"M K", "D:30"}, {"M", "K D:30"}},
       "Plan for voziza M K D:30:",
       "keeping messages 30 days and dropping private messages that were read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    TestBoard board;
    testing::writeCleanBoard(board);
    std::string first;
    for (const std::vector<std::string>& form : c.forms) {
      std::vector<std::string> arguments = {"--plan"};
      arguments.insert(arguments.end(), form.begin(), form.end());
      CheckRun run = testing::runCheck(board, arguments);
      EXPECT_EQ(run.exitCode, 0) << run.diagnostics;
      EXPECT_NE(run.output.find("\n" + c.heading + "\n"), std::string::npos) << run.output;
      EXPECT_NE(run.output.find(c.planned), std::string::npos) << run.output;
      if (first.empty()) first = run.output;
      EXPECT_EQ(run.output, first);
      arguments.insert(arguments.begin(), "--json");
      EXPECT_EQ(testing::runCheck(board, arguments).json()["plan"]["arguments"],
                json(c.forms.front()));
    }
  }
  // An argument that U does not read is planned past and shown, but carries
  // no control sequence to the terminal.
  TestBoard board;
  testing::writeCleanBoard(board);
  CheckRun run = testing::runCheck(board, {"--plan", "U \x1b[2J"});
  EXPECT_NE(run.output.find("\nPlan for voziza U \\x1B[2J:\n"), std::string::npos) << run.output;
}

// Every plan and the report's date are as of today: a today that cannot be
// told is refused before the board is looked at.
TEST(CheckProgramTest, AWrongVozizaTodayIsRefusedWithExitCode64) {
  TestBoard board;
  testing::writeCleanBoard(board);
  board.setToday("2026-12-21");
  CheckRun run = testing::runCheck(board, {"--plan", "U", "D:60"});
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.diagnostics,
            "voziza-check: VOZIZA_TODAY is \"2026-12-21\", which is not a date written MM-DD-YY "
            "(such as 07-14-93); nothing was checked.\n");
}

TEST(CheckProgramTest, TheProgramWritesOneJsonDocumentWithItsExitCode) {
  TestBoard board;
  board::writeSampleBoard(board.root(), board::SampleOptions{});
  const std::string output = board.root() + "/report.json";
  const std::string command = "cd '" + board.root() + "' && VOZIZA_DRIVE_C='" + board.root() +
                              "' QUARN='C:\\QUARN' VOZIZA_TODAY=07-14-93 '" +
                              testing::builtProgram("src/voziza-check") +
                              "' --json --plan M K D:30 > '" + output + "' < /dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  board::Bytes bytes = board::readHostFile(output);
  json document = json::parse(std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(WEXITSTATUS(status), document["exitCode"].get<int>());
  EXPECT_EQ(document["plan"]["bases"].size(), 3u);
}

}  // namespace
}  // namespace voziza
