// The data directory's lock between real processes. A pack runs in a child
// process and stands still at a chosen file operation while the real
// voziza, vurozuri and voziza-check are started against the same board;
// two packs are started at one moment; a pack is killed where it stands.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "board/sample_board.h"
#include "concurrent_runs.h"
#include "fault_file_system.h"
#include "test_board.h"

namespace voziza {
namespace {

using testing::DirectorySnapshot;
using testing::HeldRun;
using testing::ProcessRun;
using testing::ProgramCall;
using testing::TestBoard;

const std::string kData = "C:\\ZEPH\\DATA\\";

std::string heldLine(const std::string& program) {
  return program +
         ": another program is working on C:\\ZEPH\\DATA\\ now (a pack, a repair or a "
         "check); nothing was changed. Try again when it has finished.\n";
}

ProgramCall voziza(std::vector<std::string> arguments) {
  return {testing::builtProgram("src/voziza"), std::move(arguments)};
}
ProgramCall vurozuri(std::vector<std::string> arguments = {}) {
  return {testing::builtProgram("src/vurozuri"), std::move(arguments)};
}
ProgramCall check(std::vector<std::string> arguments = {}) {
  return {testing::builtProgram("src/voziza-check"), std::move(arguments)};
}

// A sample board on which every pack has work; `users` and `messages` make
// its packs take longer.
void writeBoard(TestBoard& board, int users = 60, int messages = 80) {
  board::SampleOptions options;
  options.users = users;
  options.messages = messages;
  options.deletedFileBaseInterval = 2;  // so that K renumbers bases
  board::writeSampleBoard(board.root(), options);
}

// The file operations of a run of voziza on a fresh board, and the board it left.
struct CleanRun {
  std::vector<std::string> log;
  DirectorySnapshot packed;
};

CleanRun cleanRun(const std::vector<std::string>& arguments) {
  TestBoard board;
  writeBoard(board);
  auto files = board.makeFileSystem();
  testing::FaultFileSystem counting(*files);
  EXPECT_EQ(board.run(arguments, counting).exitCode, 0);
  return {counting.log(), board.snapshot()};
}

// The number of the first operation whose log line begins with `what`.
int operationNumber(const std::vector<std::string>& log, const std::string& what) {
  for (const std::string& line : log) {
    if (line.find(" " + what) == line.find(' ')) return std::stoi(line);
  }
  return 0;
}

struct HeldCase {
  std::vector<std::string> pack;
  std::string heldBefore;  // the operation it stands at
};

const HeldCase kHeldCases[] = {
    // The backups made and the journal at stage 2, the new user file not begun.
    {{"U", "D:60"}, "create " + kData + "ZPUSER.DAT"},
    // A message base's new files written, not yet under the base's names.
    {{"M", "K", "D:30"}, "rename " + kData + "HEADER.DAT"},
    // The list renamed to ZPOLD.DAT, the new one not begun.
    {{"K"}, "create " + kData + "ZPFBASE.DAT"},
    // The first mail index has its new entry, the second not yet.
    {{"H"}, "write " + kData + "ZPINDEX.2"},
};

TEST(LockProcessTest, WhileAPackStandsStillTheOtherProgramsChangeNothingAndSaySo) {
  for (const HeldCase& c : kHeldCases) {
    SCOPED_TRACE(c.pack.front() + " held before " + c.heldBefore);
    const CleanRun clean = cleanRun(c.pack);
    const int operation = operationNumber(clean.log, c.heldBefore);
    ASSERT_GT(operation, 0);

    TestBoard board;
    writeBoard(board);
    HeldRun pack(board, c.pack, operation);
    ASSERT_TRUE(pack.waitUntilHeld());
    const DirectorySnapshot midway = board.snapshot();

    struct Expected {
      ProgramCall call;
      std::string output;  // the whole of it, or a part of it for a JSON document
      bool whole;
    };
    const std::string running = "voziza-check: a pack or repair is running now on " + kData;
    const Expected others[] = {
        {voziza(c.pack), heldLine("voziza"), true},
        {voziza({"U", "D:60"}), heldLine("voziza"), true},
        {voziza({"M", "K", "D:30"}), heldLine("voziza"), true},
        {vurozuri(), heldLine("vurozuri"), true},
        {vurozuri({"--dry-run"}), heldLine("vurozuri"), true},
        {check(), running, false},
        {check({"--json", "--plan", "U"}), "\"packOrRepairRunning\": true", false},
    };
    for (const Expected& other : others) {
      SCOPED_TRACE(other.call.program + " " +
                   (other.call.arguments.empty() ? std::string() : other.call.arguments.front()));
      ProcessRun run = testing::runProcess(board, other.call);
      EXPECT_EQ(run.exitCode, 75);
      if (other.whole) {
        EXPECT_EQ(run.output, other.output);
      } else {
        EXPECT_NE(run.output.find(other.output), std::string::npos) << run.output;
      }
      EXPECT_EQ(run.diagnostics, "");
      EXPECT_TRUE(board.snapshot() == midway) << "the board changed";
    }
    EXPECT_EQ(pack.letGo(), 0);
    EXPECT_TRUE(board.snapshot() == clean.packed) << "not the packed board";
  }
}

TEST(LockProcessTest, OfTwoPacksStartedTogetherOnePacksAndTheOtherSaysTheLockLine) {
  const std::vector<std::string> users = {"U", "D:60"};
  const std::vector<std::string> messages = {"M", "K", "D:30"};
  // Large enough that each pack takes far longer than starting one.
  auto fresh = [](TestBoard& board) { writeBoard(board, 4000, 2000); };
  auto after = [&](const std::vector<std::vector<std::string>>& packs) {
    TestBoard board;
    fresh(board);
    for (const std::vector<std::string>& pack : packs)
      EXPECT_EQ(board.run(pack).exitCode, 0);
    return board.snapshot();
  };
  const DirectorySnapshot usersAlone = after({users});
  const DirectorySnapshot messagesAlone = after({messages});
  const DirectorySnapshot usersFirst = after({users, messages});
  const DirectorySnapshot messagesFirst = after({messages, users});

  // Started together they overlap; should one end before the other takes
  // the lock, both packed one after the other, and they are started again.
  int tries = 0;
  bool overlapped = false;
  while (!overlapped && tries < 10) {
    ++tries;
    TestBoard board;
    fresh(board);
    std::vector<ProcessRun> runs = testing::runTogether(board, {voziza(users), voziza(messages)});
    const DirectorySnapshot now = board.snapshot();
    if (runs[0].exitCode == 0 && runs[1].exitCode == 0) {
      EXPECT_TRUE(now == usersFirst || now == messagesFirst);
      continue;
    }
    overlapped = true;
    const bool usersPacked = runs[0].exitCode == 0;
    const ProcessRun& kept = usersPacked ? runs[1] : runs[0];
    EXPECT_EQ(kept.exitCode, 75);
    EXPECT_EQ(kept.output, heldLine("voziza"));
    EXPECT_EQ((usersPacked ? runs[0] : runs[1]).exitCode, 0);
    EXPECT_TRUE(now == (usersPacked ? usersAlone : messagesAlone))
        << "not the board that " << (usersPacked ? "U" : "M") << " alone leaves";
  }
  EXPECT_TRUE(overlapped) << "the two packs never ran at the same time in " << tries << " tries";
  std::cout << "two packs started together: overlapped after " << tries << " tries\n";
}

TEST(LockProcessTest, ALockDiesWithItsProcess) {
  const CleanRun clean = cleanRun({"U", "D:60"});
  const int operation = operationNumber(clean.log, "create " + kData + "ZPUSER.DAT");
  ASSERT_GT(operation, 0);
  TestBoard board;
  writeBoard(board);
  const DirectorySnapshot original = board.snapshot();
  {
    HeldRun pack(board, {"U", "D:60"}, operation);
    ASSERT_TRUE(pack.waitUntilHeld());
    EXPECT_TRUE(pack.kill());
  }
  // Nothing to clean up: the next repair gets the lock and takes the pack back.
  ProcessRun repair = testing::runProcess(board, vurozuri());
  EXPECT_EQ(repair.exitCode, 0) << repair.output;
  EXPECT_NE(repair.output.find("Done: "), std::string::npos) << repair.output;
  EXPECT_TRUE(board.snapshot() == original) << repair.output;
  ProcessRun again = testing::runProcess(board, vurozuri());
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_NE(again.output.find("Nothing to repair"), std::string::npos) << again.output;
}

}  // namespace
}  // namespace voziza
