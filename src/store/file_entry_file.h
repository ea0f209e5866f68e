// ZPFILES.n, the entries of file base n: 210-byte records, the count in
// bytes 0-1 of record 0, entry i in record i.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/record_file.h"
#include "store/record_layout.h"

namespace voziza {

constexpr std::size_t kFileEntrySize = 210;
// How many entries a pass over a base reads at once: more than the record
// layer's window holds, so that such a read goes straight to the disk.
constexpr std::size_t kFileEntriesReadAtOnce = 1248;

struct FileEntryRecord {
  std::string deleteMark;  // "D" = deleted
  std::string filePath;    // the file on disk, as the board stores it
  std::string text40a;
  std::string text40b;
  std::string fileDate;  // the date sort's key, compared as text
  std::string text20;
  std::string text10;
  std::string number3;    // 3-byte unsigned, as decimal text
  std::string tailBytes;  // 6 raw bytes
  // Not stored: the file's name.ext, derived from filePath when read.
  std::string shortName;
};

const RecordLayout<FileEntryRecord>& fileEntryLayout();

// The file's name in name.ext form: the part after the last "\" or ":", its
// base name cut to 8 characters, a dot, and its extension (from the first
// dot, cut to 4 characters with the dot) without the dot; "." for an empty
// path or one ending in "\". Letter case stays.
std::string shortName(std::string_view filePath);

// The same name held in place, for a pass over every entry: it is never
// longer than 12 characters.
struct ShortName {
  std::array<char, 12> characters{};
  std::uint8_t length = 0;
  std::string_view view() const { return {characters.data(), length}; }
};
ShortName shortNameInPlace(std::string_view filePath);

inline FileEntryRecord readFileEntry(RecordFile& file, std::uint64_t recordNumber) {
  FileEntryRecord entry = readLayoutRecord(file, recordNumber, fileEntryLayout());
  entry.shortName = shortName(entry.filePath);
  return entry;
}
inline void writeFileEntry(RecordFile& file, std::uint64_t recordNumber,
                           const FileEntryRecord& entry) {
  writeLayoutRecord(file, recordNumber, fileEntryLayout(), entry);
}

// Entry n with only what a pack decides on: deleteMark, filePath (and so
// shortName) and fileDate; every other field is left as it was in `entry`
// (empty, for a new one). A pass over every entry reuses one.
inline void readFileEntrySummary(RecordFile& file, std::uint64_t recordNumber,
                                 FileEntryRecord& entry) {
  readLayoutFieldsInto(
      file, recordNumber, fileEntryLayout(),
      {&FileEntryRecord::deleteMark, &FileEntryRecord::filePath, &FileEntryRecord::fileDate},
      entry);
  entry.shortName = shortName(entry.filePath);
}
inline FileEntryRecord readFileEntrySummary(RecordFile& file, std::uint64_t recordNumber) {
  FileEntryRecord entry;
  readFileEntrySummary(file, recordNumber, entry);
  return entry;
}

// For a pass over many entries read whole, straight from an entry's
// kFileEntrySize bytes: what readFileEntrySummary decodes, as views of those
// bytes (valid while they are), and the bytes that readFileEntry and
// writeFileEntry would write for the entry.
bool isDeletedEntry(const std::uint8_t* entry);
std::string_view filePathOf(const std::uint8_t* entry);
std::string_view fileDateOf(const std::uint8_t* entry);
void rewrittenFileEntry(const std::uint8_t* read, std::uint8_t* written);

inline bool isDeleted(const FileEntryRecord& entry) {
  return entry.deleteMark == "D";
}

}  // namespace voziza
