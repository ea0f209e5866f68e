// voziza and the data directory's lock, in-process: every run that may
// change files takes it before it opens a data file, holds it to its end,
// and changes nothing while another program holds it.
#include "frame/data_directory_lock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/board_records.h"
#include "board/sample_board.h"
#include "fault_file_system.h"
#include "test_board.h"

namespace voziza {
namespace {

using testing::FaultFileSystem;
using testing::RunResult;
using testing::TestBoard;

const std::string kDataDirectory = "C:\\ZEPH\\DATA\\";
const std::string kHeldLine =
    "voziza: another program is working on C:\\ZEPH\\DATA\\ now (a pack, a repair or a check); "
    "nothing was changed. Try again when it has finished.\n";

// Every command line that changes files, and the menu (no arguments).
const std::vector<std::vector<std::string>> kCommands = {
    {"U", "D:60"}, {"M", "K", "D:30"}, {"F", "K"},          {"B"}, {"D"}, {"K"}, {"L"},
    {"H"},         {"A", "B:1"},       {"X", "B:1", "D:3"}, {},
};

std::string label(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return "the menu";
  std::string text;
  for (const std::string& argument : arguments)
    text += (text.empty() ? "" : " ") + argument;
  return text;
}

// A sample board, on which every pack has work to do.
void writeBoard(TestBoard& board) {
  board::SampleOptions options;
  options.deletedFileBaseInterval = 2;  // so that K and L renumber bases
  board::writeSampleBoard(board.root(), options);
}

// Whether an operation of FaultFileSystem's log touches the data directory.
bool inDataDirectory(const std::string& what) {
  return what.find(kDataDirectory) != std::string::npos;
}

TEST(DataDirectoryLockTest, WhileAnotherProgramHoldsItNothingIsOpenedOrChanged) {
  for (LockMode held : {LockMode::kExclusive, LockMode::kShared}) {
    for (bool journal : {false, true}) {
      TestBoard board;
      writeBoard(board);
      // A journal on the board: a pack that is running now has written it.
      if (journal) board.writeData("VUROZURI.DAT", board::Bytes{1, 0, 0, 1, 0});
      auto other = board.makeFileSystem();
      auto lock = other->lockDirectory(kDataDirectory, held);
      ASSERT_TRUE(lock.isOk()) << lock.status().detail();
      const testing::DirectorySnapshot before = board.snapshot();
      for (const std::vector<std::string>& command : kCommands) {
        SCOPED_TRACE(label(command) + (held == LockMode::kShared ? ", held shared" : "") +
                     (journal ? ", with a journal" : ""));
        auto files = board.makeFileSystem();
        FaultFileSystem watched(*files);
        if (command.empty()) board.keyboard().push(key::kF10);  // were the menu to run
        RunResult run = board.run(command, watched);
        EXPECT_EQ(run.exitCode, 75);
        EXPECT_EQ(run.output, kHeldLine);
        EXPECT_EQ(run.diagnostics, "");
        // The lock is the only thing it tried in the data directory.
        for (const std::string& line : watched.log()) {
          if (inDataDirectory(line)) {
            EXPECT_NE(line.find(" lock " + kDataDirectory + " exclusive"), std::string::npos)
                << line;
          }
        }
        EXPECT_EQ(board.snapshot(), before);
      }
    }
  }
}

TEST(DataDirectoryLockTest, ItIsTakenBeforeTheFirstDataFileAndHeldToTheEnd) {
  for (const std::vector<std::string>& command : kCommands) {
    SCOPED_TRACE(label(command));
    TestBoard board;
    writeBoard(board);
    auto other = board.makeFileSystem();
    auto files = board.makeFileSystem();
    FaultFileSystem watched(*files);
    bool locked = false;
    int dataOperations = 0;
    watched.onOperation([&](int, const std::string& what) {
      if (!inDataDirectory(what)) return;
      if (what.rfind("lock ", 0) == 0) {
        EXPECT_FALSE(locked) << "locked twice";
        EXPECT_EQ(dataOperations, 0) << "the data directory was used before its lock";
        locked = true;
        return;
      }
      ++dataOperations;
      EXPECT_TRUE(locked) << what << " before the lock";
      EXPECT_EQ(other->lockDirectory(kDataDirectory, LockMode::kShared).status().dosError(), 33)
          << what << " without the lock";
    });
    if (command.empty()) board.keyboard().push(key::kF10);  // ends the menu
    RunResult run = board.run(command, watched);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(locked);
    EXPECT_GT(dataOperations, 0);
    // Let go at the end.
    EXPECT_TRUE(other->lockDirectory(kDataDirectory, LockMode::kExclusive).isOk());
  }
}

TEST(DataDirectoryLockTest, TheHelpScreenTakesNoLock) {
  TestBoard board;
  writeBoard(board);
  auto other = board.makeFileSystem();
  auto lock = other->lockDirectory(kDataDirectory, LockMode::kExclusive);
  ASSERT_TRUE(lock.isOk());
  for (const char* request : {"?", "Z"}) {
    RunResult run = board.run({request});
    EXPECT_EQ(run.exitCode, 0) << request;
    EXPECT_NE(run.output.find("Command Line Option Syntax"), std::string::npos) << request;
  }
}

TEST(DataDirectoryLockTest, AFailureOtherThanAnotherHolderIsAFatalErrorOfItsNumber) {
  TestBoard board;
  writeBoard(board);
  const testing::DirectorySnapshot before = board.snapshot();
  auto files = board.makeFileSystem();
  FaultFileSystem faults(*files);
  faults.onOperation([&](int k, const std::string& what) {
    if (what.rfind("lock ", 0) == 0) faults.failAt(k, 4);
  });
  board.keyboard().push(' ');  // a fatal error of start-up waits for a key
  RunResult run = board.run({"U"}, faults);
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_NE(run.output.find("Runtime error 4 at address"), std::string::npos) << run.output;
  EXPECT_NE(run.diagnostics.find("lock " + kDataDirectory), std::string::npos) << run.diagnostics;
  EXPECT_EQ(run.output.find("VUROZURI.EXE"), std::string::npos) << run.output;
  EXPECT_EQ(board.snapshot(), before);
}

}  // namespace
}  // namespace voziza
