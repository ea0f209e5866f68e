#include "store/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>
#include <vector>

#include "fault_file_system.h"
#include "platform/termination.h"
#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files = board.makeFileSystem();
    std::filesystem::create_directories(board.dataPath(""));
  }
  std::string path(const std::string& name) { return std::string("C:\\ZEPH\\DATA\\") + name; }
  int errorOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const RuntimeError& error) {
      return error.errorNumber;
    }
    return 0;
  }

  testing::TestBoard board;
  std::unique_ptr<PosixFileSystem> files;
};

TEST_F(RecordFileTest, ShortReadsAreError100AndMissingFilesError2) {
  board.writeData("ONE.DAT", Bytes{7});
  EXPECT_EQ(errorOf([&] {
              RecordFile file = RecordFile::open(*files, path("ONE.DAT"), OpenMode::kReadOnly);
              file.readRecordCount();
            }),
            100);
  EXPECT_EQ(errorOf([&] { RecordFile::open(*files, path("NONE.DAT"), OpenMode::kReadOnly); }), 2);
  EXPECT_EQ(
      errorOf([&] { RecordFile::open(*files, "C:\\ZEPH\\NONE\\X.DAT", OpenMode::kReadOnly); }), 3);
}

// A count of 0 touches nothing: no buffer is needed, and a write of nothing
// past the end does not make the file look longer than it is.
TEST_F(RecordFileTest, ReadingOrWritingNothingChangesNothing) {
  board.writeData("ONE.DAT", Bytes{7});
  RecordFile file = RecordFile::open(*files, path("ONE.DAT"), OpenMode::kReadWrite);
  file.read(1, nullptr, 0);
  EXPECT_EQ(errorOf([&] { file.read(2, nullptr, 0); }), 100);
  file.write(5, nullptr, 0);
  EXPECT_EQ(file.size(), 1u);
  file.close();
  EXPECT_EQ(board.readData("ONE.DAT"), Bytes{7});
}

TEST_F(RecordFileTest, WritingPastTheEndGrowsTheFile) {
  RecordFile file = RecordFile::create(*files, path("GROW.DAT"));
  RecordBuffer record;
  record.bytes.fill(0x55);
  file.writeRecord(5, 10, record);
  EXPECT_EQ(file.size(), 60u);
  file.close();
  Bytes bytes = board.readData("GROW.DAT");
  ASSERT_EQ(bytes.size(), 60u);
  EXPECT_EQ(bytes[50], 0x55);
  EXPECT_EQ(bytes[59], 0x55);
}

// Bytes copied from another file straight into the window are the bytes a
// read and a write would give, wherever they go; what the window cannot
// take is left to the caller; a read past the source's end writes nothing.
TEST_F(RecordFileTest, BytesCopiedFromAnotherFileAreWrittenAsTheyWereRead) {
  Bytes source(200000);
  std::iota(source.begin(), source.end(), std::uint8_t{0});
  board.writeData("FROM.DAT", source);
  RecordFile from = RecordFile::open(*files, path("FROM.DAT"), OpenMode::kReadOnly);
  RecordFile to = RecordFile::create(*files, path("TO.DAT"));
  Bytes expected;
  auto copy = [&](std::uint64_t at, std::size_t count) {
    ASSERT_TRUE(to.copyFrom(from, at, expected.size(), count)) << at << " " << count;
    expected.insert(expected.end(), source.begin() + static_cast<std::ptrdiff_t>(at),
                    source.begin() + static_cast<std::ptrdiff_t>(at + count));
  };
  copy(0, 100);
  copy(5000, 1);
  copy(70000, 65536);  // past the window: a new one
  copy(3, 60000);
  EXPECT_FALSE(to.copyFrom(from, 0, expected.size(), 65537));
  EXPECT_FALSE(to.copyFrom(to, 0, expected.size(), 10));
  EXPECT_EQ(errorOf([&] { to.copyFrom(from, 199990, expected.size(), 11); }), 100);
  EXPECT_EQ(to.size(), expected.size());
  Bytes back(expected.size());
  to.read(0, back.data(), back.size());
  EXPECT_EQ(back, expected);
  to.close();
  EXPECT_EQ(board.readData("TO.DAT"), expected);
}

// bytesAt gives what read() gives: records that straddle a window's end,
// more than a window, bytes read ahead, pending writes, and past the end
// error 100.
TEST_F(RecordFileTest, BytesWhereTheyLieAreTheBytesAReadGives) {
  Bytes source(200000);
  std::iota(source.begin(), source.end(), std::uint8_t{7});
  board.writeData("LIST.DAT", source);
  RecordFile file = RecordFile::open(*files, path("LIST.DAT"), OpenMode::kReadWrite);
  auto same = [&](std::uint64_t at, std::size_t count) {
    const std::uint8_t* bytes = file.bytesAt(at, count);
    ASSERT_TRUE(std::equal(bytes, bytes + count, source.begin() + static_cast<std::ptrdiff_t>(at)))
        << at << " " << count;
  };
  for (std::uint64_t record = 0; record < 1000; ++record)
    same(record * 185, 185);
  same(150000, 70000 - 20001);
  same(10, 65537);
  file.readAhead({3, 1}, 185);
  same(3 * 185, 185);
  same(185, 185);
  source[500] = 0xAA;
  file.write(500, &source[500], 1);
  same(400, 185);
  EXPECT_EQ(errorOf([&] { file.bytesAt(199900, 185); }), 100);
  file.close();
}

