// U on a real small disk, the data directory a file system of its own that
// is all but full: at every amount of free space around what the pack needs,
// it either packs the board whole or stops for disk space before it writes
// anything, never half way. Needs root, to mount in a mount namespace of
// this test's own (which goes with the test); skipped where that is not
// possible.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "test_board.h"

namespace voziza {
namespace {

using testing::DirectorySnapshot;
using testing::TestBoard;

const char kFiller[] = "FILLER.BIN";

constexpr int kUsers = 60;
constexpr int kMessageBases = 12;

// A board whose users all stay, with many message bases: the new files are
// as large as the board's own figure counts them, and every mail index
// takes a block of its own, which that figure does not count.
void writeBoard(TestBoard& board) {
  board.writeMinimalBoard();
  std::vector<board::User> users(kUsers);
  for (int i = 0; i < kUsers; ++i) {
    users[static_cast<std::size_t>(i)].name = "USER " + std::to_string(100 + i);
    users[static_cast<std::size_t>(i)].lastCallDate = "07-10-93";
  }
  board.writeData("ZPUSER.DAT", board::userFile(users));
  std::vector<board::Bytes> bases;
  const board::MessageBaseFiles empty = board::messageBase({});
  for (int base = 1; base <= kMessageBases; ++base) {
    const std::string n = std::to_string(base);
    bases.push_back(board::messageBaseRecord("", "", "Base " + n));
    board.writeData("ZPHEADER." + n, empty.headers);
    board.writeData("ZPMSG." + n, empty.texts);
    board.writeData("ZPINDEX." + n,
                    board::mailIndex(std::vector<board::MailEntry>(kUsers, {0, 0})));
  }
  board.writeData("ZPMBASE.DAT", board::recordFile(board::kListRecordSize, bases));
}

// The data directory as the packs leave it: without the filler and what
// the file system keeps of its own.
DirectorySnapshot boardFiles(const TestBoard& board) {
  DirectorySnapshot files = board.snapshot();
  files.erase(kFiller);
  files.erase("lost+found/");
  return files;
}

std::int64_t freeBytes(const std::string& directory) {
  struct statvfs info;
  if (::statvfs(directory.c_str(), &info) != 0) return -1;
  return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

std::int64_t blockBytes(const std::string& directory) {
  struct statvfs info;
  if (::statvfs(directory.c_str(), &info) != 0) return -1;
  return static_cast<std::int64_t>(info.f_frsize);
}

// Fills the disk until `free` bytes are left, as near as its blocks allow:
// most of it at once, then a block at a time (neither file system here
// delays allocating the blocks written).
void fillUpTo(const std::string& directory, std::int64_t free) {
  const std::string path = directory + "/" + kFiller;
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(file, 0);
  const std::int64_t block = blockBytes(directory);
  const std::int64_t most = (freeBytes(directory) - free) / block * block - 64 * block;
  if (most > 0) {
    const std::vector<char> zeros(static_cast<std::size_t>(most), 0);
    ASSERT_EQ(::write(file, zeros.data(), zeros.size()), most);
  }
  const std::vector<char> zeros(static_cast<std::size_t>(block), 0);
  while (freeBytes(directory) > free) {
    if (::write(file, zeros.data(), zeros.size()) <= 0) break;
  }
  ::close(file);
}

// A data directory of its own file system, mounted in this test's own mount
// namespace.
class SmallDisk {
 public:
  // `kind` "tmpfs" or "ext2"; empty when it cannot be had here.
  static std::string mount(const std::string& kind, const std::string& root,
                           const std::string& directory) {
    std::filesystem::create_directories(directory);
    if (kind == "tmpfs") {
      return ::mount("tmpfs", directory.c_str(), "tmpfs", 0, "size=1m") == 0 ? directory : "";
    }
    const std::string image = root + "/disk.img";
    const std::vector<std::string> environment = {"PATH=/usr/sbin:/usr/bin:/sbin:/bin"};
    if (testing::runProcess(
            {"/sbin/mke2fs", "-q", "-F", "-t", "ext2", "-b", "1024", "-m", "0", image, "2M"},
            environment, "/")
                .exitCode != 0 ||
        testing::runProcess({"/bin/mount", "-o", "loop", image, directory}, environment, "/")
                .exitCode != 0) {
      return "";
    }
    return directory;
  }
};

class SmallDiskTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      GTEST_SKIP() << "no mount namespace of its own here";
    }
  }
};

TEST_P(SmallDiskTest, UPacksWholeOrStopsBeforeItWritesAnything) {
  TestBoard packed;
  writeBoard(packed);
  ASSERT_EQ(packed.run({"U"}).exitCode, 0);
  const DirectorySnapshot expected = boardFiles(packed);

  TestBoard board;
  const std::string data = std::filesystem::path(board.dataPath("x")).parent_path().string();
  const std::string disk = SmallDisk::mount(GetParam(), board.root(), data);
  if (disk.empty()) GTEST_SKIP() << GetParam() << " cannot be mounted here";
  writeBoard(board);
  const DirectorySnapshot original = boardFiles(board);
  const std::int64_t block = blockBytes(disk);

  // Where the board's own figure stops (R, in bytes) and where the pack
  // stops now: the pack is sure to fit only above the second.
  int packs = 0;
  int stops = 0;
  int stopsThatTheBoardsFigurePassed = 0;
  const std::int64_t boardsFigure = (kUsers + 1) * 255 + kMessageBases * (kUsers + 1) * 3;
  for (std::int64_t free = boardsFigure - 4 * block; free <= boardsFigure + 24 * block;
       free += block) {
    for (const auto& [name, bytes] : boardFiles(board))
      std::filesystem::remove(board.dataPath(name));
    for (const auto& [name, bytes] : original)
      board.writeData(name, bytes);
    fillUpTo(disk, free);
    const std::int64_t left = freeBytes(disk);
    SCOPED_TRACE(std::to_string(left) + " bytes free");

    testing::RunResult run = board.run({"U"});
    if (run.exitCode == 0) {
      ++packs;
      EXPECT_EQ(boardFiles(board), expected);
    } else {
      ++stops;
      stopsThatTheBoardsFigurePassed += left >= boardsFigure;
      EXPECT_EQ(run.exitCode, 1) << run.output << run.diagnostics;
      EXPECT_NE(run.output.find("k free disk"), std::string::npos) << run.output;
      EXPECT_EQ(boardFiles(board), original);
    }
  }
  std::cout << GetParam() << " in blocks of " << block << ": " << packs << " packed, " << stops
            << " stopped before writing, " << stopsThatTheBoardsFigurePassed
            << " of them where the board's own figure passed\n";
  EXPECT_GT(packs, 0);
  EXPECT_GT(stopsThatTheBoardsFigurePassed, 0);
  ::umount2(disk.c_str(), MNT_DETACH);
}

INSTANTIATE_TEST_SUITE_P(Disks, SmallDiskTest, ::testing::Values("tmpfs", "ext2"),
                         [](const auto& test) { return std::string(test.param); });

}  // namespace
}  // namespace voziza
