// Every file a pack writes in place of another keeps the board's owner,
// group and permission bits, in memory, where the process's rights are the
// test's to choose.
#include "pack/file_owners.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/memory_board.h"
#include "test_board.h"
#include "testing/memory_file_system.h"

namespace voziza {
namespace {

using board::Bytes;
using Owner = MemoryFileSystem::Owner;

const Owner kBoardOwner{4242, 4343, 0660};

// The smallest board with a bulletin and a door list, every file of its
// data directory the board's.
struct OwnedBoard {
  OwnedBoard() : files(test.environment(), test.root()) {
    board::DataFiles data = board::minimalDataFiles();
    data["ZPBLTS.DAT"] =
        board::recordFile(board::kListRecordSize,
                          {board::bulletinRecord("D", "Old"), board::bulletinRecord("", "News")});
    data["ZPDOORS.DAT"] =
        board::recordFile(board::kDoorRecordSize, {board::doorRecord("", "Chess")});
    board::writeMemoryBoard(files, data);
    for (const auto& [name, bytes] : files.snapshot(dataDirectory()))
      files.setOwner(dataDirectory() + "/" + name, kBoardOwner);
  }
  std::string dataDirectory() { return files.hostPath(board::kDataDirectory); }
  std::map<std::string, Owner> owners() {
    std::map<std::string, Owner> result;
    for (const auto& [name, bytes] : files.snapshot(dataDirectory()))
      result[name] = *files.ownerAt(dataDirectory() + "/" + name);
    return result;
  }

  testing::TestBoard test;
  MemoryFileSystem files;
};

struct Command {
  std::vector<std::string> arguments;
  std::vector<std::string> written;  // the files it writes anew
};

const Command kCommands[] = {
    {{"U"}, {"ZPUSER.DAT", "ZPINDEX.1"}},
    {{"M"}, {"ZPHEADER.1", "ZPMSG.1", "ZPINDEX.1"}},
    {{"F"}, {"ZPFILES.1"}},
    {{"B"}, {"ZPBLTS.DAT"}},
    {{"D"}, {"ZPDOORS.DAT"}},
    {{"K"}, {"ZPFBASE.DAT"}},
    {{"L"}, {"ZPMBASE.DAT"}},
};

TEST(FileOwnersTest, EveryFileWrittenAnewKeepsTheOwnerOfTheFileItReplaces) {
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.arguments[0]);
    OwnedBoard board;
    const std::map<std::string, Owner> before = board.owners();
    testing::RunResult run = board.test.run(command.arguments, board.files);
    ASSERT_EQ(run.exitCode, 0) << run.output << run.diagnostics;
    EXPECT_EQ(board.owners(), before);
    EXPECT_EQ(run.diagnostics, "");
  }
}

// A user who may not give files away: the pack goes on, the files are the
// user's with the board's permission bits, and a line for each says so.
TEST(FileOwnersTest, AnOwnerThatCannotBeGivenIsReportedAndThePackGoesOn) {
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.arguments[0]);
    OwnedBoard board;
    board.files.setProcessOwner(1000, 1000, false);
    testing::RunResult run = board.test.run(command.arguments, board.files);
    ASSERT_EQ(run.exitCode, 0) << run.output << run.diagnostics;
    std::string expected;
    for (const std::string& name : command.written) {
      expected += "voziza: C:\\ZEPH\\DATA\\" + name +
                  " now belongs to 1000:1000, mode 0660, not to 4242:4343, mode 0660 as the file "
                  "it replaces: this user may not give files away\n";
      EXPECT_EQ(board.files.ownerAt(board.dataDirectory() + "/" + name), (Owner{1000, 1000, 0660}))
          << name;
    }
    EXPECT_EQ(run.diagnostics, expected);
  }
}

}  // namespace
}  // namespace voziza
