// The menu on a real terminal (tmux) that cannot show it: one smaller than
// the screen's 80 x 25, and one whose TERM names no description to draw
// with. Either says so in a line; nothing on disk changes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/sample_board.h"
#include "test_board.h"
#include "tmux_session.h"

namespace voziza {
namespace {

using testing::TestBoard;
using testing::TmuxSession;

std::map<std::string, std::string> boardEnvironment(const TestBoard& board) {
  return {{"VOZIZA_DRIVE_C", board.root()},
          {"QUARN", "C:\\QUARN"},
          {"VOZIZA_TODAY", "07-14-93"},
          {"LANG", "C.UTF-8"},
          {"TERM", "xterm-256color"}};
}

std::vector<std::string> rowsOf(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string row; std::getline(in, row);)
    rows.push_back(row);
  return rows;
}

// The line's row and its first column, both 0-based; -1 when not shown.
std::pair<int, int> placeOf(const std::string& screen, const std::string& line) {
  const std::vector<std::string> rows = rowsOf(screen);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const std::size_t column = rows[row].find(line);
    if (column != std::string::npos) return {static_cast<int>(row), static_cast<int>(column)};
  }
  return {-1, -1};
}

void pause() {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

TEST(SmallTerminalTest, TheSizeLineShowsUntilTheTerminalHoldsTheMenu) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TestBoard board;
  board::writeSampleBoard(board.root(), board::SampleOptions{});
  const testing::DirectorySnapshot before = board.snapshot();
  TmuxSession session("'" + testing::builtProgram("src/voziza") + "'", boardEnvironment(board), 80,
                      24);
  const std::string line =
      "voziza needs a terminal of at least 80 x 25 characters; this one has 80 x 24.";
  ASSERT_TRUE(session.waitFor(line)) << session.capture();
  // Centred: (24 - 1) div 2 and (80 - 78) div 2, 0-based.
  EXPECT_EQ(placeOf(session.capture(), line), std::make_pair(11, 1)) << session.capture();
  EXPECT_EQ(session.capture().find("Enter Choice:"), std::string::npos);

  // Keys do nothing meanwhile: F1 opens no dialog, Enter answers none.
  session.sendKeys("F1");
  session.sendKeys("Enter");
  pause();

  // Redrawn on every resize, broken into lines where it is too wide.
  session.resize(60, 20);
  ASSERT_TRUE(session.waitFor("one has 60 x 20.")) << session.capture();
  EXPECT_EQ(
      placeOf(session.capture(), "voziza needs a terminal of at least 80 x 25 characters; this"),
      std::make_pair(9, 0))
      << session.capture();
  EXPECT_EQ(placeOf(session.capture(), "one has 60 x 20."), std::make_pair(10, 22));
  session.sendKeys("F3");
  pause();

  session.resize(80, 25);
  ASSERT_TRUE(session.waitFor("Enter Choice:")) << session.capture();
  const std::vector<std::string> rows = rowsOf(session.capture());
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[24].rfind("╘", 0), 0u) << session.capture();  // the last row is there
  EXPECT_EQ(session.capture().find("Options"), std::string::npos) << session.capture();
  EXPECT_EQ(session.capture().find("needs a terminal"), std::string::npos);

  // Smaller again, then larger than the screen: the size line, then the
  // menu with nothing of the line left beside it (the line reached past
  // column 80).
  session.resize(100, 20);
  ASSERT_TRUE(session.waitFor("this one has 100 x 20.")) << session.capture();
  session.resize(100, 30);
  ASSERT_TRUE(session.waitFor("Enter Choice:")) << session.capture();
  EXPECT_EQ(session.capture().find("x 20."), std::string::npos) << session.capture();

  session.sendKeys("F10");
  EXPECT_EQ(session.waitForExit(), 0) << session.capture();
  EXPECT_EQ(board.snapshot(), before);
}

TEST(SmallTerminalTest, F10EndsTheMenuOnATerminalTooSmallForIt) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TestBoard board;
  board.writeMinimalBoard();
  TmuxSession session("'" + testing::builtProgram("src/voziza") + "'", boardEnvironment(board), 80,
                      24);
  ASSERT_TRUE(session.waitFor("this one has 80 x 24.")) << session.capture();
  session.sendKeys("F10");
  EXPECT_EQ(session.waitForExit(), 0) << session.capture();
}

TEST(SmallTerminalTest, APackFromTheCommandLineRunsToItsEndOnATerminalTooSmall) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TestBoard board;
  board::writeSampleBoard(board.root(), board::SampleOptions{});
  const board::Bytes users = board.readData("ZPUSER.DAT");
  TmuxSession session("'" + testing::builtProgram("src/voziza") + "' U D:60",
                      boardEnvironment(board), 60, 20);
  EXPECT_EQ(session.waitForExit(), 0) << session.capture();
  EXPECT_NE(board.readData("ZPUSER.DAT"), users);
  EXPECT_FALSE(board.dataExists("VUROZURI.DAT"));
}

TEST(SmallTerminalTest, ATermWithoutAUsableDescriptionIsNamed) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    std::string environment;  // for env(1), before voziza
    std::string problem;
  };
  const Case cases[] = {
      {"TERM=dumb", "the description of TERM=dumb cannot place the cursor"},
      {"TERM=no-such-terminal",
       "TERM=no-such-terminal names no terminal description on this system"},
      {"-u TERM", "TERM is not set, so the kind of terminal is unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    TestBoard board;
    board.writeMinimalBoard();
    const testing::DirectorySnapshot before = board.snapshot();
    // A wide terminal, so that the line is on one row.
    TmuxSession session("env " + c.environment + " '" + testing::builtProgram("src/voziza") + "'",
                        boardEnvironment(board), 250, 25);
    EXPECT_EQ(session.waitForExit(), 1) << session.capture();
    const std::string line = "voziza: the menu cannot be drawn on this terminal: " + c.problem +
                             "; set TERM to the kind of terminal this is (for example "
                             "xterm-256color, screen or linux) and start voziza again";
    EXPECT_NE(session.capture().find(line), std::string::npos) << session.capture();
    EXPECT_EQ(session.capture().find("needs a terminal on standard input"), std::string::npos);
    EXPECT_EQ(board.snapshot(), before);
  }
}

}  // namespace
}  // namespace voziza
