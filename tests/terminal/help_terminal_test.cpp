// voziza on a real terminal: console lines stay readable after the program ends.
#include <gtest/gtest.h>

#include "test_board.h"
#include "tmux_session.h"

namespace voziza {
namespace {

TEST(HelpTerminalTest, TheHelpLinesStayOnTheTerminal) {
  if (!testing::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  testing::TestBoard board;
  board.writeMinimalBoard();
  testing::TmuxSession session(
      "'" + testing::builtProgram("src/voziza") + "' '?'",
      {{"VOZIZA_DRIVE_C", board.root()}, {"QUARN", "C:\\QUARN"}, {"TERM", "xterm-256color"}});
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_TRUE(session.waitFor("Example: VOZIZA M K D:30")) << session.capture();
}

}  // namespace
}  // namespace voziza
