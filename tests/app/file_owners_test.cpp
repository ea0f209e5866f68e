// Root's cron job keeps the board's files the board's: every file a pack
// writes anew gets the owner, group and permission bits of the file it
// replaces. On a real disk, so only where the test runs as root, which can
// make files another user's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;
using testing::TestBoard;

struct Owner {
  uid_t user;
  gid_t group;
  mode_t mode;
  bool operator==(const Owner&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Owner& owner) {
  return out << owner.user << ":" << owner.group << " " << std::oct << owner.mode << std::dec;
}

const Owner kBoardOwner{4242, 4343, 0660};

// The smallest board with a bulletin and a door list, every file of its
// data directory owned by `owner`.
void writeOwnedBoard(TestBoard& board, const Owner& owner) {
  board.writeMinimalBoard();
  board.writeData("ZPBLTS.DAT",
                  board::recordFile(board::kListRecordSize, {board::bulletinRecord("D", "Old"),
                                                             board::bulletinRecord("", "News")}));
  board.writeData("ZPDOORS.DAT",
                  board::recordFile(board::kDoorRecordSize, {board::doorRecord("", "Chess")}));
  for (const auto& [name, bytes] : board.snapshot()) {
    const std::string path = board.dataPath(name);
    ASSERT_EQ(::chown(path.c_str(), owner.user, owner.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), owner.mode), 0);
  }
}

Owner ownerOf(const std::string& path) {
  struct stat info = {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return {info.st_uid, info.st_gid, info.st_mode & 07777};
}

ino_t inodeOf(const std::string& path) {
  struct stat info = {};
  ::stat(path.c_str(), &info);
  return info.st_ino;
}

struct Command {
  std::vector<std::string> arguments;
  std::vector<std::string> written;  // the files it writes anew
};

TEST(FileOwnersTest, APackRunByRootLeavesEveryFileTheBoards) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root makes files another user's";
  const Command commands[] = {
      {{"U"}, {"ZPUSER.DAT", "ZPINDEX.1"}},
      {{"M"}, {"ZPHEADER.1", "ZPMSG.1", "ZPINDEX.1"}},
      {{"F"}, {"ZPFILES.1"}},
      {{"B"}, {"ZPBLTS.DAT"}},
      {{"D"}, {"ZPDOORS.DAT"}},
      {{"K"}, {"ZPFBASE.DAT"}},
      {{"L"}, {"ZPMBASE.DAT"}},
  };
  for (const Command& command : commands) {
    SCOPED_TRACE(command.arguments[0]);
    TestBoard board;
    writeOwnedBoard(board, kBoardOwner);
    std::vector<ino_t> before;
    for (const std::string& name : command.written)
      before.push_back(inodeOf(board.dataPath(name)));
    testing::RunResult run = board.run(command.arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output << run.diagnostics;
    EXPECT_EQ(run.diagnostics, "");
    for (std::size_t i = 0; i < command.written.size(); ++i) {
      EXPECT_NE(inodeOf(board.dataPath(command.written[i])), before[i])
          << command.written[i] << " was not written anew";
    }
    for (const auto& [name, bytes] : board.snapshot())
      EXPECT_EQ(ownerOf(board.dataPath(name)), kBoardOwner) << name;
  }
}

// A user who is not root cannot give a file away: the pack runs on, and
// says for each file it wrote that the file is now that user's.
TEST(FileOwnersTest, AUserWhoMayNotGiveFilesAwaySaysSoAndPacks) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root makes files another user's";
  TestBoard board;
  writeOwnedBoard(board, {4242, 4343, 0666});
  // The data directory is the packing user's, its files another's.
  testing::giveTreeTo(board.root(), testing::kNobody);
  for (const auto& [name, bytes] : board.snapshot())
    ASSERT_EQ(::chown(board.dataPath(name).c_str(), 4242, 4343), 0);

  const testing::ProcessRun run =
      testing::runProcess({testing::builtProgram("src/voziza"), "U"},
                          testing::boardVariables(board.root()), board.root(), testing::kNobody);
  ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
  std::string expected;
  for (const char* name : {"ZPUSER.DAT", "ZPINDEX.1"}) {
    expected += std::string("voziza: C:\\ZEPH\\DATA\\") + name +
                " now belongs to nobody:nogroup, mode 0666, not to 4242:4343, mode 0666 as the "
                "file it replaces: this user may not give files away\n";
    EXPECT_EQ(ownerOf(board.dataPath(name)), (Owner{65534, 65534, 0666})) << name;
  }
  EXPECT_EQ(run.errors, expected);
  EXPECT_EQ(ownerOf(board.dataPath("ZPFILES.1")), (Owner{4242, 4343, 0666}));
}

}  // namespace
}  // namespace voziza
