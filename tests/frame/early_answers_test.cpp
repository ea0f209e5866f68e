// What a command line gets before the board is looked at: every case runs
// through a file system that counts operations, and none may happen.
#include "frame/early_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fault_file_system.h"
#include "platform/version.h"
#include "test_board.h"

namespace voziza {
namespace {

using testing::FaultFileSystem;
using testing::RunResult;
using testing::TestBoard;

std::string joined(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments)
    line += argument + " ";
  return line;
}

// Runs on `board` and expects that no file operation happened.
RunResult runTouchingNothing(TestBoard& board, const std::vector<std::string>& arguments) {
  // The counting file system is created here, after the caller has set up its board, so the count
  // covers this run alone and not the files written beforehand.
  auto disk = board.makeFileSystem();
  FaultFileSystem counted(*disk);
  RunResult run = board.run(arguments, counted);
  EXPECT_EQ(counted.operations(), 0) << joined(arguments) << ": a file was looked at";
  return run;
}

// The ordinary ? command goes through start-up and needs a working board, hence the minimal one.
// Its output is the reference for --help, which has to print the same screen without any board.
std::string helpScreen() {
  TestBoard board;
  board.writeMinimalBoard();
  return board.run({"?"}).output;
}

std::string versionText() {
  std::string text;
  for (const std::string& line : versionLines("voziza"))
    text += line + "\n";
  return text;
}

TEST(EarlyAnswersTest, HelpAndVersionNeedNoBoardAndWorkWhileAJournalExists) {
  const std::string help = helpScreen();
  const std::string version = versionText();
  // The expected text is itself built by versionLines, so a mistake there could appear on both
  // sides of the comparisons below. This line pins the start of it to literal text. A search with
  // rfind from position 0 matches only at the beginning.
  ASSERT_EQ(version.rfind("voziza 1.0\nbuild ", 0), 0u) << version;
  // The pointers refer to the two strings above, which must stay alive through the loop. The pairs
  // with a second argument show that a leading --help wins over a command, and a leading --version
  // over an option that would be refused on its own.
  const std::pair<std::vector<std::string>, const std::string*> cases[] = {
      {{"-h"}, &help},           {{"--help"}, &help},
      {{"--HELP"}, &help},       {{"--Help", "U"}, &help},
      {{"-V"}, &version},        {{"--version"}, &version},
      {{"--VERSION"}, &version}, {{"--version", "--x"}, &version},
  };
  for (bool journal : {false, true}) {
    TestBoard board;  // no board at all, or only a journal where the data would be
    if (journal) {
      board.writeMinimalBoard();
      board.writeData("VUROZURI.DAT", {1, 0, 0, 2, 0});
    }
    for (const auto& [arguments, expected] : cases) {
      RunResult run = runTouchingNothing(board, arguments);
      EXPECT_EQ(run.exitCode, 0) << joined(arguments);
      EXPECT_EQ(run.output, *expected) << joined(arguments);
      EXPECT_EQ(run.diagnostics, "") << joined(arguments);
    }
  }
}

TEST(EarlyAnswersTest, AnyOtherDoubleDashArgumentIsRefusedWithExitCode64) {
  // --help=all and --versions begin like known options, so they show that the whole argument has
  // to match. A bare -- is refused as well and does not act as an end-of-options mark.
  const std::vector<std::vector<std::string>> cases = {
      {"--dry-run"},         {"--"}, {"--help=all"}, {"--versions"}, {"U", "--dry-run"},
      {"M", "K", "--force"},
  };
  TestBoard board;
  board.writeMinimalBoard();
  board.writeData("VUROZURI.DAT", {});
  for (const std::vector<std::string>& arguments : cases) {
    // The refused argument is the last one in each case, so the commands and options before it,
    // such as M K, must not keep it from being found.
    const std::string& named = arguments.size() == 1 ? arguments[0] : arguments.back();
    RunResult run = runTouchingNothing(board, arguments);
    EXPECT_EQ(run.exitCode, 64) << joined(arguments);
    EXPECT_EQ(run.output, "") << joined(arguments);
    EXPECT_EQ(run.diagnostics,
              "voziza: " + named +
                  " is not an option of voziza; nothing was changed. \"voziza ?\" lists its "
                  "commands and options, and \"voziza-check --plan\" with a command shows what it "
                  "would do without changing anything.\n")
        << joined(arguments);
  }
  // A control sequence typed into an argument is shown, not sent.
  RunResult run = runTouchingNothing(board, {"--\x1b[2J"});
  EXPECT_EQ(run.diagnostics.rfind("voziza: --\\x1B[2J is not an option", 0), 0u) << run.diagnostics;
}

TEST(EarlyAnswersTest, ANumberTheCommandCannotTakeIsRefusedBeforeAnyFileIsOpened) {
  // Each text is the start of the message; the loop adds the range and the closing words. The
  // refused number may stand in the second or the third argument, and b:2x is quoted in the lower
  // case it was typed in.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"U", "D:60d"}, "D:60d is not a number of days"},
      {{"U", "D:abc"}, "D:abc is not a number of days"},
      {{"U", "D:"}, "D: is not a number of days"},
      {{"M", "D:30d"}, "D:30d is not a number of days"},
      {{"M", "B:abc"}, "B:abc is not a number of a base"},
      {{"M", "B:1", "D:99999"}, "D:99999 is not a number of days"},
      {{"M", "B:1", "D:-1"}, "D:-1 is not a number of days"},
      {{"F", "K", "b:2x"}, "b:2x is not a number of a base"},
      {{"A", "B:"}, "B: is not a number of a base"},
  };
  TestBoard board;  // nothing on it: the refusal comes first
  for (const auto& [arguments, problem] : cases) {
    RunResult run = runTouchingNothing(board, arguments);
    // A refused number ends with the same code as an unknown option, and the message goes to the
    // diagnostics alone, leaving the output empty.
    EXPECT_EQ(run.exitCode, 64) << joined(arguments);
    EXPECT_EQ(run.output, "") << joined(arguments);
    EXPECT_EQ(run.diagnostics, "voziza: " + problem + " from 0 to 32767; nothing was changed.\n")
        << joined(arguments);
  }
}

TEST(EarlyAnswersTest, AWrongVozizaTodayIsRefusedBeforeAnyFileIsOpened) {
  TestBoard board;
  board.writeMinimalBoard();
  board.setScreenShown(true);
  // The first value has its parts in the wrong order, and the second is no date at all. 02-30-93
  // has the right form but names a day that does not exist, so checking the form alone would let
  // it through.
  for (const char* today : {"2026-12-21", "garbage", "02-30-93"}) {
    // The date is refused for a pack, for the ? screen and for the menu alike. Only the
    // double-dash requests checked at the end of the loop are answered before the date is read.
    board.setToday(today);
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"U", "D:60"}, {"?"}, {}}) {
      RunResult run = runTouchingNothing(board, arguments);
      EXPECT_EQ(run.exitCode, 64) << today << " " << joined(arguments);
      EXPECT_EQ(run.output, "");
      EXPECT_EQ(run.diagnostics,
                std::string("voziza: VOZIZA_TODAY is \"") + today +
                    "\", which is not a date written MM-DD-YY (such as 07-14-93); nothing was "
                    "changed.\n");
    }
    // Help and version read no date.
    EXPECT_EQ(runTouchingNothing(board, {"--help"}).exitCode, 0);
  }
}

}  // namespace
}  // namespace voziza
