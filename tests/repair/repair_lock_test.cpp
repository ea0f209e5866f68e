// vurozuri and the data directory's lock, in-process: it never touches a
// data directory another program holds, takes the lock before its first data
// file, and holds it to its end; a dry run only reads and shares it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fault_file_system.h"
#include "repair_board.h"
#include "test_board.h"

namespace voziza {
namespace {

using testing::DirectorySnapshot;
using testing::FaultFileSystem;
using testing::RunResult;
using testing::TestBoard;

const std::string kDataDirectory = "C:\\ZEPH\\DATA\\";

// A user pack stopped after its backups were made, before the new user file:
// the state in which a repair must go back.
void writeInterruptedBoard(TestBoard& board) {
  // The clean run's log turns the wanted log line into an operation number, and the same command
  // is then stopped at that number on a fresh board. This works only while both runs do the same
  // operations in the same order.
  const int stopAt = testing::operationNumber(testing::cleanRun({"U"}).log,
                                              "create " + kDataDirectory + "ZPUSER.DAT");
  ASSERT_GT(stopAt, 0);
  testing::writeWorkBoard(board);
  auto files = board.makeFileSystem();
  FaultFileSystem faults(*files);
  faults.stopAt(stopAt);
  ASSERT_TRUE(board.run({"U"}, faults).stopped);
  // USER.REP shows that the stop came after the backups, so a repair that got past the lock would
  // have something to change.
  ASSERT_TRUE(board.dataExists("USER.REP"));
}

// vurozuri in-process, under its own name.
RunResult runVurozuri(TestBoard& board, FileSystem& files,
                      const std::vector<std::string>& arguments) {
  return board.runWith(
      [&](Platform& platform) {
        platform.programName = "vurozuri";
        return repair::runRepair(platform, arguments);
      },
      files);
}

struct Case {
  std::vector<std::string> arguments;
  LockMode held;
  bool kept;  // out while the lock is held so
};

TEST(RepairLockTest, WhileAnotherProgramHoldsTheLockNothingIsRead) {
  // A repair asks for an exclusive lock, so even a shared one keeps it out; a dry run asks for a
  // shared lock, and only an exclusive one keeps it out.
  const Case cases[] = {
      {{}, LockMode::kExclusive, true},
      {{}, LockMode::kShared, true},
      {{"--dry-run"}, LockMode::kExclusive, true},
      {{"--dry-run"}, LockMode::kShared, false},  // two readers go together
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arguments.empty() ? "repair" : "dry run") + " beside a " +
                 (c.held == LockMode::kShared ? "shared" : "exclusive") + " lock");
    TestBoard board;
    writeInterruptedBoard(board);
    const DirectorySnapshot before = board.snapshot();
    auto other = board.makeFileSystem();
    // A second file system on the same board plays the other program. Its lock is kept in a
    // variable so that it lasts for the whole run.
    auto lock = other->lockDirectory(kDataDirectory, c.held);
    ASSERT_TRUE(lock.isOk());
    auto files = board.makeFileSystem();
    FaultFileSystem watched(*files);
    RunResult run = runVurozuri(board, watched, c.arguments);
    EXPECT_EQ(board.snapshot(), before);
    if (!c.kept) {
      EXPECT_EQ(run.exitCode, 0) << run.output;
      EXPECT_NE(run.output.find("Dry run: nothing was changed."), std::string::npos);
      continue;
    }
    EXPECT_EQ(run.exitCode, 75);
    EXPECT_EQ(run.output,
              "vurozuri: another program is working on C:\\ZEPH\\DATA\\ now (a pack, a repair or "
              "a check); nothing was changed. Try again when it has finished.\n");
    // The refused lock attempt is logged too, and is the one kind of line that may name the data
    // directory. Log lines begin with the operation's number, hence the search inside the line.
    for (const std::string& line : watched.log()) {
      if (line.find(kDataDirectory) != std::string::npos) {
        EXPECT_NE(line.find(" lock " + kDataDirectory), std::string::npos) << line;
      }
    }
  }
}

TEST(RepairLockTest, ItIsTakenBeforeTheFirstDataFileAndHeldToTheEnd) {
  for (bool dryRun : {false, true}) {
    SCOPED_TRACE(dryRun ? "dry run" : "repair");
    TestBoard board;
    writeInterruptedBoard(board);
    auto other = board.makeFileSystem();
    auto files = board.makeFileSystem();
    FaultFileSystem watched(*files);
    bool locked = false;
    int dataOperations = 0;
    watched.onOperation([&](int, const std::string& what) {
      // Operations elsewhere are ignored, so the start-up files may be read before the lock.
      if (what.find(kDataDirectory) == std::string::npos) return;
      if (what.rfind("lock ", 0) == 0) {
        EXPECT_EQ(what, "lock " + kDataDirectory + (dryRun ? " shared" : " exclusive"));
        EXPECT_EQ(dataOperations, 0) << "the data directory was used before its lock";
        locked = true;
        return;
      }
      ++dataOperations;
      EXPECT_TRUE(locked) << what << " before the lock";
      // An exclusive request clashes with a shared lock as well as an exclusive one, so one probe
      // serves both passes. Repeating it at each data operation would show a lock dropped midway.
      EXPECT_EQ(other->lockDirectory(kDataDirectory, LockMode::kExclusive).status().dosError(), 33)
          << what << " without the lock";
    });
    const std::vector<std::string> arguments =
        dryRun ? std::vector<std::string>{"-n"} : std::vector<std::string>{};
    RunResult run = runVurozuri(board, watched, arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(locked);
    // Without this, a run that did nothing in the data directory after locking it would pass.
    EXPECT_GT(dataOperations, 0);
    // The lock must be gone once the run returns, though the file system it was taken through
    // still exists.
    EXPECT_TRUE(other->lockDirectory(kDataDirectory, LockMode::kExclusive).isOk());
  }
}

}  // namespace
}  // namespace voziza
