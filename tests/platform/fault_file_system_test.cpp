// The crash model that the crash-safety tests rely on.
#include "fault_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;

class FaultFileSystemTest : public ::testing::Test {
 protected:
  // The file goes in through the board, before a fault layer wraps the real file system, so it is
  // on disk from the start and counts as no operation.
  void SetUp() override {
    board.writeData("OLD.DAT", Bytes{1, 2, 3});
    real = board.makeFileSystem();
  }
  // An empty name gives the directory itself with its trailing backslash, which is how the
  // directory calls below get their path.
  std::string path(const std::string& name) { return "C:\\ZEPH\\DATA\\" + name; }
  // A failed ASSERT here ends this helper, not the calling test. It checks the status and not the
  // count of bytes taken.
  void write(File& file, std::uint64_t at, Bytes bytes) {
    ASSERT_TRUE(file.writeAt(at, bytes.data(), bytes.size()).isOk());
  }

  testing::TestBoard board;
  // Declared after the board, so it is destroyed first, while the board it came from still exists.
  std::unique_ptr<PosixFileSystem> real;
};

TEST_F(FaultFileSystemTest, ACrashLosesWhatWasNotFlushed) {
  testing::FaultFileSystem faults(*real);
  auto old = faults.open(path("OLD.DAT"), OpenMode::kReadWrite);
  write(*old.value(), 3, Bytes{4, 5});  // grown, never flushed
  auto kept = faults.create(path("KEPT.DAT"));
  write(*kept.value(), 0, Bytes{7, 7, 7});
  ASSERT_TRUE(kept.value()->sync().isOk());
  write(*kept.value(), 3, Bytes{8});  // after the flush
  // Makes the entry of KEPT.DAT durable. LOST.DAT is created after it, so its synced bytes have no
  // entry to be found by.
  ASSERT_TRUE(faults.syncDirectory(path("")).isOk());
  auto lost = faults.create(path("LOST.DAT"));
  write(*lost.value(), 0, Bytes{9});
  ASSERT_TRUE(lost.value()->sync().isOk());  // its entry is not flushed
  // No directory flush follows, yet the new name survives: a rename moves an entry that is already
  // durable at once.
  ASSERT_TRUE(faults.rename(path("KEPT.DAT"), path("MOVED.DAT")).isOk());

  // Numbers count from the creation of the fault layer, so this picks the very next call, whatever
  // came before. The lookup below is there just to set off the stop.
  faults.crashAt(faults.operations() + 1);
  EXPECT_THROW(faults.entryKind(path("OLD.DAT")), testing::SimulatedStop);
  EXPECT_EQ(board.readData("OLD.DAT"), (Bytes{1, 2, 3}));
  EXPECT_EQ(board.readData("MOVED.DAT"), (Bytes{7, 7, 7}));
  EXPECT_FALSE(board.dataExists("LOST.DAT"));
  EXPECT_FALSE(board.dataExists("KEPT.DAT"));
  // Nothing reaches the disk after the crash.
  EXPECT_FALSE(faults.remove(path("OLD.DAT")).isOk());
  EXPECT_TRUE(board.dataExists("OLD.DAT"));
}

// A file cut short stays so; what is written past the cut afterwards is
// lost unless it was flushed.
TEST_F(FaultFileSystemTest, CuttingAFileShortReachesTheDiskAtOnce) {
  testing::FaultFileSystem faults(*real);
  auto old = faults.open(path("OLD.DAT"), OpenMode::kReadWrite);
  ASSERT_TRUE(old.value()->truncate(1).isOk());
  // The file was cut to {1} and now reads {1, 6, 6}. The crash drops the two unflushed bytes but
  // does not bring back the 2 and 3.
  write(*old.value(), 1, Bytes{6, 6});
  faults.crashAt(faults.operations() + 1);
  EXPECT_THROW(faults.entryKind(path("OLD.DAT")), testing::SimulatedStop);
  EXPECT_EQ(board.readData("OLD.DAT"), (Bytes{1}));
}

