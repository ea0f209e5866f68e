/*
 * Checks that user records survive the way from bytes to UserRecord and back. Expected bytes come
 * from the board helpers, so the offsets in readUser and writeUser are tested against a second
 * description of the record. The fixture's readBack and written each go through a real file and
 * use record 1, which leaves record 0 in front of it. The remaining tests cover cut texts, empty
 * fields, the delete mark and a read past the end.
 */
#include "store/user_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/termination.h"
#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;

// A user whose every field is full: texts as wide as their fields (no NUL
// at all), integers at the top of their ranges, a tail of 75 bytes.
board::User fullUser() {
  board::User user;
  user.name = "ABCDEFGHIJKLMNOPQRST";
  user.text10a = "0123456789";
  user.text1a = "a";
  user.text1b = "b";
  user.text1c = "c";
  user.text18 = "eighteen-character";
  user.text30a = "thirty-characters-of-address-1";
  user.text35 = "thirty-five-characters-of-password!";
  user.text10b = "ten-chars!";
  user.deleteMark = "X";
  user.lastCallDate = "07-14-93";
  user.text1d = "d";
  user.text1e = "e";
  // UserRecord holds its numbers as decimal text, and this one must come back as "65535". Reading
  // the two bytes as signed would give -1.
  user.number2a = 65535;
  user.number2b = 1;
  // 127, 128 and 255 lie on both sides of a byte's sign bit, so a signed read would show up here.
  user.number1 = {255, 0, 1, 127, 128, 254};
  user.number3 = 16777215;
  user.text30b = "thirty-characters-of-text-30b!";
  // The tail begins with NUL and goes on with 255, 254 and so on down to 182. Treating it as text
  // would end it at once and lose all 75 bytes.
  for (int i = 0; i < 75; ++i)
    user.tail.push_back(static_cast<std::uint8_t>(i == 0 ? 0 : 256 - i));
  return user;
}

class UserFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files = board.makeFileSystem();
    std::filesystem::create_directories(board.dataPath(""));
  }
  std::string path(const std::string& name) { return std::string("C:\\ZEPH\\DATA\\") + name; }

  // Record 1 of a file holding the user's bytes, read with readUser.
  UserRecord readBack(const Bytes& record) {
    board.writeData("IN.DAT", board::recordFile(kUserRecordSize, {record}));
    RecordFile file = RecordFile::open(*files, path("IN.DAT"), OpenMode::kReadOnly);
    return readUser(file, 1);
  }
  // The 255 bytes that writeUser gives the user as record 1.
  Bytes written(const UserRecord& user) {
    {
      RecordFile file = RecordFile::create(*files, path("OUT.DAT"));
      writeUser(file, 1, user);
      // Closed before the file is read back, because RecordFile may still hold writes that haven't
      // reached the disk.
      file.close();
    }
    Bytes bytes = board.readData("OUT.DAT");
    EXPECT_EQ(bytes.size(), 2 * kUserRecordSize);
    // Record 0 takes the first 255 of the 510 bytes and is skipped.
    return Bytes(bytes.begin() + kUserRecordSize, bytes.end());
  }

  testing::TestBoard board;
  std::unique_ptr<PosixFileSystem> files;
};

TEST_F(UserFileTest, EveryFieldIsReadFromItsOffsetAndWrittenBackByteForByte) {
  board::User full = fullUser();
  Bytes record = board::userRecord(full);
  UserRecord user = readBack(record);
  EXPECT_EQ(user.name, full.name);
  EXPECT_EQ(user.text10a, full.text10a);
  EXPECT_EQ(user.text1a + user.text1b + user.text1c, "abc");
  EXPECT_EQ(user.text18, full.text18);
  EXPECT_EQ(user.text30a, full.text30a);
  EXPECT_EQ(user.text35, full.text35);
  EXPECT_EQ(user.text10b, full.text10b);
  EXPECT_EQ(user.deleteMark, "X");
  EXPECT_EQ(user.lastCallDate, "07-14-93");
  EXPECT_EQ(user.text1d + user.text1e, "de");
  EXPECT_EQ(user.number2a, "65535");
  EXPECT_EQ(user.number2b, "1");
  EXPECT_EQ(user.number1, (std::array<std::string, 6>{"255", "0", "1", "127", "128", "254"}));
  EXPECT_EQ(user.number3, "16777215");
  EXPECT_EQ(user.text30b, full.text30b);
  // The string is built from iterators, so the NUL at its front is kept and counted.
  EXPECT_EQ(user.tailBytes, std::string(full.tail.begin(), full.tail.end()));

  Bytes again = written(user);
  EXPECT_EQ(again, record) << testing::firstDifference(record, again);
}

TEST_F(UserFileTest, BytesBehindTheFirstNulOfATextFieldComeBackAsNul) {
  Bytes record = board::userRecord(fullUser());
  // The name occupies bytes 0 to 19, so a NUL at 3 leaves three letters of it.
  record[3] = 0;    // name: "ABC", then NUL, then "EFG..."
  record[128] = 0;  // lastCallDate: "0", NUL, "-14-93"
  UserRecord user = readBack(record);
  EXPECT_EQ(user.name, "ABC");
  EXPECT_EQ(user.lastCallDate, "0");

  Bytes expected = record;
  std::fill(expected.begin() + 3, expected.begin() + 20, 0);
  // The date field is bytes 127 to 134. Its first character stays and the other seven become zero,
  // the same as for the name above.
  std::fill(expected.begin() + 128, expected.begin() + 135, 0);
  Bytes again = written(user);
  EXPECT_EQ(again, expected) << testing::firstDifference(expected, again);
}

TEST_F(UserFileTest, AnAllEmptyUserIsZeroBytes) {
  // Fields without a value, the numbers among them, are stored as zero bytes and not as blanks or
  // the digit "0".
  EXPECT_EQ(written(UserRecord{}), Bytes(kUserRecordSize, 0));
}

TEST_F(UserFileTest, OnlyACapitalDDeletes) {
  // The mark is compared exactly: a small "d", an empty mark and another letter all leave the user
  // in place.
  const struct {
    const char* mark;
    bool deleted;
  } cases[] = {{"D", true}, {"d", false}, {"", false}, {"X", false}};
  for (const auto& c : cases) {
    board::User user;
    user.name = "SOMEONE";
    user.deleteMark = c.mark;
    EXPECT_EQ(isDeleted(readBack(board::userRecord(user))), c.deleted) << c.mark;
  }
}

TEST_F(UserFileTest, AUserBeyondTheEndOfTheFileIsAShortRead) {
  // The file holds records 0 and 1, 510 bytes in all, so record 2 would start exactly at its end.
  board.writeData("IN.DAT", board::recordFile(kUserRecordSize, {board::userRecord({})}));
  RecordFile file = RecordFile::open(*files, path("IN.DAT"), OpenMode::kReadOnly);
  try {
    readUser(file, 2);
    FAIL() << "read past the end";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.errorNumber, 100);
  }
}

}  // namespace
}  // namespace voziza