TEST_F(RecordFileTest, ReadsSeeEarlierWritesAndIntegersKeepTheirWidth) {
  board.writeData("MIX.DAT", Bytes(100000, 0));
  RecordFile file = RecordFile::open(*files, path("MIX.DAT"), OpenMode::kReadWrite);
  file.writeInteger(0x123456, 3, 3);
  file.writeInteger(-2, 99990, 4);  // far from the first write
  EXPECT_EQ(file.readInteger(3, 3), 0x123456);
  EXPECT_EQ(file.readInteger(4, 1), 0x34);
  EXPECT_EQ(file.readInteger(99990, 4), -2);
  file.writeRecordCount(65535);
  EXPECT_EQ(file.readRecordCount(), 65535);
  file.writeInteger(9, 100000, 1);  // one byte past the end
  EXPECT_EQ(file.size(), 100001u);
  file.close();
  Bytes bytes = board.readData("MIX.DAT");
  ASSERT_EQ(bytes.size(), 100001u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[3], 0x56);
  EXPECT_EQ(bytes[99993], 0xFF);
  EXPECT_EQ(bytes[100000], 9);
}

// Cutting a file writes what is pending first: the write before the cut
// lands, the one beyond it is gone, and the window forgets what the file
// no longer holds.
TEST_F(RecordFileTest, TruncateKeepsWhatLiesBeforeTheCut) {
  board.writeData("CUT.DAT", Bytes(10, 1));
  RecordFile file = RecordFile::open(*files, path("CUT.DAT"), OpenMode::kReadWrite);
  EXPECT_EQ(file.readInteger(8, 2), 0x0101);
  file.writeInteger(7, 2, 1);
  file.writeInteger(9, 12, 1);
  file.truncate(4);
  EXPECT_EQ(file.size(), 4u);
  EXPECT_EQ(errorOf([&] { file.readInteger(8, 2); }), 100);
  EXPECT_EQ(file.readInteger(2, 1), 7);
  file.truncate(6);  // longer again: zero bytes
  EXPECT_EQ(file.readInteger(4, 2), 0);
  file.close();
  EXPECT_EQ(board.readData("CUT.DAT"), (Bytes{1, 1, 7, 1, 0, 0}));
}

TEST_F(RecordFileTest, ADiskThatTakesNotAllIsError101) {
  testing::FaultFileSystem faults(*files);
  faults.setDiskRoom(100);
  RecordFile file = RecordFile::create(faults, path("FULL.DAT"));
  RecordBuffer record;
  file.writeRecord(0, 60, record);
  EXPECT_EQ(errorOf([&] {
              file.writeRecord(1, 60, record);
              file.close();
            }),
            101);
}

TEST_F(RecordFileTest, AFailedOperationCarriesItsErrorNumber) {
  board.writeData("ONE.DAT", Bytes{1, 2});
  testing::FaultFileSystem faults(*files);
  faults.failAt(3, 5);  // open, size, then the read
  EXPECT_EQ(errorOf([&] {
              RecordFile file = RecordFile::open(faults, path("ONE.DAT"), OpenMode::kReadOnly);
              file.readRecordCount();
            }),
            5);
}

TEST_F(RecordFileTest, RecordsReadAheadComeInTheOrderAnnouncedFromFewReads) {
  // Record r of 50 bytes holds r in its first four bytes and r mod 251 after.
  constexpr std::size_t kSize = 50;
  constexpr std::uint64_t kCount = 20000;
  Bytes bytes((kCount + 1) * kSize);
  for (std::uint64_t r = 1; r <= kCount; ++r) {
    for (std::size_t i = 0; i < kSize; ++i)
      bytes[r * kSize + i] = static_cast<std::uint8_t>(i < 4 ? r >> (8 * i) : r % 251);
  }
  board.writeData("MANY.DAT", bytes);
  std::vector<std::uint64_t> order(kCount);
  std::iota(order.begin(), order.end(), 1);
  std::shuffle(order.begin(), order.end(), std::mt19937(5));

  testing::FaultFileSystem faults(*files);
  RecordFile file = RecordFile::open(faults, path("MANY.DAT"), OpenMode::kReadWrite);
  file.readAhead(order, kSize);
  const int before = faults.operations();
  RecordBuffer record;
  for (std::size_t k = 0; k < order.size(); ++k) {
    file.readRecord(order[k], kSize, record);
    ASSERT_EQ(decodeIntegerValue(record, 0, 4), static_cast<std::int32_t>(order[k]));
    ASSERT_EQ(record.bytes[49], order[k] % 251) << k;
    // Reads that were not announced do not disturb those that were.
    if (k % 1000 == 0) {
      EXPECT_EQ(file.readRecordCount(), 0);
    }
  }
  EXPECT_LT(faults.operations() - before, 100) << "a read per record";

  // A write is seen by the announced reads after it.
  file.readAhead({3, 2}, kSize);
  file.readRecord(3, kSize, record);
  RecordBuffer changed;
  changed.bytes.fill(0xAB);
  file.writeRecord(2, kSize, changed);
  file.readRecord(2, kSize, record);
  EXPECT_EQ(record.bytes[0], 0xAB);

  file.readAhead({kCount + 5}, kSize);
  EXPECT_EQ(errorOf([&] { file.readRecord(kCount + 5, kSize, record); }), 100);
}

}  // namespace
}  // namespace voziza
