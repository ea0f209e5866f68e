// voziza-check changes nothing: its file system refuses every change, and
// no run of the real program changes a byte or a timestamp of the data
// directory, whatever the board holds and whatever the command line asks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "board/sample_board.h"
#include "check/read_only_file_system.h"
#include "check_boards.h"
#include "test_board.h"

namespace voziza {
namespace {

using testing::TestBoard;

// Tries each kind of change through the wrapper, then reads through it, and last looks at the disk
// itself to see that nothing happened.
TEST(ReadOnlyTest, TheFileSystemRefusesEveryChangeWithAccessDeniedAndPassesReads) {
  TestBoard board;
  testing::writeCleanBoard(board);
  const board::Bytes users = board.readData("ZPUSER.DAT");
  std::unique_ptr<PosixFileSystem> disk = board.makeFileSystem();
  ReadOnlyFileSystem files(*disk);
  const std::string path = "C:\\ZEPH\\DATA\\ZPUSER.DAT";
  Result<std::unique_ptr<File>> reading = files.open(path, OpenMode::kReadOnly);
  ASSERT_TRUE(reading.isOk());
  // Borrowed from the result above, which must stay alive while the file is in use.
  File& file = *reading.value();
  const std::uint8_t byte = 'x';

  // The entries of a braced list are evaluated in order, so all the changes have been tried on one
  // wrapper before the first status is checked.
  const std::vector<std::pair<const char*, Status>> changes = {
      {"open for writing", files.open(path, OpenMode::kReadWrite).status()},
      {"create", files.create("C:\\ZEPH\\DATA\\NEW.DAT").status()},
      {"rename", files.rename(path, "C:\\ZEPH\\DATA\\USER.REP")},
      {"delete", files.remove(path)},
      {"flush the directory", files.syncDirectory("C:\\ZEPH\\DATA\\")},
      {"write", file.writeAt(0, &byte, 1).status()},
      {"flush the file", file.sync()},
      {"take the exclusive lock",
       files.lockDirectory("C:\\ZEPH\\DATA\\", LockMode::kExclusive).status()},
  };
  for (const auto& [what, status] : changes) {
    // DOS error 5 is access denied. Comparing the number, and not just failure, tells a refusal
    // from, say, a file that was not found.
    EXPECT_EQ(status.dosError(), 5) << what;
  }
  std::uint8_t first[2];
  // The same open file must still read properly after its refused write and flush.
  ASSERT_TRUE(file.readAt(0, first, 2).isOk());
  EXPECT_EQ(first[0], users[0]);
  EXPECT_EQ(file.size().value(), users.size());
  EXPECT_TRUE(file.close().isOk());
  // The shared lock is let through, while the exclusive one above was refused.
  EXPECT_TRUE(files.lockDirectory("C:\\ZEPH\\DATA\\", LockMode::kShared).isOk());
  // Read through the board and not the wrapper, so the test does not rely on the class it tests.
  EXPECT_EQ(board.readData("ZPUSER.DAT"), users);
  EXPECT_FALSE(board.dataExists("NEW.DAT"));
  EXPECT_FALSE(board.dataExists("USER.REP"));
}

struct Stamp {
  std::int64_t size;
  std::int64_t modified;  // nanoseconds
  // A program can set a file's modification time back, but doing so moves the change time on, so
  // the two together show a write that was covered up.
  std::int64_t changed;
  bool operator==(const Stamp&) const = default;
};

std::int64_t nanoseconds(const timespec& time) {
  // The seconds are widened before they are multiplied: today's are about 1.7 billion, and the
  // product, 1.7 * 10^18, needs 64 bits.
  return std::int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
}

// The size, modification and change time of the directory and every entry in it.
std::map<std::string, Stamp> stampsOf(const std::filesystem::path& directory) {
  std::map<std::string, Stamp> stamps;
  auto stampOf = [](const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return Stamp{info.st_size, nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
  };
  // The directory's own times move when an entry is created, renamed or deleted, so even a
  // temporary file that is gone again leaves a trace here.
  stamps["."] = stampOf(directory);
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    stamps[entry.path().filename().string()] = stampOf(entry.path());
  return stamps;
}

// Runs the built program through the shell with variables set for that one command. Output is
// thrown away and input is empty, so it cannot wait for a key. The single quotes keep the
// backslash as it is, but the paths may contain no single quote.
int runBuiltCheck(TestBoard& board, const std::string& arguments) {
  const std::string command = "cd '" + board.root() + "' && VOZIZA_DRIVE_C='" + board.root() +
                              "' QUARN='C:\\QUARN' VOZIZA_TODAY=07-14-93 '" +
                              testing::builtProgram("src/voziza-check") + "' " + arguments +
                              " > /dev/null 2>&1 < /dev/null";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status)) << arguments;
  // The shell's wait status is not the exit code itself; this takes the code out, and has a
  // meaning only if the process ended normally, as tested above.
  return WEXITSTATUS(status);
}

TEST(ReadOnlyTest, NoRunOfTheProgramChangesAByteOrATimestampOfTheDataDirectory) {
  TestBoard sample;
  board::writeSampleBoard(sample.root(), board::SampleOptions{});
  TestBoard damaged;
  testing::writeCleanBoard(damaged);
  damaged.writeData("VUROZURI.DAT", {3, 1, 0, 2});
  damaged.writeData("HEADER.DAT", board::Bytes(140, 0));
  damaged.writeData("ZPFILES.1", board::Bytes(300, 1));

  // The empty string is a run without arguments; the others cover each kind of plan.
  const std::vector<std::string> commandLines = {
      "",           "--json",           "--plan U D:60", "--json --plan M K D:30",
      "--plan F K", "--plan F B:2 D R", "--plan B",      "--plan D",
      "--plan K",   "--plan L"};
  for (TestBoard* board : {&sample, &damaged}) {
    const std::filesystem::path data =
        std::filesystem::path(board->dataPath("ZPUSER.DAT")).parent_path();
    // Bytes and times are recorded once per board, before the first run, and each run is compared
    // with them, so changes cannot add up unseen.
    const testing::DirectorySnapshot bytes = board->snapshot();
    const std::map<std::string, Stamp> stamps = stampsOf(data);
    // So that a change, however quick, would fall on a later clock tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (const std::string& arguments : commandLines) {
      SCOPED_TRACE(arguments);
      // The sample board is clean; the damaged one is damaged.
      const int exitCode = runBuiltCheck(*board, arguments);
      // The exact code also proves that the program ran: if the shell could not start it, the
      // directory would be unchanged too.
      EXPECT_EQ(exitCode, board == &sample ? 0 : 2);
      EXPECT_EQ(board->snapshot(), bytes);
      EXPECT_EQ(stampsOf(data), stamps);
    }
  }
}

}  // namespace
}  // namespace voziza
