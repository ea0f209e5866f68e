// The board's data files as bytes, built from plain descriptions.
//
// This is the board's side of the formats, written independently of the
// packer's own record layer, so that tests compare what the packer writes
// against bytes that its code did not produce. Used by the test fixtures,
// voziza-sample and the benchmarks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voziza::board {

using Bytes = std::vector<std::uint8_t>;

// One record's bytes under construction; every byte starts as zero.
class Record {
 public:
  explicit Record(std::size_t size) : bytes_(size, 0) {}
  // The text's bytes at the offset (the zeros behind it are its NUL padding).
  Record& text(std::size_t offset, std::string_view text);
  // A little-endian integer of 1 to 4 bytes.
  Record& integer(std::size_t offset, int width, std::uint32_t value);
  Record& raw(std::size_t offset, const Bytes& bytes);
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// A record file: record 0 holds `count` in bytes 0-1 and zeros, then the records.
Bytes recordFile(std::size_t recordSize, const std::vector<Bytes>& records);
Bytes recordFile(std::size_t recordSize, std::uint16_t count, const std::vector<Bytes>& records);
void append(Bytes& to, const Bytes& from);

// ZPUSER.DAT
struct User {
  std::string name;
  std::string deleteMark;  // "D" deletes
  std::string lastCallDate = "01-01-93";
  std::string text10a, text1a, text1b, text1c, text18, text30a, text35, text10b, text1d, text1e;
  std::uint16_t number2a = 0, number2b = 0;
  std::array<std::uint8_t, 6> number1{};
  std::uint32_t number3 = 0;
  std::string text30b;
  Bytes tail;  // up to 75 bytes at offset 180
};
constexpr std::size_t kUserSize = 255;
Bytes userRecord(const User& user);
// Record 0 with the count (and nothing else), then the users.
Bytes userFile(const std::vector<User>& users);
// As a user base pack leaves it, for users given in name order: record 0
// also holds the letter index (slot k at byte 6 x k: the first user whose
// upper-cased name begins with the k-th letter or a later character, else
// the last user; 1 in every slot for no users) and the count + 1 at 162.
Bytes packedUserFile(const std::vector<User>& users);

// ZPHEADER.n and ZPMSG.n
struct Message {
  std::string text1;
  std::string status;  // "D" deleted, "P" private
  std::string readFlag = "N";
  std::string from = "SYSOP";
  std::string to = "ALL";
  std::string text40;
  std::string date = "01-01-93";
  std::string text10;
  Bytes tail;                   // up to 29 bytes at offset 111
  std::string text = "Hello.";  // the message text
  bool noText = false;          // textStart = textEnd = 0
};
constexpr std::size_t kMessageHeaderSize = 140;
struct MessageBaseFiles {
  Bytes headers;  // ZPHEADER.n
  Bytes texts;    // ZPMSG.n
};
// The texts back to back in message order, each header pointing at its own.
MessageBaseFiles messageBase(const std::vector<Message>& messages);
Bytes messageHeader(const Message& message, std::int32_t textStart, std::int32_t textEnd);

// ZPINDEX.n
struct MailEntry {
  std::uint16_t pointer = 0;
  std::uint8_t newMail = 0;
};
// The count (3 bytes wide, as the packers write it) and the entries.
Bytes mailIndex(const std::vector<MailEntry>& entries);

// ZPFILES.n
struct FileEntry {
  std::string deleteMark;
  std::string filePath;
  std::string text40a, text40b;
  std::string fileDate = "01-01-93";
  std::string text20, text10;
  std::uint32_t number3 = 0;
  Bytes tail;  // up to 6 bytes at offset 204
};
constexpr std::size_t kFileEntrySize = 210;
Bytes fileEntryRecord(const FileEntry& entry);
Bytes fileEntries(const std::vector<FileEntry>& entries);

// The four lists. `mark` is the deletion mark ("D" deletes); `fill`
// tags the record's other fields so that a test can tell records apart.
constexpr std::size_t kListRecordSize = 115;
constexpr std::size_t kDoorRecordSize = 185;
Bytes fileBaseRecord(std::string_view mark, std::string_view name);
Bytes messageBaseRecord(std::string_view firstByte, std::string_view mark, std::string_view name);
Bytes bulletinRecord(std::string_view mark, std::string_view name);
Bytes doorRecord(std::string_view mark, std::string_view name);

// ZEPHRANE.KRC: at least 85 bytes, the data directory's characters in bytes 15 to 79.
Bytes compiledScript(std::string_view dataDirectory);
// ZEPHRANE.CFG: 207 bytes (or more), colours 1 to 5 in the low bytes at 197, 199 ... 205.
Bytes boardConfiguration(const std::array<std::uint8_t, 5>& colours);

}  // namespace voziza::board
