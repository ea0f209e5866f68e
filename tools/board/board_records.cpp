/*
 * Builds the byte images of the board's data files in memory; nothing is written to disk here. A
 * Record starts as zeros at its full size, and the chained text, integer and raw calls write at
 * fixed offsets, so where ranges overlap the later call wins. The per-record functions return one
 * such image, and recordFile puts a count record in front of a list of them. packedUserFile then
 * replaces that first record with one that also holds a letter index.
 */
#include "board/board_records.h"

#include <algorithm>

namespace voziza::board {

// Clips at the end of the record, not of the field: a longer text runs on into the next field, so
// callers keep to the field widths.
Record& Record::text(std::size_t offset, std::string_view text) {
  for (std::size_t i = 0; i < text.size() && offset + i < bytes_.size(); ++i) {
    bytes_[offset + i] = static_cast<std::uint8_t>(text[i]);
  }
  return *this;
}

// Drops the high bytes that do not fit: 0x12345 with width 2 is stored as 45 23. Unlike text and
// raw it does not check the end, so offset + width must stay within the record.
Record& Record::integer(std::size_t offset, int width, std::uint32_t value) {
  for (int i = 0; i < width; ++i) {
    bytes_[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  return *this;
}

Record& Record::raw(std::size_t offset, const Bytes& bytes) {
  for (std::size_t i = 0; i < bytes.size() && offset + i < bytes_.size(); ++i) {
    bytes_[offset + i] = bytes[i];
  }
  return *this;
}

void append(Bytes& to, const Bytes& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// The count is taken as given and may differ from the number of records. recordSize shapes record
// 0 alone; the records must already have that length.
Bytes recordFile(std::size_t recordSize, std::uint16_t count, const std::vector<Bytes>& records) {
  Bytes file = Record(recordSize).integer(0, 2, count).bytes();
  for (const Bytes& record : records)
    append(file, record);
  return file;
}

Bytes recordFile(std::size_t recordSize, const std::vector<Bytes>& records) {
  // The count wraps at 16 bits: 65536 records are counted as 0.
  return recordFile(recordSize, static_cast<std::uint16_t>(records.size()), records);
}

Bytes userRecord(const User& user) {
  Record record(kUserSize);
  record.text(0, user.name.substr(0, 20))
      .text(20, user.text10a)
      .text(30, user.text1a)
      .text(31, user.text1b)
      .text(32, user.text1c)
      .text(33, user.text18)
      .text(51, user.text30a)
      .text(81, user.text35)
      .text(116, user.text10b)
      .text(126, user.deleteMark)
      .text(127, user.lastCallDate)
      .text(135, user.text1d)
      .text(136, user.text1e)
      .integer(137, 2, user.number2a)
      .integer(139, 2, user.number2b);
  for (std::size_t i = 0; i < 6; ++i)
    record.integer(141 + i, 1, user.number1[i]);
  record.integer(147, 3, user.number3).text(150, user.text30b).raw(180, user.tail);
  return record.bytes();
}

Bytes userFile(const std::vector<User>& users) {
  std::vector<Bytes> records;
  for (const User& user : users)
    records.push_back(userRecord(user));
  return recordFile(kUserSize, records);
}

Bytes packedUserFile(const std::vector<User>& users) {
  Bytes file = userFile(users);
  const auto count = static_cast<std::uint32_t>(users.size());
  Record header(kUserSize);
  // The slot for Z ends at byte 157, which leaves 162 free. The count is set again because this
  // header replaces the whole of record 0.
  header.integer(0, 2, count).integer(162, 2, count + 1);
  for (std::uint32_t k = 1; k <= 26; ++k) {
    const auto letter = static_cast<unsigned char>('A' + k - 1);
    std::uint32_t slot = count == 0 ? 1 : count;
    for (std::uint32_t i = 0; i < count; ++i) {
      std::string name = users[i].name;
      auto first = static_cast<unsigned char>(name.empty() ? 0 : name[0]);
      if (first >= 'a' && first <= 'z') first = static_cast<unsigned char>(first - 'a' + 'A');
      // With ADAM, bob and Linda, A gets 1, B gets 2 and C to L get 3; M to Z find no name and
      // keep the fallback, also 3. A name that is empty or begins with a digit is below A and is
      // passed over.
      if (first >= letter) {
        slot = i + 1;
        break;
      }
    }
    header.integer(6 * k, 2, slot);
  }
  std::copy(header.bytes().begin(), header.bytes().end(), file.begin());
  return file;
}

Bytes messageHeader(const Message& message, std::int32_t textStart, std::int32_t textEnd) {
  return Record(kMessageHeaderSize)
      .text(0, message.text1)
      .text(1, message.status)
      .text(2, message.readFlag)
      .text(3, message.from)
      .text(23, message.to)
      .text(43, message.text40)
      .integer(83, 4, static_cast<std::uint32_t>(textStart))
      .integer(87, 4, static_cast<std::uint32_t>(textEnd))
      .text(91, message.date)
      .text(101, message.text10)
      .raw(111, message.tail)
      .bytes();
}

MessageBaseFiles messageBase(const std::vector<Message>& messages) {
  MessageBaseFiles files;
  std::vector<Bytes> headers;
  for (const Message& message : messages) {
    if (message.noText) {
      headers.push_back(messageHeader(message, 0, 0));
      continue;
    }
    // The end is exclusive: two texts of 6 bytes get 0 to 6 and 6 to 12.
    auto start = static_cast<std::int32_t>(files.texts.size());
    files.texts.insert(files.texts.end(), message.text.begin(), message.text.end());
    headers.push_back(messageHeader(message, start, static_cast<std::int32_t>(files.texts.size())));
  }
  files.headers = recordFile(kMessageHeaderSize, headers);
  return files;
}

Bytes mailIndex(const std::vector<MailEntry>& entries) {
  // recordFile does not fit here, because its count is 2 bytes wide; this one fills all 3 bytes of
  // record 0.
  Bytes index = Record(3).integer(0, 3, static_cast<std::uint32_t>(entries.size())).bytes();
  for (const MailEntry& entry : entries) {
    append(index, Record(3).integer(0, 2, entry.pointer).integer(2, 1, entry.newMail).bytes());
  }
  return index;
}

Bytes fileEntryRecord(const FileEntry& entry) {
  return Record(kFileEntrySize)
      .text(0, entry.deleteMark)
      .text(1, entry.filePath)
      .text(81, entry.text40a)
      .text(121, entry.text40b)
      .text(161, entry.fileDate)
      .text(171, entry.text20)
      .text(191, entry.text10)
      .integer(201, 3, entry.number3)
      .raw(204, entry.tail)
      .bytes();
}

Bytes fileEntries(const std::vector<FileEntry>& entries) {
  std::vector<Bytes> records;
  for (const FileEntry& entry : entries)
    records.push_back(fileEntryRecord(entry));
  return recordFile(kFileEntrySize, records);
}

Bytes fileBaseRecord(std::string_view mark, std::string_view name) {
  return Record(kListRecordSize)
      .text(0, mark)
      .text(1, name)
      .text(21, std::string("Files of ") + std::string(name))
      .raw(85, Bytes{1, 0, 2, 0, 0xFF})
      .bytes();
}

// The deletion mark sits in byte 1 here, not in byte 0 as in the other lists. The name has 14
// bytes, 2 to 15.
Bytes messageBaseRecord(std::string_view firstByte, std::string_view mark, std::string_view name) {
  return Record(kListRecordSize)
      .text(0, firstByte)
      .text(1, mark)
      .text(2, name)
      .raw(16, Bytes{7, 0, 0, 9, 0x80})
      .bytes();
}

Bytes bulletinRecord(std::string_view mark, std::string_view name) {
  return Record(kListRecordSize)
      .text(0, mark)
      .text(1, std::string("C:\\ZEPH\\BULLETIN\\") + std::string(name) + ".TXT")
      .text(65, name)
      .raw(110, Bytes{3, 0, 4})
      .bytes();
}

Bytes doorRecord(std::string_view mark, std::string_view name) {
  return Record(kDoorRecordSize)
      .text(0, mark)
      .text(1, std::string("C:\\DOORS\\") + std::string(name) + ".BAT")
      .text(65, name)
      .text(110, "C:\\DOORS")
      .text(174, "DOOR.SYS")
      .raw(182, Bytes{5, 0, 6})
      .bytes();
}

Bytes compiledScript(std::string_view dataDirectory) {
  Record script(128);
  // The view ends at the literal's NUL, after 14 bytes; byte 14 is zero because the record started
  // so.
  script.text(0, "ZEPHRANE KRC\x1a\x01\x00");
  script.text(15, dataDirectory);
  // Must follow the directory, so that one of more than 65 characters is cut after byte 79. Each
  // value keeps its low byte: 560 at byte 80 is stored as 48.
  for (std::size_t i = 80; i < 128; ++i)
    script.integer(i, 1, static_cast<std::uint32_t>(i * 7));
  return script.bytes();
}

Bytes boardConfiguration(const std::array<std::uint8_t, 5>& colours) {
  Record configuration(256);
  configuration.text(0, "Zephrane configuration");
  for (std::size_t i = 0; i < 5; ++i)
    configuration.integer(197 + 2 * i, 2, colours[i]);
  return configuration.bytes();
}

}  // namespace voziza::board
