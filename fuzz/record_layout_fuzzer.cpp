// Every record layout on records from the fuzzer's bytes: read, write, read
// again. Option byte 0 picks the layout; the rest is the record (cut to the
// record size, or filled up with zeros), or for the mail index the entries.
//
// A record read and written back comes out byte for byte as it was, except
// that the bytes after the first NUL of a text field come out as NUL; reading
// that again gives the same values, and writing them the same bytes. Integer
// fields read as canonical decimal text. The record goes through the record
// I/O of a file, as the packers move records.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "memory_run.h"
#include "store/board_files.h"
#include "store/field_codec.h"
#include "store/file_entry_file.h"
#include "store/list_files.h"
#include "store/mail_index.h"
#include "store/message_files.h"
#include "store/record_file.h"
#include "store/record_layout.h"
#include "store/user_file.h"
#include "testing/map_environment.h"
#include "testing/memory_file_system.h"

namespace voziza::fuzz {
namespace {

// The bytes a write of the record must give: text fields cut at their first
// NUL, every other field as it is, bytes no field covers zero.
template <typename Record>
Bytes expectedBytes(const RecordLayout<Record>& layout, const Bytes& record) {
  Bytes expected(record.size(), 0);
  for (const Field<Record>& field : layout.fields) {
    std::size_t width = field.width;
    if (field.kind == FieldKind::kText) {
      const void* nul = std::memchr(record.data() + field.offset, 0, width);
      if (nul != nullptr)
        width = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) -
                                         (record.data() + field.offset));
    }
    std::memcpy(expected.data() + field.offset, record.data() + field.offset, width);
  }
  return expected;
}

template <typename Record>
bool sameValues(const RecordLayout<Record>& layout, const Record& a, const Record& b) {
  for (const Field<Record>& field : layout.fields) {
    if (field.kind == FieldKind::kValue) {
      if (a.*field.value != b.*field.value) return false;
    } else if (field.textOf(a) != field.textOf(b)) {
      return false;
    }
  }
  return true;
}

bool isCanonicalDecimal(const std::string& text, bool mayBeNegative) {
  std::string digits = text;
  if (mayBeNegative && !digits.empty() && digits[0] == '-') digits.erase(0, 1);
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0') || digits == "-") return false;
  return digits.find_first_not_of("0123456789") == std::string::npos;
}

template <typename Record>
void checkIntegerTexts(const RecordLayout<Record>& layout, const Record& record) {
  for (const Field<Record>& field : layout.fields) {
    if (field.kind == FieldKind::kInteger) {
      require(
          isCanonicalDecimal(field.textOf(record), field.width == 4),
          "integer field at " + std::to_string(field.offset) + " reads as " + field.textOf(record));
    }
  }
}

// Record 1 of a file, read and written through the record I/O.
template <typename Record>
Record readBack(MemoryFileSystem& files, const std::string& path,
                const RecordLayout<Record>& layout, const Bytes& record, Bytes& rewritten) {
  Bytes file(layout.recordSize, 0);
  file.insert(file.end(), record.begin(), record.end());
  files.writeFile("/" + path, file);
  RecordFile in = RecordFile::open(files, "C:\\" + path, OpenMode::kReadOnly);
  Record read = readLayoutRecord(in, 1, layout);
  in.close();
  RecordFile out = RecordFile::create(files, "C:\\OUT.DAT");
  writeLayoutRecord(out, 1, layout, read);
  out.close();
  Bytes written = *files.readFile("/OUT.DAT");
  require(written.size() == 2 * layout.recordSize, "a record write of the wrong length");
  rewritten.assign(written.begin() + static_cast<long>(layout.recordSize), written.end());
  return read;
}

template <typename Record>
Record checkLayout(const RecordLayout<Record>& layout, const std::uint8_t* data, std::size_t size) {
  Bytes record(data, data + std::min(size, layout.recordSize));
  record.resize(layout.recordSize, 0);
  MapEnvironment environment;
  MemoryFileSystem files(environment);

  Bytes first;
  Record read = readBack(files, "IN.DAT", layout, record, first);
  require(first == expectedBytes(layout, record), "a record does not come back as it was");
  checkIntegerTexts(layout, read);

  Bytes second;
  Record again = readBack(files, "AGAIN.DAT", layout, first, second);
  require(sameValues(layout, read, again), "a record read again has other values");
  require(second == first, "a record written again has other bytes");
  return read;
}

// Every whole entry of a mail index read and written to its slot of a new
// index comes out as it was.
void checkMailIndex(const std::uint8_t* data, std::size_t size) {
  MapEnvironment environment;
  MemoryFileSystem files(environment);
  files.writeFile("/" + mailIndexName(1), Bytes(data, data + size));
  RecordFile in = RecordFile::open(files, "C:\\" + mailIndexName(1), OpenMode::kReadOnly);
  RecordFile out = RecordFile::create(files, "C:\\" + mailIndexName(2));
  const std::uint64_t entries = size / kMailIndexSlotSize;
  for (std::uint64_t i = 1; i < entries; ++i) {
    writeMailPointer(out, i, readMailPointer(in, i));
    writeNewMail(out, i, readNewMail(in, i));
  }
  out.close();
  in.close();
  Bytes written = *files.readFile("/" + mailIndexName(2));
  const std::size_t whole = static_cast<std::size_t>(entries * kMailIndexSlotSize);
  if (entries > 1) {
    require(std::equal(written.begin() + 3, written.end(), data + 3, data + whole),
            "mail index entries do not come back as they were");
  }
}

// Integer texts of any shape: what one stores, read back and stored again,
// stores the same bytes.
void checkIntegerText(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 16));
  for (int width = 1; width <= 4; ++width) {
    RecordBuffer first;
    encodeInteger(text, first, 0, width);
    RecordBuffer second;
    encodeInteger(decodeInteger(first, 0, width), second, 0, width);
    require(first.bytes == second.bytes, "integer text " + text + " does not store stably");
  }
}

}  // namespace
}  // namespace voziza::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace voziza;
  using namespace voziza::fuzz;
  if (size == 0) return 0;
  const std::uint8_t* record = data + 1;
  const std::size_t length = size - 1;
  switch (data[0] % 8) {
    case 0:
      checkLayout(userLayout(), record, length);
      break;
    case 1:
      checkLayout(messageHeaderLayout(), record, length);
      break;
    case 2: {
      FileEntryRecord entry = checkLayout(fileEntryLayout(), record, length);
      require(shortName(entry.filePath).size() <= 12, "a short name longer than 12 characters");
      break;
    }
    case 3:
      checkLayout(fileBaseLayout(), record, length);
      break;
    case 4:
      checkLayout(messageBaseLayout(), record, length);
      break;
    case 5:
      checkLayout(bulletinLayout(), record, length);
      break;
    case 6:
      checkLayout(doorLayout(), record, length);
      break;
    case 7:
      checkMailIndex(record, length);
      break;
  }
  checkIntegerText(record, length);
  return 0;
}
