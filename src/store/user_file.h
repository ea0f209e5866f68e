// ZPUSER.DAT, the user base: 255-byte records, the users in records 1 to N.
//
// Record 0 holds the count N in bytes 0-1; after a user base pack it also
// holds the letter index (slot k of letter k at byte 6 x k) and N + 1 at
// byte 162. Only `name`, `deleteMark` and `lastCallDate` mean anything here;
// every other field belongs to the board and is carried through unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/record_file.h"
#include "store/record_layout.h"

namespace voziza {

constexpr std::size_t kUserRecordSize = 255;
constexpr std::uint64_t kLetterIndexSlotSize = 6;  // slot k at byte 6 x k, k = 1 to 26
constexpr std::uint64_t kUserCountPlusOneOffset = 162;

struct UserRecord {
  std::string name;  // 20
  std::string text10a;
  std::string text1a;
  std::string text1b;
  std::string text1c;
  std::string text18;
  std::string text30a;
  std::string text35;
  std::string text10b;
  std::string deleteMark;    // "D" = deleted
  std::string lastCallDate;  // MM-DD-YY; "00-00-00" never expires
  std::string text1d;
  std::string text1e;
  std::string number2a;  // 2-byte unsigned, as decimal text
  std::string number2b;
  std::array<std::string, 6> number1;  // six 1-byte unsigned numbers
  std::string number3;                 // 3-byte unsigned
  std::string text30b;
  std::string tailBytes;  // 75 raw bytes
};

const RecordLayout<UserRecord>& userLayout();

inline UserRecord readUser(RecordFile& file, std::uint64_t recordNumber) {
  return readLayoutRecord(file, recordNumber, userLayout());
}
inline void writeUser(RecordFile& file, std::uint64_t recordNumber, const UserRecord& user) {
  writeLayoutRecord(file, recordNumber, userLayout(), user);
}

// User n with only what a pack decides on: name, deleteMark and
// lastCallDate; every other field is left empty.
inline UserRecord readUserSummary(RecordFile& file, std::uint64_t recordNumber) {
  return readLayoutFields(file, recordNumber, userLayout(),
                          {&UserRecord::name, &UserRecord::deleteMark, &UserRecord::lastCallDate});
}

// The same, read into `user`, whose strings keep their room from one user to
// the next: for a pass over every user.
inline void readUserSummaryInto(RecordFile& file, std::uint64_t recordNumber, UserRecord& user) {
  readLayoutFieldsInto(file, recordNumber, userLayout(),
                       {&UserRecord::name, &UserRecord::deleteMark, &UserRecord::lastCallDate},
                       user);
}

// For a pack that carries users over unchanged without decoding them: the
// name in a user record read whole (RecordFile::readRecord), valid while the
// buffer is, and the record written as user m, every field as readUser and
// writeUser would carry it.
inline std::string_view userNameOf(const RecordBuffer& read) {
  return textFieldView(read, userLayout(), &UserRecord::name);
}
// User n's name, as userNameOf gives it, where it lies in the file's
// window: valid until the next call on the file.
inline std::string_view readUserName(RecordFile& file, std::uint64_t n) {
  static const Field<UserRecord>& name = *textFieldOf(userLayout(), &UserRecord::name);
  return decodeTextView(file.bytesAt(n * kUserRecordSize, kUserRecordSize), name.offset,
                        name.width);
}
inline void writeUserAsRead(RecordFile& file, std::uint64_t m, const RecordBuffer& read) {
  writeRecordAsRead(file, m, userLayout(), read);
}

inline bool isDeleted(const UserRecord& user) {
  return user.deleteMark == "D";
}

}  // namespace voziza
