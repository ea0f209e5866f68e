/*
 * Turns a MailIndexUndo into the work file's bytes and back, and wraps that pair in functions that
 * write, read, find and delete the file. Decoding goes from the outside in: the signature, then
 * the trailer's length and CRC-32, and the body last, so that a write cut short is told apart from
 * whole bytes that make no sense. The encoder and the parser walk the same fields in the same
 * order, so a change to one needs the same change in the other. Reading reports failures as a
 * state with a Status instead of throwing RuntimeError, while writing lets the error through.
 */
#include "store/mail_index_undo.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/termination.h"
#include "store/file_operations.h"
#include "store/record_file.h"

namespace voziza {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {'M', 'A', 'I', 'L', 'U', 'N', 'D', 'O'};
// The signature 8, the command 1, and the base, the limit and the index count 2 each. With the
// trailer, the shortest complete file is 23 bytes long and lists no index.
constexpr std::size_t kHeaderLength = 15;
constexpr std::size_t kTrailerLength = 8;

// The CRC-32 of zlib and PNG (polynomial 0xEDB88320).
std::uint32_t crc32(const std::uint8_t* data, std::size_t count) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < count; ++i) {
    crc ^= data[i];
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is mixed in without a branch.
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Appends the low `width` bytes, lowest first: 0x0102 in two bytes becomes 02 01. Higher bytes are
// dropped without notice, so a count stored in two bytes must not exceed 65535.
void put(std::vector<std::uint8_t>& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i)
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads the body front to back; any read past its end makes it no work file.
class BodyReader {
 public:
  // `length` leaves out the trailer, so its bytes cannot be taken as fields. The vector is held by
  // reference and must outlive the reader.
  BodyReader(const std::vector<std::uint8_t>& bytes, std::size_t length)
      : bytes_(bytes), length_(length) {}

  std::optional<std::uint32_t> take(int width) {
    // next_ never passes length_, so this difference cannot wrap, whereas adding a large count to
    // next_ could. A refused take leaves next_ where it was.
    if (length_ - next_ < static_cast<std::size_t>(width)) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
      value = (value << 8) | bytes_[next_ + static_cast<std::size_t>(i)];
    next_ += static_cast<std::size_t>(width);
    return value;
  }
  bool takeBytes(std::size_t count, std::vector<std::uint8_t>& out) {
    // The count comes from the file, so it is compared with what is left before any room is made
    // for it.
    if (length_ - next_ < count) return false;
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(next_),
               bytes_.begin() + static_cast<std::ptrdiff_t>(next_ + count));
    next_ += count;
    return true;
  }
  bool atEnd() const { return next_ == length_; }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t length_;
  // The signature is skipped here because decodeMailIndexUndo has matched it before a reader is
  // made.
  std::size_t next_ = kSignature.size();
};

std::optional<OldMailIndex> takeIndex(BodyReader& body) {
  OldMailIndex index;
  auto base = body.take(2);
  auto length = body.take(4);
  auto stretches = body.take(2);
  if (!base || !length || !stretches) return std::nullopt;
  index.base = static_cast<std::uint16_t>(*base);
  index.length = *length;
  for (std::uint32_t i = 0; i < *stretches; ++i) {
    OldBytes stretch;
    auto position = body.take(4);
    // In an index of length 30, 6 old bytes may start at 24 but not at 25. The count is compared
    // with the length first, so that the subtraction in the position's test cannot wrap.
    auto count = body.take(4);
    // Old bytes lie within the old length: the rest goes by cutting back.
    if (!position || !count || *count > index.length || *position > index.length - *count ||
        !body.takeBytes(*count, stretch.bytes)) {
      return std::nullopt;
    }
    stretch.position = *position;
    index.stretches.push_back(std::move(stretch));
  }
  return index;
}

// The body of a file whose length and CRC agree.
std::optional<MailIndexUndo> parseBody(const std::vector<std::uint8_t>& bytes, std::size_t length) {
  BodyReader body(bytes, length);
  MailIndexUndo undo;
  auto command = body.take(1);
  auto base = body.take(2);
  auto limit = body.take(2);
  auto count = body.take(2);
  if (!command || !base || !limit || !count) return std::nullopt;
  if (*command != 'H' && *command != 'A' && *command != 'X') return std::nullopt;
  undo.command = static_cast<char>(*command);
  undo.base = static_cast<std::uint16_t>(*base);
  // Narrowing to 16 bits before the signed cast brings the sign back: 0xFFFF becomes -1, not
  // 65535.
  undo.limit = static_cast<std::int16_t>(static_cast<std::uint16_t>(*limit));
  for (std::uint32_t i = 0; i < *count; ++i) {
    std::optional<OldMailIndex> index = takeIndex(body);
    if (!index) return std::nullopt;
    undo.indexes.push_back(std::move(*index));
  }
  // Bytes left over mean that the counts do not describe the body, even though each field could be
  // read.
  if (!body.atEnd()) return std::nullopt;
  return undo;
}

bool allZero(const std::uint8_t* data, std::size_t count) {
  return std::all_of(data, data + count, [](std::uint8_t b) { return b == 0; });
}

}  // namespace

