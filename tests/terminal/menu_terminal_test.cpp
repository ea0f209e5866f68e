// The menu on a real terminal (tmux): keys decoded as the terminal sends
// them, a pack from the menu, and the terminal given back at the end, also
// when a signal ends the program.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "board/board_records.h"
#include "board/sample_board.h"
#include "test_board.h"
#include "tmux_session.h"

namespace voziza {
namespace {

using testing::TestBoard;
using testing::TmuxSession;

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool eventually(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// A data file while a pack may be renaming it: empty while it is away.
board::Bytes readWhilePacking(const TestBoard& board, const std::string& name) {
  try {
    return board.readData(name);
  } catch (const std::exception&) {
    return {};
  }
}

// Back at the menu: no dialog and no progress panel in the progress area.
bool backAtTheMenu(const TmuxSession& session) {
  return eventually([&] {
    std::string screen = session.capture();
    return screen.find("Enter Choice:") != std::string::npos &&
           screen.find("Options") == std::string::npos &&
           screen.find("Current Operation") == std::string::npos;
  });
}

// voziza without arguments in a tmux session, inside a shell that notes the
// terminal's modes before and after it and voziza's process id.
class MenuOnTerminal {
 public:
  MenuOnTerminal(TestBoard& board, const std::string& term) : board_(board) {
    std::ofstream(board.root() + "/run.sh") << "stty -g > \"$RUN/before\"\n"
                                               "sh -c 'echo $$ > \"$RUN/pid\"; exec \"$VOZIZA\"'\n"
                                               "code=$?\n"
                                               "stty -g > \"$RUN/after\"\n"
                                               "exit $code\n";
    session_ = std::make_unique<TmuxSession>(
        "sh '" + board.root() + "/run.sh'",
        std::map<std::string, std::string>{{"VOZIZA_DRIVE_C", board.root()},
                                           {"QUARN", "C:\\QUARN"},
                                           {"VOZIZA_TODAY", "07-14-93"},
                                           {"TERM", term},
                                           {"RUN", board.root()},
                                           {"VOZIZA", testing::builtProgram("src/voziza")}});
  }

  TmuxSession& session() { return *session_; }
  bool modesRestored() const {
    std::string before = readFile(board_.root() + "/before");
    return !before.empty() && before == readFile(board_.root() + "/after");
  }
  pid_t pid() const { return static_cast<pid_t>(std::stol(readFile(board_.root() + "/pid"))); }

 private:
  TestBoard& board_;
  std::unique_ptr<TmuxSession> session_;
};

TEST(MenuTerminalTest, PacksFromTheMenuThenF10RestoresTheTerminal) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TestBoard board;
  board::writeSampleBoard(board.root(), board::SampleOptions{});
  const board::Bytes users = board.readData("ZPUSER.DAT");
  const board::Bytes entries[] = {board.readData("ZPFILES.1"), board.readData("ZPFILES.2"),
                                  board.readData("ZPFILES.3")};
  MenuOnTerminal menu(board, "xterm-256color");
  TmuxSession& session = menu.session();
  ASSERT_TRUE(session.waitFor("Enter Choice:")) << session.capture();
  EXPECT_TRUE(session.waitFor("Total Users: 60")) << session.capture();

  session.sendKeys("F1");
  ASSERT_TRUE(session.waitFor("User Compressor Options")) << session.capture();
  session.sendText("60");
  ASSERT_TRUE(session.waitFor("Last Call: 60")) << session.capture();
  session.sendKeys("Enter");
  // The user pack is done: the user file is rewritten, no backup and no
  // journal stay.
  EXPECT_TRUE(eventually([&] {
    board::Bytes packed = readWhilePacking(board, "ZPUSER.DAT");
    return !packed.empty() && packed != users && !board.dataExists("VUROZURI.DAT");
  }));
  EXPECT_FALSE(board.dataExists("USER.REP"));
  ASSERT_TRUE(backAtTheMenu(session)) << session.capture();

  session.sendKeys("F3");
  ASSERT_TRUE(session.waitFor("File Compressor Options")) << session.capture();
  session.sendKeys("Enter");
  session.sendKeys("Enter");
  session.sendKeys("y");
  // The pack is done: every base is rewritten, no backup and no journal stay.
  EXPECT_TRUE(eventually([&] {
    board::Bytes packed = readWhilePacking(board, "ZPFILES.3");
    return !packed.empty() && packed != entries[2] && !board.dataExists("VUROZURI.DAT");
  }));
  EXPECT_NE(board.readData("ZPFILES.1"), entries[0]);
  EXPECT_NE(board.readData("ZPFILES.2"), entries[1]);
  EXPECT_FALSE(board.dataExists("FILES.REP"));
  ASSERT_TRUE(backAtTheMenu(session)) << session.capture();

  session.sendKeys("F10");
  EXPECT_EQ(session.waitForExit(), 0) << session.capture();
  EXPECT_TRUE(menu.modesRestored());
  // The alternate screen is left: what the shell showed before is back.
  EXPECT_EQ(session.capture().find("Enter Choice:"), std::string::npos) << session.capture();
}

board::FileEntry fileEntry(const char* path, const char* date) {
  board::FileEntry entry;
  entry.filePath = path;
  entry.fileDate = date;
  return entry;
}

// Name order differs from date order, so that the file pack shows which
// word the sort field chose.
const board::Bytes kUnsorted =
    board::fileEntries({fileEntry("C:\\C.ZIP", "01-01-93"), fileEntry("C:\\A.ZIP", "02-01-93")});
const board::Bytes kByName =
    board::fileEntries({fileEntry("C:\\A.ZIP", "02-01-93"), fileEntry("C:\\C.ZIP", "01-01-93")});

TEST(MenuTerminalTest, KeysAreDecodedAsEachKindOfTerminalSendsThem) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  struct Keys {
    const char* term;
    bool raw;  // the sequences as that terminal sends them, else tmux's own keys
    const char *f1, *f2, *left, *right, *backspace, *f10;
  };
  const Keys terminals[] = {
      {"xterm-256color", false, "F1", "F2", "Left", "Right", "BSpace", "F10"},
      {"tmux-256color", false, "F1", "F2", "Left", "Right", "BSpace", "F10"},
      {"linux", true, "\x1b[[A", "\x1b[[B", "\x1b[D", "\x1b[C", "\x7f", "\x1b[21~"},
      {"xterm-256color", true, "\x1bOP", "\x1bOQ", "\x1b[D", "\x1b[C", "\x08", "\x1b[21~"},
      // What another kind of terminal sends than the one TERM names: tmux or
      // xterm under TERM=linux, a vt220-like terminal under TERM=xterm.
      {"linux", false, "F1", "F2", "Left", "Right", "BSpace", "F10"},
      {"linux", true, "\x1bOP", "\x1bOQ", "\x1bOD", "\x1bOC", "\x7f", "\x1b[21~"},
      {"xterm-256color", true, "\x1b[11~", "\x1b[12~", "\x1b[D", "\x1b[C", "\x7f", "\x1b[21~"},
  };
  for (const Keys& keys : terminals) {
    SCOPED_TRACE(std::string(keys.term) + (keys.raw ? " (sequences)" : " (tmux keys)"));
    TestBoard board;
    board.writeMinimalBoard();
    board.writeData("ZPFILES.1", kUnsorted);
    MenuOnTerminal menu(board, keys.term);
    TmuxSession& session = menu.session();
    auto press = [&](const char* key) {
      keys.raw ? session.sendText(key) : session.sendKeys(key);
      // A lone Esc and the start of a sequence must not run together.
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
    };
    ASSERT_TRUE(session.waitFor("Enter Choice:")) << session.capture();
    press(keys.f1);
    ASSERT_TRUE(session.waitFor("User Compressor Options")) << session.capture();
    session.sendText("123");
    ASSERT_TRUE(session.waitFor("Last Call: 123")) << session.capture();
    press(keys.left);
    press(keys.left);
    press(keys.backspace);
    ASSERT_TRUE(session.waitFor("Last Call: 23 ")) << session.capture();
    press(keys.right);
    session.sendText("9");
    ASSERT_TRUE(session.waitFor("Last Call: 29 ")) << session.capture();
    session.sendKeys("Enter");
    ASSERT_TRUE(backAtTheMenu(session)) << session.capture();
    press(keys.f2);
    ASSERT_TRUE(session.waitFor("Pack File Base Number:")) << session.capture();
    session.sendKeys("Escape");
    ASSERT_TRUE(session.waitFor("File Compressor Options")) << session.capture();
    session.sendKeys("Tab");  // Sort By: Name
    session.sendKeys("Enter");
    session.sendKeys("Enter");
    session.sendKeys("Enter");
    EXPECT_TRUE(eventually([&] { return readWhilePacking(board, "ZPFILES.1") == kByName; }));
    ASSERT_TRUE(backAtTheMenu(session)) << session.capture();
    press(keys.f10);
    EXPECT_EQ(session.waitForExit(), 0) << session.capture();
    EXPECT_TRUE(menu.modesRestored());
  }
}

TEST(MenuTerminalTest, ASignalGivesTheTerminalBackAndEndsTheProgram) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    TestBoard board;
    board.writeMinimalBoard();
    MenuOnTerminal menu(board, "xterm-256color");
    TmuxSession& session = menu.session();
    ASSERT_TRUE(session.waitFor("Enter Choice:")) << session.capture();
    session.sendKeys("F1");  // in a dialog, with the cursor in a field
    ASSERT_TRUE(session.waitFor("User Compressor Options")) << session.capture();
    ASSERT_EQ(::kill(menu.pid(), signal), 0);
    EXPECT_EQ(session.waitForExit(), 128 + signal) << session.capture();
    EXPECT_TRUE(menu.modesRestored());
    EXPECT_EQ(session.capture().find("Enter Choice:"), std::string::npos) << session.capture();
  }
}

}  // namespace
}  // namespace voziza
