#include "pack/mail_index/mail_index_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;
using board::MailEntry;
using testing::DirectorySnapshot;
using testing::RunResult;
using testing::TestBoard;

// A board whose user base has `users` users and whose message base list
// has `bases` bases (their other files are left to the test).
void writeBoard(TestBoard& board, int users, int bases) {
  board.writeMinimalBoard();
  std::vector<board::User> userList(static_cast<std::size_t>(users));
  for (int i = 0; i < users; ++i)
    userList[static_cast<std::size_t>(i)].name = "USER " + std::to_string(i + 1);
  board.writeData("ZPUSER.DAT", board::userFile(userList));
  std::vector<Bytes> records(static_cast<std::size_t>(bases),
                             board::messageBaseRecord("", "", "Base"));
  board.writeData("ZPMBASE.DAT", board::recordFile(board::kListRecordSize, records));
}

// A mail index whose count (bytes 0-1) says `count`, whatever entries follow.
Bytes mailIndexCounting(std::uint16_t count, const std::vector<MailEntry>& entries) {
  Bytes index = board::mailIndex(entries);
  index[0] = static_cast<std::uint8_t>(count);
  index[1] = static_cast<std::uint8_t>(count >> 8);
  return index;
}

// Entry 4 lies beyond the count of 3: A and X do not touch it.
TEST(MailIndexCommandsTest, ARaisesEveryCountBelow255AndStopsThere) {
  TestBoard board;
  writeBoard(board, 3, 2);
  board.writeData("ZPINDEX.2", mailIndexCounting(3, {{9, 0}, {8, 254}, {7, 255}, {6, 4}}));
  RunResult run = board.run({"A", "B:2"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(board.readData("ZPINDEX.2"),
            mailIndexCounting(3, {{9, 1}, {8, 255}, {7, 255}, {6, 4}}));
}

TEST(MailIndexCommandsTest, XLowersExactlyTheCountsWhosePointerIsBelowTheLimit) {
  const std::vector<MailEntry> kEntries = {{4, 2},     {5, 2},     {0, 0}, {3, 1},
                                           {40000, 3}, {32766, 1}, {6, 1}};
  struct Case {
    const char* limit;  // the third argument, if any
    std::vector<MailEntry> expected;
  };
  const Case kCases[] = {
      {"D:5", {{4, 1}, {5, 2}, {0, 0}, {3, 0}, {40000, 3}, {32766, 1}, {6, 1}}},
      // The pointer is unsigned, the limit signed: 40000 is no pointer below 32767.
      {"D:32767", {{4, 1}, {5, 1}, {0, 0}, {3, 0}, {40000, 3}, {32766, 0}, {6, 0}}},
      {"D:0", kEntries},
      {"", kEntries},
      {"D:-3", kEntries},
      {"D:40000", kEntries},  // -25,536
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.limit);
    TestBoard board;
    writeBoard(board, 7, 1);
    board.writeData("ZPINDEX.1", board::mailIndex(kEntries));
    std::vector<std::string> arguments = {"X", "B:1"};
    if (*c.limit != '\0') arguments.push_back(c.limit);
    RunResult run = board.run(arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(board.readData("ZPINDEX.1"), board::mailIndex(c.expected));
  }
}

// ZPINDEX.1 is shorter than the new entry and grows to it; ZPINDEX.2 counts
// more entries than the users, and keeps the ones beyond the new count and
// its header's byte 2.
TEST(MailIndexCommandsTest, HWritesAnEmptyEntryAfterTheLastUserInEveryIndex) {
  TestBoard board;
  writeBoard(board, 2, 2);
  board.writeData("ZPINDEX.1", board::mailIndex({}));
  Bytes larger = board::mailIndex({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
  larger[2] = 7;
  board.writeData("ZPINDEX.2", larger);

  RunResult run = board.run({"H"});

  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(board.readData("ZPINDEX.1"), board::mailIndex({{0, 0}, {0, 0}, {0, 0}}));
  Bytes expected = mailIndexCounting(3, {{1, 1}, {2, 2}, {0, 0}, {4, 4}, {5, 5}});
  expected[2] = 7;
  EXPECT_EQ(board.readData("ZPINDEX.2"), expected);
}

TEST(MailIndexCommandsTest, HWithoutMessageBasesOpensNoIndex) {
  TestBoard board;
  writeBoard(board, 2, 0);
  board.removeData("ZPINDEX.1");
  DirectorySnapshot before = board.snapshot();
  RunResult run = board.run({"H"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(board.snapshot(), before);
}

// Counts above 32,767 are walked whole, up to the last entry.
TEST(MailIndexCommandsTest, AAndXWalkCountsAbove32767) {
  const std::size_t kCount = 40000;
  std::vector<MailEntry> entries(kCount, MailEntry{1, 5});
  struct Case {
    std::vector<std::string> arguments;
    std::uint8_t expected;
  };
  const Case kCases[] = {{{"A", "B:1"}, 6}, {{"X", "B:1", "D:2"}, 4}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.arguments[0]);
    TestBoard board;
    writeBoard(board, 0, 1);
    board.writeData("ZPINDEX.1", board::mailIndex(entries));
    RunResult run = board.run(c.arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(board.readData("ZPINDEX.1"),
              board::mailIndex(std::vector<MailEntry>(kCount, MailEntry{1, c.expected})));
  }
}

// A missing index is the fatal error "file not found"; these commands mark
// no unfinished work, so the report gives no repair advice. They find a
// missing index, and A and X one shorter than its count, before they change
// any index: H leaves ZPINDEX.1 and ZPINDEX.2 alone when ZPINDEX.3 is missing.
TEST(MailIndexCommandsTest, AMissingOrShortIndexIsAFatalError) {
  struct Case {
    std::vector<std::string> arguments;
    int errorNumber;
  };
  const Case kCases[] = {
      {{"H"}, 2},                 // ZPINDEX.3 is missing
      {{"A"}, 2},                 // no B:n names ZPINDEX.0
      {{"X", "B:3", "D:9"}, 2},   // ZPINDEX.3 is missing
      {{"A", "B:2"}, 100},        // ZPINDEX.2 counts 3 entries and holds 2
      {{"X", "B:2", "D:9"}, 100}  //
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.arguments[0] + " " + std::to_string(c.errorNumber));
    TestBoard board;
    writeBoard(board, 2, 3);
    board.writeData("ZPINDEX.1", board::mailIndex({{1, 1}, {2, 2}}));
    board.writeData("ZPINDEX.2", mailIndexCounting(3, {{1, 1}, {2, 2}}));
    DirectorySnapshot before = board.snapshot();
    RunResult run = board.run(c.arguments);
    EXPECT_EQ(run.exitCode, c.errorNumber);
    EXPECT_EQ(run.output,
              "\nRuntime error " + std::to_string(c.errorNumber) + " at address 0000:0000\n\n");
    EXPECT_EQ(board.snapshot(), before);
  }
}

}  // namespace
}  // namespace voziza
