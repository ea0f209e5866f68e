/*
 * Checks how message headers and message texts pass between RecordFile and MessageHeaderRecord,
 * comparing against bytes that the board helpers build on their own. Headers are read from one
 * file, written to another and compared with the whole stored file. Texts travel through a buffer
 * between readMessageText and writeMessageText, with the header telling the first where to read
 * and receiving the new place from the second. Ranges that don't fit the file must end in a
 * RuntimeError.
 */
#include "store/message_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/termination.h"
#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;

class MessageFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files = board.makeFileSystem();
    std::filesystem::create_directories(board.dataPath(""));
  }
  // RecordFile opens by this DOS path, while board.writeData and board.readData take the bare
  // name; both reach the same file.
  std::string path(const std::string& name) { return std::string("C:\\ZEPH\\DATA\\") + name; }

  testing::TestBoard board;
  std::unique_ptr<PosixFileSystem> files;
};

board::Message everyField() {
  board::Message message;
  message.text1 = "x";
  message.status = "P";
  message.readFlag = "Y";
  message.from = "ABCDEFGHIJKLMNOPQRST";  // 20 characters, no NUL
  message.to = "@USER";
  message.text40 = std::string(40, 'w');
  message.date = "07-14-93";
  message.text10 = "0123456789";
  // The tail is 29 raw bytes: 6 here and 23 from the loop. NULs in the middle and values above 127
  // show that it isn't cut like a text. In the loop b * 11 wraps at 256, so 28 gives 308 and is
  // stored as 52.
  message.tail = Bytes{0, 1, 0xFF, 0, 0x80, 7};
  for (std::uint8_t b = 6; b < 29; ++b)
    message.tail.push_back(static_cast<std::uint8_t>(b * 11));
  return message;
}

TEST_F(MessageFilesTest, AHeaderReadAndWrittenBackKeepsEveryFieldAndNulsItsTextTails) {
  Bytes stored = board::messageHeader(everyField(), 300, 12345);
  Bytes withTail = stored;
  // Bytes behind the first NUL of a text field are no part of its value.
  withTail[23 + 5] = 0;
  // The "to" field starts at byte 23 and "@USER" fills five bytes, so this byte lies two behind
  // its NUL. The header must still read as "@USER", and the copy must have zero here.
  withTail[23 + 7] = 'Z';
  withTail[91 + 9] = 'q';  // "07-14-93" NUL ...
  board.writeData("H.DAT", board::recordFile(kMessageHeaderSize, {withTail}));

  RecordFile file = RecordFile::open(*files, path("H.DAT"), OpenMode::kReadOnly);
  MessageHeaderRecord header = readMessageHeader(file, 1);
  file.close();
  EXPECT_EQ(header.text1, "x");
  EXPECT_EQ(header.status, "P");
  EXPECT_EQ(header.readFlag, "Y");
  EXPECT_EQ(header.from, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(header.to, "@USER");
  EXPECT_EQ(header.textStart, 300);
  EXPECT_EQ(header.textEnd, 12345);
  EXPECT_EQ(header.date, "07-14-93");
  EXPECT_EQ(header.text10, "0123456789");

  RecordFile copy = RecordFile::create(*files, path("COPY.DAT"));
  writeMessageHeader(copy, header, 2);
  copy.close();
  // Records 0 and 1 stay zero; the header is record 2.
  Bytes expected(2 * kMessageHeaderSize + stored.size(), 0);
  // The comparison is with `stored`, not `withTail`: the 'Z' and 'q' that were in the input must
  // not reach the copy.
  std::copy(stored.begin(), stored.end(), expected.begin() + 2 * kMessageHeaderSize);
  Bytes written = board.readData("COPY.DAT");
  EXPECT_EQ(written, expected) << testing::firstDifference(expected, written);
}

TEST_F(MessageFilesTest, TextOffsetsAreSigned32BitValues) {
  // The lowest 32-bit value is written as a subtraction because 2147483648 doesn't fit an int
  // before the minus sign is applied.
  board.writeData("H.DAT", board::recordFile(kMessageHeaderSize,
                                             {board::messageHeader({}, -1, -2147483647 - 1)}));
  RecordFile file = RecordFile::open(*files, path("H.DAT"), OpenMode::kReadOnly);
  MessageHeaderRecord header = readMessageHeader(file, 1);
  EXPECT_EQ(header.textStart, -1);
  EXPECT_EQ(header.textEnd, -2147483647 - 1);
}

TEST_F(MessageFilesTest, TextsAreCopiedWholeAndTheHeaderFollowsThem) {
  struct Case {
    const char* what;
    std::int32_t start;
    std::int32_t length;
  };
  const Case cases[] = {
      {"an empty text", 7, 0},
      {"a text at offset 0", 0, 5},
      {"a text longer than the board's buffer", 100, 12000},
  };
  Bytes old(12200);
  // The pattern repeats only after 256 bytes, so a copy that starts a few bytes off gives
  // different contents.
  for (std::size_t i = 0; i < old.size(); ++i)
    old[i] = static_cast<std::uint8_t>(i * 7 + 3);
  board.writeData("OLD.MSG", old);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordFile from = RecordFile::open(*files, path("OLD.MSG"), OpenMode::kReadOnly);
    RecordFile to = RecordFile::create(*files, path("NEW.MSG"));
    to.write(0, old.data(), 40);  // the text goes behind what is there
    MessageHeaderRecord header;
    header.textStart = c.start;
    header.textEnd = c.start + c.length;
    std::vector<std::uint8_t> text;
    // Reading has to come first, since writeMessageText replaces the header's offsets with those
    // in the new file: for the second case 0 to 5 becomes 40 to 45.
    readMessageText(from, header, text);
    writeMessageText(to, header, text, 40);
    to.close();
    EXPECT_EQ(header.textStart, 40);
    EXPECT_EQ(header.textEnd, 40 + c.length);
    Bytes expected(old.begin(), old.begin() + 40);
    expected.insert(expected.end(), old.begin() + c.start, old.begin() + c.start + c.length);
    EXPECT_EQ(board.readData("NEW.MSG"), expected);
  }
}

TEST_F(MessageFilesTest, ADamagedTextRangeEndsTheRunWithError100) {
  board.writeData("OLD.MSG", Bytes(50, 1));
  struct Range {
    std::int32_t start;
    std::int32_t end;
  };
  // One range starts below zero, one ends before it starts, and one runs past the file's 50 bytes.
  for (Range range : {Range{-1, 10}, Range{20, 10}, Range{40, 60}}) {
    RecordFile file = RecordFile::open(*files, path("OLD.MSG"), OpenMode::kReadOnly);
    MessageHeaderRecord header;
    header.textStart = range.start;
    header.textEnd = range.end;
    std::vector<std::uint8_t> text;
    try {
      readMessageText(file, header, text);
      // Reaching this line means nothing was thrown. ADD_FAILURE records that and lets the
      // remaining ranges run.
      ADD_FAILURE() << range.start << " to " << range.end << " was read";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.errorNumber, 100) << range.start << " to " << range.end;
    }
  }
}

}  // namespace
}  // namespace voziza
