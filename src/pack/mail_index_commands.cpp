#include "pack/mail_index_commands.h"

#include <string>

#include "platform/dos_error.h"
#include "platform/kit_text.h"
#include "platform/termination.h"
#include "store/mail_index.h"

namespace voziza {
namespace {

// Opened for reading and writing, neither truncated nor created: a missing
// index is a fatal error (2, file not found).
RecordFile openMailIndex(PackContext& context, unsigned base) {
  return RecordFile::open(context.files(), context.settings.dataFile(baseFileName("ZPINDEX", base)),
                          OpenMode::kReadWrite);
}

// The entry count of an index that A or X walks. An index shorter than its
// count is the same fatal error (100) as the read of its first missing entry
// would be, but raised before any count has been changed, so that running
// the command again after a repair does not raise or lower an entry twice.
std::uint16_t entryCountOfWholeIndex(RecordFile& index) {
  std::uint16_t count = index.readRecordCount();
  if (count > 0 && index.size() < mailIndexLength(count)) {
    throw RuntimeError{dos::kShortRead,
                       index.path() + " is " + numberText(static_cast<std::int64_t>(index.size())) +
                           " bytes long, too short for its " + numberText(count) + " entries"};
  }
  return count;
}

}  // namespace

void indexCommandH(PackContext& context) {
  const Settings& settings = context.settings;
  // The entry after the last user, its position computed in 32 bits.
  const std::uint32_t entry = settings.userCount + 1u;
  for (unsigned base = 1; base <= settings.messageBaseCount; ++base) {
    RecordFile index = openMailIndex(context, base);
    writeMailPointer(index, entry, 0);
    writeNewMail(index, entry, 0);
    index.writeRecordCount(static_cast<std::int32_t>(entry));
    index.close();
  }
}

void indexCommandA(PackContext& context) {
  RecordFile index = openMailIndex(context, context.settings.selectedMessageBase);
  const std::uint16_t count = entryCountOfWholeIndex(index);
  for (std::uint32_t i = 1; i <= count; ++i) {
    std::uint8_t newMail = readNewMail(index, i);
    if (newMail < 255) writeNewMail(index, i, static_cast<std::uint8_t>(newMail + 1));
  }
  index.close();
}

void indexCommandX(PackContext& context) {
  RecordFile index = openMailIndex(context, context.settings.selectedMessageBase);
  // Unsigned pointers against a signed limit: a limit of 0 or below lowers nothing.
  const std::int32_t limit = context.settings.messageNumberLimit;
  const std::uint16_t count = entryCountOfWholeIndex(index);
  for (std::uint32_t i = 1; i <= count; ++i) {
    std::int32_t pointer = readMailPointer(index, i);
    std::uint8_t newMail = readNewMail(index, i);
    if (newMail > 0 && pointer < limit)
      writeNewMail(index, i, static_cast<std::uint8_t>(newMail - 1));
  }
  index.close();
}

}  // namespace voziza
