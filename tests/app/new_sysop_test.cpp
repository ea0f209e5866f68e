// The first things a new sysop types, on a sample board: Unix habits and
// typos change nothing on disk and say in one line what was wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/sample_board.h"
#include "test_board.h"

namespace voziza {
namespace {

using testing::DirectorySnapshot;
using testing::RunResult;
using testing::TestBoard;

// One command line with its expected result. The says text only has to occur somewhere in what the
// run printed, so it can be the start of a longer line.
struct Typed {
  std::vector<std::string> arguments;
  const char* today;  // VOZIZA_TODAY for the run
  int exitCode;
  const char* says;  // on standard output or standard error
};

void writeSampleBoard(TestBoard& board) {
  board::SampleOptions options;
  options.users = 200;
  options.messages = 300;
  // The same day as the 07-14-26 that the tests set as today, so the ages of the sample's records
  // fit the date the runs work with.
  options.today = CalendarDate{2026, 7, 14};
  // The parameter named board does not get in the way here: a name in front of :: is looked up
  // among namespaces and types only, so board:: still means the namespace.
  board::writeSampleBoard(board.root(), options);
}

// Counts line ends, so a last line without a newline is not counted.
std::size_t linesIn(const std::string& text) {
  std::size_t lines = 0;
  for (char c : text)
    lines += c == '\n' ? 1 : 0;
  return lines;
}

TEST(NewSysopTest, HabitsAndTyposChangeNothingAndSayWhatWasWrong) {
  // 99999 days are refused as no number of days, while the 20000 of the last test are accepted, so
  // the limit lies between them.
  const Typed cases[] = {
      {{"-h"}, "07-14-26", 0, "Command Line Option Syntax"},
      {{"--help"}, "07-14-26", 0, "Command Line Option Syntax"},
      {{"--version"}, "07-14-26", 0, "voziza 1.0\n"},
      {{"-V"}, "07-14-26", 0, "voziza 1.0\n"},
      {{"--dry-run"}, "07-14-26", 64, "voziza: --dry-run is not an option of voziza"},
      {{"U", "D:60d"}, "07-14-26", 64, "voziza: D:60d is not a number of days"},
      {{"U", "D:abc"}, "07-14-26", 64, "voziza: D:abc is not a number of days"},
      {{"U", "D:"}, "07-14-26", 64, "voziza: D: is not a number of days"},
      {{"M", "D:30d"}, "07-14-26", 64, "voziza: D:30d is not a number of days"},
      {{"M", "B:abc"}, "07-14-26", 64, "voziza: B:abc is not a number of a base"},
      {{"M", "B:1", "D:99999"}, "07-14-26", 64, "voziza: D:99999 is not a number of days"},
      {{"M", "B:1", "D:-1"}, "07-14-26", 64, "voziza: D:-1 is not a number of days"},
      {{"U", "D:60"}, "2026-12-21", 64, "voziza: VOZIZA_TODAY is \"2026-12-21\""},
      {{"U", "D:60"}, "garbage", 64, "voziza: VOZIZA_TODAY is \"garbage\""},
      {{"M", "B:99"}, "07-14-26", 1, "ERROR: there is no message base 99; nothing was changed."},
      {{"F", "B:99"}, "07-14-26", 1, "ERROR: there is no file base 99; nothing was changed."},
  };
  TestBoard board;
  writeSampleBoard(board);
  // Taken once for the whole table: the cases share one board, and each must leave it exactly as
  // it was before the first.
  const DirectorySnapshot before = board.snapshot();
  for (const Typed& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments)
      line += argument + " ";
    SCOPED_TRACE(line + "with VOZIZA_TODAY=" + c.today);
    board.setToday(c.today);
    RunResult run = board.run(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    const std::string said = run.output + run.diagnostics;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    // Exit code 64 marks a command line or date that was not understood, and the complaint has to
    // fit on one line. The help text, with exit code 0, may be longer.
    if (c.exitCode == 64) {
      EXPECT_EQ(linesIn(said), 1u) << said;
    }
    EXPECT_EQ(board.snapshot(), before);
  }
}

// A ZPFILES.3 too short for its count: base 1 and base 2, which have work,
// stay as they are.
TEST(NewSysopTest, ARunOverEveryFileBaseWithADamagedThirdChangesNothing) {
  TestBoard board;
  writeSampleBoard(board);
  board.setToday("07-14-26");
  board::Bytes third = board.readData("ZPFILES.3");
  third.resize(1050);
  board.writeData("ZPFILES.3", third);
  // Taken after the damage, so the shortened file is part of the expected state and only changes
  // made by the run count.
  const DirectorySnapshot before = board.snapshot();
  RunResult run = board.run({"F"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("ERROR: ZPFILES.3 is 1050 bytes long"), std::string::npos)
      << run.output;
  EXPECT_EQ(board.snapshot(), before);
}

// Today's dates and a day count that carries them past 12-31-77: the base
// keeps its messages.
TEST(NewSysopTest, ADayCountOf20000KeepsTheMessagesOfToday) {
  TestBoard board;
  writeSampleBoard(board);
  board.setToday("07-14-26");
  const board::Bytes headers = board.readData("ZPHEADER.1");
  ASSERT_EQ(board.run({"M", "B:1", "D:20000"}).exitCode, 0);
  const board::Bytes packed = board.readData("ZPHEADER.1");
  // The first two bytes hold the message count, low byte first: 44 and 1 give 44 + 256 = 300.
  const int before = headers[0] | headers[1] << 8;
  const int kept = packed[0] | packed[1] << 8;
  // More than three quarters must stay, in whole numbers: of 300 messages, 226 pass (904 > 900)
  // and 225 do not.
  EXPECT_GT(kept * 4, before * 3) << kept << " of " << before;
  EXPECT_FALSE(board.readData("ZPMSG.1").empty());
}

}  // namespace
}  // namespace voziza
