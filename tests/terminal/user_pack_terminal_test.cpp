// voziza U on a real terminal: what a sysop sees while the user base is
// packed. The main screen is there only while the pack runs (the run ends by
// clearing it and leaving the full screen), so the board is large enough for
// the pack to last a good while on any machine, and the screen is read over
// and over until everything has been seen.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "board/sample_board.h"
#include "test_board.h"
#include "tmux_session.h"

namespace voziza {
namespace {

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += text;
  return out;
}

struct Sight {
  std::string what;
  std::regex pattern;
  bool seen = false;
};

TEST(UserPackTerminalTest, TheMainScreenAndItsTotalsShowWhileTheUserBaseIsPacked) {
  if (!testing::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  testing::TestBoard board;
  board::SampleOptions options;
  options.users = 32767;
  options.messageBases = 100;
  options.messages = 1;
  options.fileBases = 1;
  options.entries = 1;
  board::writeSampleBoard(board.root(), options);

  testing::TmuxSession session("'" + testing::builtProgram("src/voziza") + "' U",
                               {{"VOZIZA_DRIVE_C", board.root()},
                                {"QUARN", "C:\\QUARN"},
                                {"VOZIZA_TODAY", "07-14-93"},
                                {"LANG", "C.UTF-8"},
                                {"TERM", "xterm-256color"}});

  const std::string line = "═";
  std::vector<Sight> sights = {
      {"title row",
       std::regex("╒" + repeated(line, 18) + "╡    Zephrane ver 1\\.0 File Compressor    ╞" +
                  repeated(line, 18) + "╕")},
      {"divider row", std::regex("╞" + repeated(line, 39) + "╧" + repeated(line, 38) + "╡")},
      {"F1", std::regex("│   F1     Pack the User Base +│")},
      {"F2", std::regex("│   F2     Pack a Single File Base +│")},
      {"F3", std::regex("│   F3     Pack all File Bases +│")},
      {"F4", std::regex("│   F4     Pack a Single Message Base +│")},
      {"F5", std::regex("│   F5     Pack all Message Bases +│")},
      {"F6", std::regex("│   F6     Pack all Bases +│")},
      {"F10", std::regex("│   F10    Exit Program +│")},
      {"prompt", std::regex("│   Enter Choice: ")},
      {"users", std::regex("│   Total Users: [0-9]+ ")},
      {"file bases", std::regex("│   Total File Bases: 1 ")},
      {"file base", std::regex("│   Current File Base: 1 ")},
      {"file total", std::regex("│   Current File Total: 1 ")},
      {"message bases", std::regex("│   Total Message Bases: 100 ")},
      {"message base", std::regex("│   Current Message Base: [0-9]+ ")},
      {"message total", std::regex("│   Current Message Total: 1 ")},
      {"progress", std::regex("Current Operation: [A-Z][a-z]+ ")},
  };

  // Read the screen until all was seen or the program has left the full
  // screen again (the title was there and has gone).
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool titleShown = false;
  std::string lastWithTitle;
  while (std::chrono::steady_clock::now() < deadline) {
    std::string screen = session.capture();
    bool title = screen.find("Zephrane ver 1.0 File Compressor") != std::string::npos;
    if (titleShown && !title) break;
    if (!title) continue;
    titleShown = true;
    lastWithTitle = screen;
    bool all = true;
    for (Sight& sight : sights) {
      if (!sight.seen) sight.seen = std::regex_search(screen, sight.pattern);
      all = all && sight.seen;
    }
    if (all) break;
  }
  for (const Sight& sight : sights)
    EXPECT_TRUE(sight.seen) << sight.what << " never seen; last main screen:\n" << lastWithTitle;

  EXPECT_EQ(session.waitForExit(std::chrono::seconds(60)), 0);
  // Afterwards the terminal is the sysop's again, and the pack is complete.
  EXPECT_EQ(session.capture().find("Zephrane"), std::string::npos) << session.capture();
  EXPECT_FALSE(board.dataExists("VUROZURI.DAT"));
  EXPECT_FALSE(board.dataExists("USER.REP"));
  board::Bytes users = board.readData("ZPUSER.DAT");
  ASSERT_GE(users.size(), 2u);
  const unsigned kept = static_cast<unsigned>(users[0] | users[1] << 8);
  EXPECT_LT(kept, 32767u);
  EXPECT_EQ(users.size(), (kept + 1) * 255u);
}

}  // namespace
}  // namespace voziza
