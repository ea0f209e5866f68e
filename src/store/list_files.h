// The board's four lists: ZPFBASE.DAT (file bases), ZPMBASE.DAT (message
// bases), ZPBLTS.DAT (bulletins) and ZPDOORS.DAT (doors). Record n describes
// item n; the count is in bytes 0-1 of record 0. Only the deletion mark means
// anything here: at offset 1 in ZPMBASE.DAT, at offset 0 in the others.
#pragma once

#include <string>

#include "store/record_file.h"
#include "store/record_layout.h"

namespace voziza {

struct FileBaseRecord {
  std::string deleteMark;
  std::string text20;
  std::string text64;
  std::string tailBytes;  // 30 raw bytes
};

struct MessageBaseRecord {
  std::string text1;
  std::string deleteMark;
  std::string text14;
  std::string tailBytes;  // 99 raw bytes
};

struct BulletinRecord {
  std::string deleteMark;
  std::string text64;
  std::string text45;
  std::string tailBytes;  // 5 raw bytes
};

struct DoorRecord {
  std::string deleteMark;
  std::string text64a;
  std::string text45;
  std::string text64b;
  std::string text8;
  std::string tailBytes;  // 3 raw bytes
};

const RecordLayout<FileBaseRecord>& fileBaseLayout();
const RecordLayout<MessageBaseRecord>& messageBaseLayout();
const RecordLayout<BulletinRecord>& bulletinLayout();
const RecordLayout<DoorRecord>& doorLayout();

inline FileBaseRecord readFileBaseRecord(RecordFile& file, std::uint64_t n) {
  return readLayoutRecord(file, n, fileBaseLayout());
}
inline void writeFileBaseRecord(RecordFile& file, std::uint64_t n, const FileBaseRecord& r) {
  writeLayoutRecord(file, n, fileBaseLayout(), r);
}
inline MessageBaseRecord readMessageBaseRecord(RecordFile& file, std::uint64_t n) {
  return readLayoutRecord(file, n, messageBaseLayout());
}
inline void writeMessageBaseRecord(RecordFile& file, std::uint64_t n, const MessageBaseRecord& r) {
  writeLayoutRecord(file, n, messageBaseLayout(), r);
}
inline BulletinRecord readBulletinRecord(RecordFile& file, std::uint64_t n) {
  return readLayoutRecord(file, n, bulletinLayout());
}
inline void writeBulletinRecord(RecordFile& file, std::uint64_t n, const BulletinRecord& r) {
  writeLayoutRecord(file, n, bulletinLayout(), r);
}
inline DoorRecord readDoorRecord(RecordFile& file, std::uint64_t n) {
  return readLayoutRecord(file, n, doorLayout());
}
inline void writeDoorRecord(RecordFile& file, std::uint64_t n, const DoorRecord& r) {
  writeLayoutRecord(file, n, doorLayout(), r);
}

// Only the exact capital "D" deletes.
template <typename ListRecord>
bool isDeleted(const ListRecord& record) {
  return record.deleteMark == "D";
}

// The same test on a record's bytes, given its mark field's place: the
// field's text (the bytes before its first NUL) is "D".
inline bool isDeletedMark(const std::uint8_t* record, std::size_t offset, std::size_t width) {
  return record[offset] == 'D' && (width == 1 || record[offset + 1] == 0);
}
inline bool isDeletedMark(const RecordBuffer& record, std::size_t offset, std::size_t width) {
  return isDeletedMark(record.bytes.data(), offset, width);
}

}  // namespace voziza
