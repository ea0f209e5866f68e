#include "app/main_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "board/sample_board.h"
#include "fault_file_system.h"
#include "store/journal_file.h"
#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;
using testing::RunResult;
using testing::TestBoard;

const char kHelp[] =
    "\n"
    "             Zephrane 1.00 File Compressor\n"
    "\n"
    "            Command Line Option Syntax\n"
    "\n"
    "        U - Compress User File\n"
    "            D:(x) - (X) Days since last call\n"
    "        M - Compress Message Base\n"
    "            K - Kill Private\n"
    "            D:(x) - (X) Days to allow\n"
    "            B:(x) - (X) Message Base To Compress\n"
    "        F - Compress File Database\n"
    "            D - Sort by Date\n"
    "            R - Reverse Sort\n"
    "            K - Kill files not found\n"
    "            B:(x) - (X) File Base To Compress\n"
    "\n"
    "        Example: VOZIZA M K D:30\n"
    "\n";

const char kRefusal[] =
    "\n"
    "Damaged data files exist, VUROZURI.EXE must be run before VOZIZA.EXE\n"
    "can be run again.\n"
    "\n";

TEST(MainSequenceTest, TheHelpScreenEndsWithExitCode0) {
  TestBoard board;
  board.writeMinimalBoard();
  for (const char* request : {"?", "/?", "Z"}) {
    RunResult run = board.run({request});
    EXPECT_EQ(run.exitCode, 0) << request;
    EXPECT_EQ(run.output, kHelp) << request;
  }
}

// A refusal is never a success: a nightly job sees exit code 1 and learns
// that nothing was packed. The menu is refused so too, before it is drawn.
// The repair journal refuses so, and the work file of an interrupted H, A or X.
TEST(MainSequenceTest, EveryRunIsRefusedWithExitCode1WhileAJournalExists) {
  for (const char* journal : {"VUROZURI.DAT", "MAILUNDO.DAT"}) {
    for (bool directory : {false, true}) {
      SCOPED_TRACE(journal + std::string(directory ? " (a directory)" : ""));
      TestBoard board;
      board.writeMinimalBoard();
      if (directory) {
        std::filesystem::create_directories(board.dataPath(journal));
      } else {
        board.writeData(journal, Bytes{});
      }
      testing::DirectorySnapshot before = board.snapshot();
      const std::vector<std::vector<std::string>> commandLines = {
          {"?"}, {"U"}, {"M"}, {"F"}, {"K"}, {"H"}, {"A"}, {"X", "B:1", "D:5"}, {}};
      for (const std::vector<std::string>& arguments : commandLines) {
        const std::string what = arguments.empty() ? "the menu" : arguments.front();
        RunResult run = board.run(arguments);
        EXPECT_EQ(run.exitCode, 1) << what;
        EXPECT_EQ(run.output, kRefusal) << what;
        EXPECT_EQ(run.diagnostics, "") << what;
        EXPECT_EQ(run.screen.cell(1, 1).character, ' ') << what << ": the main screen was drawn";
      }
      EXPECT_EQ(board.snapshot(), before);
    }
  }
}

TEST(MainSequenceTest, AFatalErrorReportsItsNumberAndBecomesTheExitCode) {
  TestBoard board;
  board.writeMinimalBoard();
  board.writeData("ZPFILES.1", Bytes{1});
  board.keyboard().push('x');
  RunResult run = board.run({"F"});
  EXPECT_EQ(run.exitCode, 100);
  // During start-up the run is not yet a batch run: the report waits for a key.
  EXPECT_EQ(run.output,
            "\nRuntime error 100 at address 0000:0000\n\nPress any key to continue...\n");
  EXPECT_EQ(board.keyboard().keysLeft(), 0u);
  EXPECT_NE(run.diagnostics.find("ZPFILES.1"), std::string::npos);
}

TEST(MainSequenceTest, NoKeyWaitWhenNoKeyboardCanAnswer) {
  TestBoard board;
  board.writeMinimalBoard();
  board.writeData("ZPFILES.1", Bytes{1});
  board.keyboard().setCanAnswer(false);
  RunResult run = board.run({"U"});
  EXPECT_EQ(run.exitCode, 100);
}

