/*
 * Turns the journal's leading bytes into a pack kind, base and stage, or into a state that tells
 * why there are none; outside kReadable those three fields keep their defaults.
 */
#include "repair/journal_reading.h"

#include <vector>

namespace voziza::repair {
namespace {

// A range test: it relies on the kinds having consecutive values from kUserBase up to
// kMessageBase.
bool isKind(std::uint8_t byte) {
  return byte >= static_cast<std::uint8_t>(JournalKind::kUserBase) &&
         byte <= static_cast<std::uint8_t>(JournalKind::kMessageBase);
}

}  // namespace

JournalReading readJournal(DataDirectory& directory) {
  JournalReading reading;
  EntryKind entry = directory.kindOf(kJournalName);
  if (entry == EntryKind::kNone) return reading;
  if (entry == EntryKind::kDirectory) {
    reading.state = JournalReading::State::kDirectory;
    return reading;
  }
  const std::vector<std::uint8_t> bytes = directory.contentsOf(kJournalName);
  if (bytes.size() < 4) {
    reading.state = JournalReading::State::kUnreadable;
    return reading;
  }
  // Four bytes, or the user base packer's five of stage 2 (1, 0, 0, 2, 0).
  const bool userStageTwo = bytes.size() == 5 && bytes[0] == 1 && bytes[3] == 2 && bytes[4] == 0;
  // Bytes 1 and 2 are not checked, so any base number passes. The kind test keeps the cast below
  // within the named kinds.
  if (!isKind(bytes[0]) || (bytes[3] != 1 && bytes[3] != 2) ||
      (bytes.size() > 4 && !userStageTwo)) {
    reading.state = JournalReading::State::kForeign;
    return reading;
  }
  reading.state = JournalReading::State::kReadable;
  reading.kind = static_cast<JournalKind>(bytes[0]);
  // Low byte first: bytes 44 and 1 give 44 + 256 = base 300.
  reading.base = static_cast<std::uint16_t>(bytes[1] | (bytes[2] << 8));
  reading.stage = bytes[3];
  return reading;
}

const char* packName(JournalKind kind) {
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

}  // namespace voziza::repair
