// How H, A and X keep what they overwrite: the work file MAILUNDO.DAT is on
// the disk before the first write to a mail index, holds every byte the
// command changes and each index's old length, and goes only once every
// changed index is flushed.
#include "pack/mail_index/mail_index_rollback.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fault_file_system.h"
#include "store/mail_index_undo.h"
#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;
using board::MailEntry;
using testing::DirectorySnapshot;
using testing::FaultFileSystem;
using testing::RunResult;
using testing::TestBoard;

const std::string kData = "C:\\ZEPH\\DATA\\";

// Three users and three message bases: ZPINDEX.1 as a pack leaves it,
// ZPINDEX.2 with entries beyond the users, ZPINDEX.3 with none at all, so
// that H writes inside one, grows one by an entry and one past a gap.
void writeBoard(TestBoard& board) {
  board.writeMinimalBoard();
  std::vector<board::User> users(3);
  for (std::size_t i = 0; i < users.size(); ++i)
    users[i].name = "USER " + std::to_string(i + 1);
  board.writeData("ZPUSER.DAT", board::userFile(users));
  board.writeData("ZPMBASE.DAT",
                  board::recordFile(board::kListRecordSize,
                                    std::vector<Bytes>(3, board::messageBaseRecord("", "", "B"))));
  board.writeData("ZPINDEX.1", board::mailIndex({{1, 0}, {7, 255}, {2, 3}}));
  board.writeData("ZPINDEX.2", board::mailIndex({{4, 1}, {0, 0}, {9, 9}, {8, 8}, {6, 6}}));
  board.writeData("ZPINDEX.3", board::mailIndex({}));
}

const std::vector<std::vector<std::string>> kCommands = {{"H"}, {"A", "B:1"}, {"X", "B:2", "D:9"}};

// The index as the work file says it was: its old bytes put back into the
// index as the command left it, and cut back to its old length.
Bytes putBack(Bytes index, const OldMailIndex& old) {
  for (const OldBytes& stretch : old.stretches)
    std::copy(stretch.bytes.begin(), stretch.bytes.end(), index.begin() + stretch.position);
  index.resize(old.length);
  return index;
}

TEST(MailIndexRollbackTest, TheWorkFileHoldsEnoughToPutEveryChangedIndexBack) {
  for (const std::vector<std::string>& command : kCommands) {
    SCOPED_TRACE(command[0]);
    TestBoard board;
    writeBoard(board);
    const DirectorySnapshot original = board.snapshot();
    auto files = board.makeFileSystem();
    FaultFileSystem counting(*files);
    ASSERT_EQ(board.run(command, counting).exitCode, 0);
    const DirectorySnapshot done = board.snapshot();
    const int firstWrite = testing::firstOperation(counting.log(), "write " + kData + "ZPINDEX.");
    ASSERT_GT(firstWrite, 0);

    // Stopped just before the first write to an index.
    TestBoard stopped;
    writeBoard(stopped);
    auto real = stopped.makeFileSystem();
    FaultFileSystem faults(*real);
    faults.stopAt(firstWrite);
    EXPECT_TRUE(stopped.run(command, faults).stopped);
    const MailIndexUndoReading reading = decodeMailIndexUndo(stopped.readData("MAILUNDO.DAT"));
    ASSERT_EQ(reading.state, MailIndexUndoReading::State::kComplete);
    EXPECT_EQ(commandLineOf(reading.undo), command[0] == "H"   ? "voziza H"
                                           : command[0] == "A" ? "voziza A B:1"
                                                               : "voziza X B:2 D:9");
    std::set<std::string> named;
    for (const OldMailIndex& old : reading.undo.indexes) {
      const std::string name = "ZPINDEX." + std::to_string(old.base);
      named.insert(name);
      EXPECT_EQ(putBack(done.at(name), old), original.at(name)) << name;
    }
    // Every index the command changed is named; nothing else changed.
    for (const auto& [name, bytes] : done) {
      if (bytes != original.at(name)) {
        EXPECT_EQ(named.count(name), 1u) << name;
      }
    }
  }
}

// The order of the file operations that makes the command all-or-nothing.
TEST(MailIndexRollbackTest, TheWorkFileIsOnTheDiskBeforeTheFirstWriteAndGoesAfterTheLastFlush) {
  for (const std::vector<std::string>& command : kCommands) {
    SCOPED_TRACE(command[0]);
    TestBoard board;
    writeBoard(board);
    auto files = board.makeFileSystem();
    FaultFileSystem counting(*files);
    ASSERT_EQ(board.run(command, counting).exitCode, 0);
    const std::vector<std::string>& log = counting.log();
    auto at = [&](const std::string& what, int after = 0) {
      return testing::firstOperation(log, what, after);
    };
    const std::string work = kData + "MAILUNDO.DAT";
    const int created = at("create " + work);
    const int flushed = at("sync " + work, created);
    const int directoryFlushed = at("syncdir " + kData, flushed);
    const int removed = at("remove " + work);
    ASSERT_GT(created, 0);
    ASSERT_GT(flushed, 0);
    ASSERT_GT(directoryFlushed, 0);
    ASSERT_GT(removed, 0);
    EXPECT_EQ(at("syncdir " + kData, removed), removed + 1);
    EXPECT_EQ(static_cast<int>(log.size()), removed + 1);
    for (const std::string& line : log) {
      const int number = std::stoi(line);
      const std::size_t write = line.find("write " + kData + "ZPINDEX.");
      if (write == std::string::npos) continue;
      EXPECT_GT(number, directoryFlushed) << line;
      // Flushed after its last write, before the work file goes.
      const std::string index = line.substr(write + 6);
      const int sync = at("sync " + index, number);
      EXPECT_GT(sync, number) << line;
      EXPECT_LT(sync, removed) << line;
    }
  }
}

// X below message 1 and A on counts that stand at 255 change nothing: no
// work file, no write.
TEST(MailIndexRollbackTest, ACommandThatChangesNothingWritesNothing) {
  const std::vector<std::vector<std::string>> commands = {
      {"X", "B:2", "D:0"}, {"X", "B:2", "D:-5"}, {"X", "B:1", "D:1"}, {"A", "B:3"}};
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0] + " " + command[1]);
    TestBoard board;
    writeBoard(board);
    board.writeData("ZPINDEX.3", board::mailIndex({{1, 255}, {2, 255}, {3, 255}}));
    const DirectorySnapshot before = board.snapshot();
    auto files = board.makeFileSystem();
    FaultFileSystem counting(*files);
    ASSERT_EQ(board.run(command, counting).exitCode, 0);
    EXPECT_EQ(board.snapshot(), before);
    for (const std::string& line : counting.log()) {
      EXPECT_EQ(line.find("write "), std::string::npos) << line;
      EXPECT_EQ(line.find("create "), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace voziza