// F and M draw the main screen before the pack begins, its totals on the
// base the command line chose (0 for all).
TEST(MainSequenceTest, TheTotalsShowTheBaseTheCommandLineChoseBeforeThePackBegins) {
  const struct {
    std::vector<std::string> arguments;
    int row;
    std::string cells;  // from column 45
  } cases[] = {
      {{"F", "B:2"}, 8, "Current File Base: 2  "},
      {{"F"}, 8, "Current File Base: 0  "},
      {{"M", "B:2"}, 12, "Current Message Base: 2  "},
      {{"M", "K"}, 12, "Current Message Base: 0  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0] + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
    TestBoard board;
    board.writeMinimalBoard();
    // The pack's first operation follows the last look for a journal or a
    // work file of unfinished work.
    int packBegins = 0;
    {
      auto files = board.makeFileSystem();
      testing::FaultFileSystem watched(*files);
      watched.onOperation([&](int number, const std::string& what) {
        if (what.find("MAILUNDO.DAT") != std::string::npos ||
            what.find("PACKUNDO.DAT") != std::string::npos)
          packBegins = number + 1;
      });
      board.run(c.arguments, watched);
    }
    auto files = board.makeFileSystem();
    testing::FaultFileSystem stopped(*files);
    stopped.stopAt(packBegins);
    RunResult run = board.run(c.arguments, stopped);
    ASSERT_TRUE(run.stopped);
    EXPECT_EQ(run.screen.rowText(c.row, 45, 44 + static_cast<int>(c.cells.size())), c.cells);
  }
}

// Without a terminal nobody sees the screen: a pack draws no panel on it,
// and leaves the same bytes, lines and exit code as on a screen that is
// seen.
TEST(MainSequenceTest, APackNobodySeesLeavesTheSameFilesAndDrawsNoPanel) {
  const std::vector<std::vector<std::string>> commandLines = {{"U"}, {"M"}, {"F"}, {"F", "K"}};
  for (const std::vector<std::string>& arguments : commandLines) {
    SCOPED_TRACE(arguments.size() == 1 ? arguments[0] : arguments[0] + " " + arguments[1]);
    auto runOn = [&](bool shown, int stopAt, TestBoard& board) {
      board::writeSampleBoard(board.root(), board::SampleOptions{});
      board.setScreenShown(shown);
      std::unique_ptr<PosixFileSystem> real = board.makeFileSystem();
      testing::FaultFileSystem files(*real);
      if (stopAt != 0) files.stopAt(stopAt);
      RunResult run = board.run(arguments, files);
      return std::pair{run, files.operations()};
    };
    TestBoard seen;
    TestBoard unseen;
    auto [shown, operations] = runOn(true, 0, seen);
    auto [hidden, hiddenOperations] = runOn(false, 0, unseen);
    EXPECT_EQ(hidden.exitCode, 0) << hidden.output << hidden.diagnostics;
    EXPECT_EQ(hidden.exitCode, shown.exitCode);
    EXPECT_EQ(hidden.output, shown.output);
    EXPECT_EQ(hidden.diagnostics, shown.diagnostics);
    EXPECT_EQ(hiddenOperations, operations);
    EXPECT_EQ(unseen.snapshot(), seen.snapshot());

    // Near the end (a stop at the last operation but one) the screen that
    // is seen shows the pack's panels; the other one is as it was midway.
    TestBoard seenLate;
    TestBoard unseenLate;
    TestBoard unseenMidway;
    const Screen shownLate = runOn(true, operations - 1, seenLate).first.screen;
    const Screen hiddenLate = runOn(false, operations - 1, unseenLate).first.screen;
    const Screen hiddenMidway = runOn(false, operations / 2, unseenMidway).first.screen;
    int rowsDiffering = 0;
    for (int row = 1; row <= Screen::kRows; ++row) {
      if (shownLate.rowText(row) != hiddenLate.rowText(row)) ++rowsDiffering;
      EXPECT_EQ(hiddenLate.rowText(row), hiddenMidway.rowText(row)) << "row " << row;
    }
    EXPECT_GT(rowsDiffering, 0) << "no panel on the screen that is seen";
  }
}

}  // namespace
}  // namespace voziza