TEST_F(FaultFileSystemTest, ARenamedNewFileIsStillLostWithoutADirectoryFlush) {
  testing::FaultFileSystem faults(*real);
  auto created = faults.create(path("NEW.DAT"));
  write(*created.value(), 0, Bytes{1});
  ASSERT_TRUE(created.value()->sync().isOk());
  ASSERT_TRUE(created.value()->close().isOk());
  // Unlike MOVED.DAT above, this entry was never flushed, so the rename has nothing durable to
  // move and both names are gone after the crash.
  ASSERT_TRUE(faults.rename(path("NEW.DAT"), path("FINAL.DAT")).isOk());
  faults.crashAt(faults.operations() + 1);
  EXPECT_THROW(faults.entryKind(path("FINAL.DAT")), testing::SimulatedStop);
  EXPECT_FALSE(board.dataExists("FINAL.DAT"));
  EXPECT_FALSE(board.dataExists("NEW.DAT"));
}

TEST_F(FaultFileSystemTest, FailsAndCountsTheChosenOperation) {
  testing::FaultFileSystem faults(*real);
  // The second operation is to fail with DOS error 5. The lookup is the first and passes; the
  // rename fails and leaves OLD.DAT in place, yet is still counted and logged.
  faults.failAt(2, 5);
  EXPECT_EQ(faults.entryKind(path("OLD.DAT")), EntryKind::kFile);
  EXPECT_EQ(faults.rename(path("OLD.DAT"), path("NEW.DAT")).dosError(), 5);
  EXPECT_TRUE(board.dataExists("OLD.DAT"));
  EXPECT_EQ(faults.operations(), 2);
  EXPECT_EQ(faults.log().back(), "2 rename " + path("OLD.DAT") + " " + path("NEW.DAT"));
}

TEST_F(FaultFileSystemTest, TheLockIsAnOperationToo) {
  testing::FaultFileSystem faults(*real);
  faults.failAt(1, 5);
  const std::string directory = "C:\\ZEPH\\DATA\\";
  EXPECT_EQ(faults.lockDirectory(directory, LockMode::kExclusive).status().dosError(), 5);
  EXPECT_EQ(faults.log().back(), "1 lock " + directory + " exclusive");
  // The failed one took nothing.
  EXPECT_TRUE(real->lockDirectory(directory, LockMode::kExclusive).isOk());
}

// The lookup that reports failures, the block size and the carrying of an
// owner are operations too: each counted, each one that can fail.
TEST_F(FaultFileSystemTest, CountsAndFailsEveryOperationOfTheSeam) {
  // Carrying an owner needs an existing target, or operation 6 below would fail by itself.
  board.writeData("NEW.DAT", Bytes{});
  testing::FaultFileSystem faults(*real);
  faults.failAt(2, 4);
  EXPECT_EQ(faults.lookUp(path("OLD.DAT")).value(), EntryKind::kFile);
  EXPECT_EQ(faults.lookUp(path("OLD.DAT")).status().dosError(), 4);
  // The number is absolute, not counted from this call: two lookups are done, so the first block
  // size is operation 3 and the second is 4.
  faults.failAt(4, 5);
  EXPECT_GE(faults.blockSize(path("")).value(), 1);
  EXPECT_EQ(faults.blockSize(path("")).status().dosError(), 5);
  // Setting the size is no operation: the query after it is logged as number 5.
  faults.setBlockSize(512);
  EXPECT_EQ(faults.blockSize(path("")).value(), 512);
  faults.failAt(7, 6);
  EXPECT_TRUE(faults.carryOwner(path("OLD.DAT"), path("NEW.DAT")).value().complete);
  EXPECT_EQ(faults.carryOwner(path("OLD.DAT"), path("NEW.DAT")).status().dosError(), 6);
  // Failed operations keep their place in the log, so 2, 4 and 7 stand beside the ones that
  // passed.
  EXPECT_EQ(faults.log(), (std::vector<std::string>{
                              "1 lookup " + path("OLD.DAT"),
                              "2 lookup " + path("OLD.DAT"),
                              "3 blocks " + path(""),
                              "4 blocks " + path(""),
                              "5 blocks " + path(""),
                              "6 own " + path("OLD.DAT") + " " + path("NEW.DAT"),
                              "7 own " + path("OLD.DAT") + " " + path("NEW.DAT"),
                          }));
}

}  // namespace
}  // namespace voziza