std::vector<std::uint8_t> encodeMailIndexUndo(const MailIndexUndo& undo) {
  std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
  put(out, static_cast<std::uint8_t>(undo.command), 1);
  put(out, undo.base, 2);
  put(out, static_cast<std::uint16_t>(undo.limit), 2);
  put(out, static_cast<std::uint32_t>(undo.indexes.size()), 2);
  for (const OldMailIndex& index : undo.indexes) {
    put(out, index.base, 2);
    put(out, index.length, 4);
    put(out, static_cast<std::uint32_t>(index.stretches.size()), 2);
    for (const OldBytes& stretch : index.stretches) {
      put(out, stretch.position, 4);
      put(out, static_cast<std::uint32_t>(stretch.bytes.size()), 4);
      out.insert(out.end(), stretch.bytes.begin(), stretch.bytes.end());
    }
  }
  // Taken before the trailer is appended, so the CRC covers neither itself nor the length field.
  // The length on the next line is likewise measured before its own four bytes are added.
  const std::uint32_t crc = crc32(out.data(), out.size());
  put(out, static_cast<std::uint32_t>(out.size()), 4);
  put(out, crc, 4);
  return out;
}

MailIndexUndoReading decodeMailIndexUndo(const std::vector<std::uint8_t>& bytes) {
  using State = MailIndexUndoReading::State;
  MailIndexUndoReading reading;
  reading.length = bytes.size();
  // The signature comes first and the file is flushed before any index is
  // touched: a file that begins with it, or with a first part of it and
  // then zero bytes that never reached the disk, was being written.
  const std::size_t head = std::min(bytes.size(), kSignature.size());
  // "MAIL" followed by four zero bytes matches 4 and passes as incomplete; "MAIL" followed by
  // other letters returns with the initial state, kForeign. An empty file matches 0, has nothing
  // left to test, and is incomplete too.
  std::size_t matching = 0;
  while (matching < head && bytes[matching] == kSignature[matching])
    ++matching;
  if (!allZero(bytes.data() + matching, head - matching)) return reading;
  reading.state = State::kIncomplete;
  // Without this length test the subtraction below could wrap for a file shorter than its trailer.
  if (matching < kSignature.size() || bytes.size() < kHeaderLength + kTrailerLength) return reading;
  const std::size_t length = bytes.size() - kTrailerLength;
  std::uint32_t storedLength = 0;
  std::uint32_t storedCrc = 0;
  // Both trailer fields are rebuilt from their highest byte down. In a 23-byte file, length is 15,
  // the stored length lies at bytes 15 to 18 and the CRC at 19 to 22.
  for (int i = 3; i >= 0; --i) {
    storedLength = (storedLength << 8) | bytes[length + static_cast<std::size_t>(i)];
    storedCrc = (storedCrc << 8) | bytes[length + 4 + static_cast<std::size_t>(i)];
  }
  if (storedLength != length || storedCrc != crc32(bytes.data(), length)) return reading;
  std::optional<MailIndexUndo> undo = parseBody(bytes, length);
  // A matching CRC rules out a write that stopped halfway, so a body that does not parse counts as
  // foreign, not as incomplete.
  if (!undo) {
    reading.state = State::kForeign;
    return reading;
  }
  reading.state = State::kComplete;
  reading.undo = std::move(*undo);
  return reading;
}

std::string commandLineOf(const MailIndexUndo& undo) {
  std::string line = std::string("voziza ") + undo.command;
  if (undo.command != 'H') line += " B:" + std::to_string(undo.base);
  if (undo.command == 'X') line += " D:" + std::to_string(undo.limit);
  return line;
}

void writeMailIndexUndo(FileSystem& files, const std::string& dataDirectory,
                        const MailIndexUndo& undo) {
  const std::vector<std::uint8_t> bytes = encodeMailIndexUndo(undo);
  RecordFile file = RecordFile::create(files, dataDirectory + kMailIndexUndoName);
  file.write(0, bytes.data(), bytes.size());
  // On the disk, in its directory, before the first index is touched.
  file.flushToDisk();
  file.close();
  flushDirectory(files, dataDirectory);
}

void deleteMailIndexUndo(FileSystem& files, const std::string& dataDirectory) {
  deleteFile(files, dataDirectory + kMailIndexUndoName);
}

MailIndexUndoReading readMailIndexUndo(FileSystem& files, const std::string& dataDirectory) {
  const std::string path = dataDirectory + kMailIndexUndoName;
  MailIndexUndoReading reading;
  // Looked up before it is opened, so that a missing entry and a directory get states of their own
  // instead of an open error.
  Result<EntryKind> entry = files.lookUp(path);
  if (!entry.isOk()) {
    reading.state = MailIndexUndoReading::State::kCannotBeRead;
    reading.failure = entry.status();
    return reading;
  }
  if (entry.value() != EntryKind::kFile) {
    reading.state = entry.value() == EntryKind::kNone ? MailIndexUndoReading::State::kAbsent
                                                      : MailIndexUndoReading::State::kDirectory;
    return reading;
  }
  try {
    // A RuntimeError from the open, the read or the close ends up as kCannotBeRead with its number
    // and detail; decoding starts once the file is closed.
    RecordFile file = RecordFile::open(files, path, OpenMode::kReadOnly);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size()));
    // An empty file skips the read and is still decoded, which gives kIncomplete.
    if (!bytes.empty()) file.read(0, bytes.data(), bytes.size());
    file.close();
    return decodeMailIndexUndo(bytes);
  } catch (const RuntimeError& error) {
    reading.state = MailIndexUndoReading::State::kCannotBeRead;
    reading.failure = Status::error(error.errorNumber, error.detail);
    return reading;
  }
}

bool mailIndexUndoExists(FileSystem& files, const std::string& dataDirectory) {
  return fileExists(files, dataDirectory + kMailIndexUndoName);
}

}  // namespace voziza
