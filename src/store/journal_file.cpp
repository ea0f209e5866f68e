#include "store/journal_file.h"

#include <algorithm>

#include "platform/termination.h"
#include "store/file_operations.h"
#include "store/record_file.h"

namespace voziza {
namespace {

constexpr std::size_t kJournalLength = 4;

bool isKind(std::uint8_t byte) {
  return byte >= static_cast<std::uint8_t>(JournalKind::kUserBase) &&
         byte <= static_cast<std::uint8_t>(JournalKind::kMessageBase);
}

// The user base packer's stage 2, whole or as far as `count` bytes of it.
bool beginsUserStageTwo(const std::vector<std::uint8_t>& bytes, std::size_t count) {
  static constexpr std::uint8_t kUserStageTwo[kLongestJournal] = {1, 0, 0, 2, 0};
  return bytes.size() >= count &&
         std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count),
                    kUserStageTwo);
}

}  // namespace

const char* journalKindName(JournalKind kind) {
  switch (kind) {
    case JournalKind::kUserBase:
      return "user base";
    case JournalKind::kFileBase:
      return "file base";
    case JournalKind::kMessageBase:
      return "message base";
  }
  return "unknown";
}

void writeJournal(FileSystem& files, const std::string& dataDirectory, JournalKind kind,
                  std::uint16_t baseNumber, std::uint8_t stage, JournalFlush flush,
                  int stageWidth) {
  // A later stage goes over the one before it, in place and in one write,
  // where emptying the journal first would leave, after a crash between the
  // two, a journal that names neither the pack's base nor its stage.
  const std::string path = dataDirectory + kJournalName;
  RecordFile journal = stage == 1 ? RecordFile::create(files, path)
                                  : RecordFile::open(files, path, OpenMode::kReadWrite);
  journal.writeInteger(static_cast<std::uint8_t>(kind), 0, 1);
  journal.writeInteger(baseNumber, 1, 2);
  journal.writeInteger(stage, 3, stageWidth);
  if (flush == JournalFlush::kNotNeeded) {
    journal.close();
    return;
  }
  // The journal must outlive a crash of the work it marks: on the disk, in
  // its directory, before the first file of the pack is touched.
  journal.flushToDisk();
  journal.close();
  flushDirectory(files, dataDirectory);
}

void deleteJournal(FileSystem& files, const std::string& dataDirectory) {
  deleteFile(files, dataDirectory + kJournalName);
}

bool journalExists(FileSystem& files, const std::string& dataDirectory) {
  return fileExists(files, dataDirectory + kJournalName);
}

JournalReading decodeJournal(const std::vector<std::uint8_t>& firstBytes, std::uint64_t length) {
  JournalReading reading;
  reading.length = length;
  reading.firstBytes.assign(
      firstBytes.begin(),
      firstBytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                               firstBytes.size(), static_cast<std::size_t>(kLongestJournal))));
  const std::vector<std::uint8_t>& b = reading.firstBytes;
  if (b.size() < std::min(length, kLongestJournal)) {
    reading.state = JournalReading::State::kForeign;
    return reading;
  }
  if (length < kJournalLength ||
      (length == kJournalLength && beginsUserStageTwo(b, kJournalLength))) {
    reading.state = JournalReading::State::kShort;
    return reading;
  }
  // Only the user base packer writes stage 2, and it writes it in five bytes.
  const JournalKind kind = static_cast<JournalKind>(b[0]);
  const bool fourBytes = length == kJournalLength && isKind(b[0]) &&
                         (b[3] == 1 || (b[3] == 2 && kind != JournalKind::kUserBase));
  const bool userStageTwo = length == kLongestJournal && beginsUserStageTwo(b, kLongestJournal);
  if (!fourBytes && !userStageTwo) {
    reading.state = JournalReading::State::kForeign;
    return reading;
  }
  reading.state = JournalReading::State::kReadable;
  reading.kind = kind;
  reading.base = static_cast<std::uint16_t>(b[1] | (b[2] << 8));
  reading.stage = b[3];
  return reading;
}

JournalReading readJournal(FileSystem& files, const std::string& dataDirectory) {
  const std::string path = dataDirectory + kJournalName;
  JournalReading reading;
  Result<EntryKind> entry = files.lookUp(path);
  if (!entry.isOk()) {
    reading.state = JournalReading::State::kCannotBeRead;
    reading.failure = entry.status();
    return reading;
  }
  if (entry.value() == EntryKind::kNone) return reading;
  if (entry.value() == EntryKind::kDirectory) {
    reading.state = JournalReading::State::kDirectory;
    return reading;
  }
  try {
    RecordFile file = RecordFile::open(files, path, OpenMode::kReadOnly);
    const std::uint64_t length = file.size();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(length, kLongestJournal)));
    if (!bytes.empty()) file.read(0, bytes.data(), bytes.size());
    file.close();
    return decodeJournal(bytes, length);
  } catch (const RuntimeError& error) {
    reading.state = JournalReading::State::kCannotBeRead;
    reading.failure = Status::error(error.errorNumber, error.detail);
    return reading;
  }
}

}  // namespace voziza
