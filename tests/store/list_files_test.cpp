#include "store/list_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;

// A list layout as the board's records have it: where its text fields and
// its raw block lie, where its mark is, and the list's own operations.
struct ListLayoutCase {
  const char* file;
  std::size_t recordSize;
  std::vector<std::pair<std::size_t, std::size_t>> textFields;  // offset, width
  std::pair<std::size_t, std::size_t> rawBlock;
  std::size_t markOffset;
  // Reads record 1 of `from` and writes it as record 2 of `to`; whether it is deleted.
  bool (*copy)(RecordFile& from, RecordFile& to);
};

template <auto readRecord, auto writeRecord>
bool copyRecord(RecordFile& from, RecordFile& to) {
  auto record = readRecord(from, 1);
  writeRecord(to, 2, record);
  return isDeleted(record);
}

const ListLayoutCase kLayouts[] = {
    {"ZPFBASE.DAT",
     115,
     {{0, 1}, {1, 20}, {21, 64}},
     {85, 30},
     0,
     copyRecord<readFileBaseRecord, writeFileBaseRecord>},
    {"ZPMBASE.DAT",
     115,
     {{0, 1}, {1, 1}, {2, 14}},
     {16, 99},
     1,
     copyRecord<readMessageBaseRecord, writeMessageBaseRecord>},
    {"ZPBLTS.DAT",
     115,
     {{0, 1}, {1, 64}, {65, 45}},
     {110, 5},
     0,
     copyRecord<readBulletinRecord, writeBulletinRecord>},
    {"ZPDOORS.DAT",
     185,
     {{0, 1}, {1, 64}, {65, 45}, {110, 64}, {174, 8}},
     {182, 3},
     0,
     copyRecord<readDoorRecord, writeDoorRecord>},
};

class ListFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files = board.makeFileSystem();
    std::filesystem::create_directories(board.dataPath(""));
  }
  std::string path(const std::string& name) { return std::string("C:\\ZEPH\\DATA\\") + name; }

  // Record 1 of a one-record list with these bytes, copied by the list's
  // operations into record 2 of a new file: whether it read as deleted, and
  // the bytes of the copy.
  std::pair<bool, Bytes> roundTrip(const ListLayoutCase& layout, const Bytes& record) {
    board.writeData(layout.file, board::recordFile(layout.recordSize, {record}));
    RecordFile from = RecordFile::open(*files, path(layout.file), OpenMode::kReadOnly);
    RecordFile to = RecordFile::create(*files, path("COPY.DAT"));
    bool deleted = layout.copy(from, to);
    to.close();
    Bytes copied = board.readData("COPY.DAT");
    return {deleted, Bytes(copied.begin() + static_cast<std::ptrdiff_t>(2 * layout.recordSize),
                           copied.end())};
  }

  testing::TestBoard board;
  std::unique_ptr<PosixFileSystem> files;
};

// Every text field holds letters, a NUL and more letters; the raw block any
// bytes. The copy keeps each field's letters before the NUL and clears the
// rest of the field, and carries the raw block byte for byte: so every field
// lies at its offset with its width.
TEST_F(ListFilesTest, EveryFieldLiesWhereTheBoardPutsIt) {
  for (const ListLayoutCase& layout : kLayouts) {
    SCOPED_TRACE(layout.file);
    board::Record record(layout.recordSize);
    board::Record expected(layout.recordSize);
    for (auto [offset, width] : layout.textFields) {
      if (width == 1) {
        record.text(offset, "Q");
        expected.text(offset, "Q");
        continue;
      }
      std::string letters(width, 'a' + static_cast<char>(offset % 26));
      letters[width / 2] = '\0';
      record.raw(offset, Bytes(letters.begin(), letters.end()));
      expected.text(offset, letters.substr(0, width / 2));
    }
    Bytes raw(layout.rawBlock.second);
    for (std::size_t i = 0; i < raw.size(); ++i)
      raw[i] = i % 3 == 0 ? 0 : static_cast<std::uint8_t>(0xF0 + i);
    record.raw(layout.rawBlock.first, raw);
    expected.raw(layout.rawBlock.first, raw);

    auto [deleted, copy] = roundTrip(layout, record.bytes());
    EXPECT_FALSE(deleted);
    EXPECT_EQ(copy, expected.bytes()) << testing::firstDifference(expected.bytes(), copy);
  }
}

TEST_F(ListFilesTest, OnlyACapitalDAtTheMarkDeletes) {
  struct Mark {
    std::size_t offset;  // 0 or 1: the mark's offset in ZPFBASE.DAT or ZPMBASE.DAT
    const char* text;
    bool deleted;
  };
  const Mark kMarks[] = {{0, "D", true},  {0, "d", false}, {0, "", false},
                         {0, " ", false}, {1, "D", true},  {1, "x", false}};
  for (const ListLayoutCase& layout : kLayouts) {
    for (const Mark& mark : kMarks) {
      SCOPED_TRACE(std::string(layout.file) + " mark '" + mark.text + "' at " +
                   std::to_string(mark.offset));
      Bytes record = board::Record(layout.recordSize).text(mark.offset, mark.text).bytes();
      bool atTheMark = mark.offset == layout.markOffset;
      EXPECT_EQ(roundTrip(layout, record).first, mark.deleted && atTheMark);
    }
  }
}

// The packs judge a record by its bytes: that test must be the one on the
// decoded mark, for every byte there and after it.
TEST_F(ListFilesTest, TheMarkJudgedOnTheBytesDeletesAsTheDecodedMark) {
  for (std::size_t width : {std::size_t{1}, std::size_t{2}}) {
    for (unsigned first = 0; first < 256; ++first) {
      for (unsigned second : {0U, 1U, 68U, 255U}) {
        RecordBuffer buffer;
        buffer.bytes[3] = static_cast<std::uint8_t>(first);
        buffer.bytes[4] = static_cast<std::uint8_t>(second);
        FileBaseRecord record;
        record.deleteMark = decodeText(buffer, 3, width);
        EXPECT_EQ(isDeletedMark(buffer, 3, width), isDeleted(record))
            << "width " << width << ", bytes " << first << " " << second;
      }
    }
  }
}

}  // namespace
}  // namespace voziza
