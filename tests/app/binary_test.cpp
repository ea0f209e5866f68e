// The real program, started as a sysop's script starts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

}  // namespace
}  // namespace voziza
