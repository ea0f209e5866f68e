/*
 * Checks how start-up finds its directories and fills the Settings, and how it ends when a link is
 * missing. The search is a chain: the QUARN variable, the current directory or PATH gives the
 * terminal directory, QUARN.CNF there gives the script directory, and the compiled script there
 * gives the data directory, whose files supply the counts and colours. Each step needs the result
 * of the one before, so a test breaks one link and expects the exit code of that place. Some tests
 * call startUp alone to look at the Settings; others run the whole program to see its messages and
 * exit codes.
 */
#include "frame/startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pack/settings.h"
#include "platform/clock.h"
#include "platform/termination.h"
#include "test_board.h"
#include "testing/capturing_console.h"
#include "testing/fixed_clock.h"

namespace voziza {
namespace {

using board::Bytes;
using testing::RunResult;
using testing::TestBoard;

const char kQuarnMissing[] =
    "I'm sorry, but I can't find the QUARN.CNF file anywhere! Please make sure\n"
    "your Quarn directory is in your path or you have the Quarn environment\n"
    "variable set.\n";
// Two spaces follow "anywhere!" here but one in the text above. The tests compare the complete
// output, so the spacing and line breaks count.
const char kScriptMissing[] =
    "I'm sorry, but I can't find the ZEPHRANE.CFG file anywhere!  Please make sure\n"
    "you have installed Zephrane correctly and have already configured it.\n";

// Runs start-up alone and returns the settings it filled.
struct StartUpResult {
  // Stays 0 when startUp returns normally, because only a caught ExitProgram changes it.
  int exitCode = 0;
  Settings settings;
  std::string output;
};

// Settings filled before an early exit are kept, since startUp writes straight into the result.
// Only ExitProgram is caught; any other exception would leave this helper and fail the test.
StartUpResult startUpOn(TestBoard& board, bool monochrome = false) {
  StartUpResult result;
  auto files = board.makeFileSystem();
  Screen screen;
  screen.setMonochrome(monochrome);
  CapturingConsole console;
  FixedClock clock(CalendarDate{1993, 7, 14});
  Platform platform{*files, screen, board.keyboard(), console, clock, board.environment()};
  try {
    startUp(platform, result.settings);
  } catch (const ExitProgram& exit) {
    result.exitCode = exit.exitCode;
  }
  result.output = console.output();
  return result;
}

TEST(StartUpTest, FollowsTheChainFromQuarnToTheDataDirectory) {
  TestBoard board;
  board.writeMinimalBoard();
  board.writeData("ZPUSER.DAT", board::recordFile(255, 65535, {}));
  StartUpResult result = startUpOn(board);
  ASSERT_EQ(result.exitCode, 0);
  const Settings& s = result.settings;
  EXPECT_EQ(s.terminalDirectory, "C:\\QUARN\\");
  EXPECT_EQ(s.scriptDirectory, "C:\\QUARN\\SCRIPTS\\");
  EXPECT_EQ(s.dataDirectory, "C:\\ZEPH\\DATA\\");
  // 65535 is the largest unsigned 16-bit count. Held in a signed 16-bit field it would turn into
  // -1.
  EXPECT_EQ(s.userCount, 65535);
  EXPECT_EQ(s.fileBaseCount, 1);
  EXPECT_EQ(s.messageBaseCount, 1);
  EXPECT_EQ(s.selectedFileBase, 1);
  EXPECT_EQ(s.selectedMessageBase, 1);
  EXPECT_EQ(s.dayLimit, 30);
  EXPECT_EQ(s.sortDirection, SortDirection::kNormal);
  EXPECT_EQ(s.sortKey, std::nullopt);
  EXPECT_FALSE(s.killPrivateRead);
  EXPECT_FALSE(s.killMissingFiles);
  EXPECT_EQ(s.colours, (ColourSet{9, 14, 11, 15, 15, 0}));
}

TEST(StartUpTest, AMonochromeDisplayTakesTheDefaultColours) {
  TestBoard board;
  board.writeMinimalBoard();
  // The same board gives other colours in the test above, so the ones in its configuration are not
  // used here.
  EXPECT_EQ(startUpOn(board, true).settings.colours, (ColourSet{7, 7, 7, 15, 7, 0}));
  // The file must still be there and long enough.
  board.writeData("ZEPHRANE.CFG", Bytes(206, 0));
  // startUpOn takes its display kind as a parameter, whereas board.run takes it from the board, so
  // it is set there for this run. The key is for the wait that follows a fatal error.
  board.setMonochrome(true);
  board.keyboard().push('x');
  EXPECT_EQ(board.run({"?"}).exitCode, 100);
}

TEST(StartUpTest, OnlyTheLowFourBitsOfAColourByteCount) {
  TestBoard board;
  board.writeMinimalBoard();
  // The high four bits are dropped: 0x1E gives 14, 0x4F gives 15 and 0x70 gives 0. Five bytes are
  // written, and the sixth colour is 0 in the other colour tests too.
  board.writer().writeConfiguration({0x1E, 0x4F, 0x03, 0xFF, 0x70});
  EXPECT_EQ(startUpOn(board).settings.colours, (ColourSet{14, 15, 3, 15, 0, 0}));
}

TEST(StartUpTest, QuarnSetButWithoutQuarnCnfEndsWithExitCode2) {
  TestBoard board;
  board.writeMinimalBoard();
  board.environment().set("QUARN", "C:\\ELSEWHERE");
  // QUARN.EXE on PATH is not looked for when QUARN is set.
  board.environment().set("PATH", board.root() + "/QUARN");
  RunResult run = board.run({"U"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, kQuarnMissing);
  // The variable has no trailing backslash, so the path in the diagnostics shows that one is added
  // before the file name.
  EXPECT_NE(run.diagnostics.find("C:\\ELSEWHERE\\QUARN.CNF"), std::string::npos);
}

TEST(StartUpTest, WithoutQuarnItFindsQuarnExeOnPath) {
  TestBoard board;
  board.writeMinimalBoard();
  board.environment().unset("QUARN");
  // The current directory is searched before PATH, so the run needs one that exists but has no
  // QUARN.EXE.
  std::filesystem::create_directories(board.root() + "/work");
  board.setWorkingDirectory(board.root() + "/work");
  // The directory that matches comes last, so the search has to pass over the two entries before
  // it without failing.
  board.environment().set(
      "PATH", "/nonexistent-voziza:" + board.root() + "/quarn-not-here:" + board.root() + "/QUARN");
  StartUpResult result = startUpOn(board);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // A PATH entry is a host directory, used as it stands.
  EXPECT_EQ(result.settings.terminalDirectory, board.root() + "/QUARN\\");
  EXPECT_EQ(result.settings.dataDirectory, "C:\\ZEPH\\DATA\\");
}

TEST(StartUpTest, WithoutQuarnItTriesTheCurrentDirectoryFirstAndLast) {
  TestBoard board;
  board.writeMinimalBoard();
  board.environment().unset("QUARN");
  // With PATH gone too, the current directory is the only place left to search.
  board.environment().unset("PATH");
  // QUARN.EXE in the current directory C:\QUARN gives C:\QUARN\.
  board.setWorkingDirectory(board.root() + "/QUARN");
  StartUpResult inQuarn = startUpOn(board);
  EXPECT_EQ(inQuarn.exitCode, 0);
  EXPECT_EQ(inQuarn.settings.terminalDirectory, "C:\\QUARN\\");

  // Found nowhere: the current directory all the same, where QUARN.CNF is missing.
  std::filesystem::create_directories(board.root() + "/work/sub");
  board.setWorkingDirectory(board.root() + "/work/sub");
  RunResult run = board.run({"U"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, kQuarnMissing);
  // The host's working directory is turned back into its name on drive C: before it is used and
  // reported.
  EXPECT_NE(run.diagnostics.find("C:\\work\\sub\\QUARN.CNF"), std::string::npos) << run.diagnostics;
  EXPECT_NE(run.diagnostics.find("VOZIZA_DRIVE_C"), std::string::npos);

  // At the root of drive C: the terminal directory is C:\, which has no QUARN.CNF.
  board.setWorkingDirectory(board.root());
  EXPECT_EQ(startUpOn(board).exitCode, 2);
}

TEST(StartUpTest, AMissingCompiledScriptEndsWithExitCode3) {
  TestBoard board;
  board.writeMinimalBoard();
  // Even the help screen requested with ? depends on start-up, so a missing script ends that run
  // as well.
  std::filesystem::remove(board.writer().hostPath("C:\\QUARN\\SCRIPTS\\ZEPHRANE.KRC"));
  RunResult run = board.run({"?"});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.output, kScriptMissing);
}

TEST(StartUpTest, ConfigurationLinesEndAtLfOrCrLfAndCtrlZEndsTheFile) {
  // A CR is removed only in front of an LF, so the one between c and d stays in its line. Empty
  // lines are kept, and a last line without an LF still counts.
  EXPECT_EQ(configurationLines("a\r\nb\nc\rd\n\ne"),
            (std::vector<std::string>{"a", "b", "c\rd", "", "e"}));
  // The literal is split because a c directly behind \x1a would be read as one more hexadecimal
  // digit.
  EXPECT_EQ(configurationLines("a\nb\x1a"
                               "c\n"),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(configurationLines(""), std::vector<std::string>{});
  // A line is cut to 120 characters.
  EXPECT_EQ(configurationLines(std::string(130, 'x')).front().size(), 120u);
}

TEST(StartUpTest, TheScriptDirectoryIsBetweenTheFirstTwoQuotes) {
  struct Case {
    std::vector<std::string> lines;
    const char* directory;
  };
  // The word is looked for in lower case, anywhere in a line, even in a comment. If no line has
  // it, as with SCRIPTDIR in capitals, the last line is used. Without two quotes, or with nothing
  // between them, the terminal directory is the answer. A closing backslash is added only where
  // none is present.
  const Case cases[] = {
      {{"baud 9600", "scriptdir \"C:\\QUARN\\SCRIPTS\"", "x \"D:\\OTHER\""},
       "C:\\QUARN\\SCRIPTS\\"},
      {{"scriptdir C:\\QUARN\\SCRIPTS"}, "C:\\TERM\\"},
      {{"scriptdir \"\""}, "C:\\TERM\\"},
      {{"scriptdir \"C:\\HALF"}, "C:\\TERM\\"},
      {{"; the scriptdir is \"D:\\IN\\COMMENT\""}, "D:\\IN\\COMMENT\\"},
      {{"SCRIPTDIR \"D:\\UPPER\"", "last \"E:\\LAST\\\""}, "E:\\LAST\\"},
      {{}, "C:\\TERM\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scriptDirectoryFrom(c.lines, "C:\\TERM\\"), c.directory) << c.directory;
  }
}

TEST(StartUpTest, TheDataDirectoryKeepsOnlyPrintableBytes) {
  auto scan = [](std::string bytes) {
    // The scanner gets a fixed block of 70 bytes, so short samples are padded with zeros, which it
    // drops like other unprintable bytes.
    bytes.resize(70, '\0');
    return dataDirectoryFrom(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  };
  EXPECT_EQ(scan("C:\\ZEPH\\DATA"), "C:\\ZEPH\\DATA\\");
  // The blank is dropped as well, so MY DATA becomes MYDATA.
  EXPECT_EQ(scan("C:\\MY DATA\\"), "C:\\MYDATA\\");
  EXPECT_EQ(scan(std::string("C:\\A") + '\0' + "B"), "C:\\AB\\");
  EXPECT_EQ(scan(std::string(65, '\x01')), "\\");
  // The kept range runs from 0x21 to 0x7F: 0xFF and 0x80 go, while 0x7F and the exclamation mark
  // stay.
  EXPECT_EQ(scan(std::string("\xff\x80\x7f\x21")), "\x7f!\\");
  // Bytes 80 to 84 are read but never part of the directory.
  EXPECT_EQ(scan(std::string(65, '\0') + "XYZ"), "\\");
}

TEST(StartUpTest, ACompiledScriptShorterThan85BytesIsError100) {
  TestBoard board;
  board.writeMinimalBoard();
  // One byte short: the last position read is 84, counted from 0, so 85 bytes are needed.
  board.writer().writeFile("C:\\QUARN\\SCRIPTS\\ZEPHRANE.KRC", Bytes(84, 'A'));
  board.keyboard().push('x');
  RunResult run = board.run({"U"});
  EXPECT_EQ(run.exitCode, 100);
  // Start-up waits for the key even on a command line: batchMode is still 0.
  EXPECT_NE(run.output.find("Press any key to continue..."), std::string::npos);
  EXPECT_EQ(board.keyboard().keysLeft(), 0u);
}

TEST(StartUpTest, MissingStartUpFilesAreFatalErrors) {
  // Each name gets its own board, so exactly one file is missing at a time.
  for (const char* name :
       {"ZEPHRANE.CFG", "ZPUSER.DAT", "ZPFBASE.DAT", "ZPMBASE.DAT", "ZPFILES.1", "ZPHEADER.1"}) {
    TestBoard board;
    board.writeMinimalBoard();
    board.removeData(name);
    board.keyboard().push('x');
    EXPECT_EQ(board.run({"U"}).exitCode, 2) << name;
  }
  TestBoard board;
  board.writeMinimalBoard();
  // The script now names a data directory that does not exist. That gives 3, while a missing file
  // in an existing directory gives 2.
  board.writer().writeScript("C:\\NO\\SUCH\\DIR");
  board.keyboard().push('x');
  EXPECT_EQ(board.run({"U"}).exitCode, 3);
}

}  // namespace
}  // namespace voziza
