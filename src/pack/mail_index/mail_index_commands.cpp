#include "pack/mail_index/mail_index_commands.h"

#include <optional>
#include <string>

#include "pack/mail_index/mail_index_rollback.h"
#include "platform/dos_error.h"
#include "platform/kit_text.h"
#include "platform/termination.h"
#include "store/board_files.h"
#include "store/mail_index.h"

namespace voziza {
namespace {

// Opened for reading and writing, neither truncated nor created: a missing
// index is a fatal error (2, file not found).
RecordFile openMailIndex(PackContext& context, unsigned base) {
  return RecordFile::open(context.files(), context.board.dataFile(mailIndexName(base)),
                          OpenMode::kReadWrite);
}

// The entry count of an index that A or X walks. An index shorter than its
// count is the same fatal error (100) as the read of its first missing entry
// would be, but raised before any count has been changed.
std::uint16_t entryCountOfWholeIndex(RecordFile& index) {
  std::uint16_t count = index.readRecordCount();
  if (count > 0 && index.size() < mailIndexLength(count)) {
    throw RuntimeError{dos::kShortRead,
                       index.path() + " is " + numberText(static_cast<std::int64_t>(index.size())) +
                           " bytes long, too short for its " + numberText(count) + " entries"};
  }
  return count;
}

// The new-mail count that A or X gives an entry, or nothing when it stays.
using NewMailRule = std::optional<std::uint8_t> (*)(RecordFile& index, std::uint32_t entry,
                                                    std::int32_t limit);

std::optional<std::uint8_t> raised(RecordFile& index, std::uint32_t entry, std::int32_t) {
  std::uint8_t newMail = readNewMail(index, entry);
  if (newMail < kMostNewMail) return static_cast<std::uint8_t>(newMail + 1);
  return std::nullopt;
}

// Unsigned pointers against a signed limit: a limit of 0 or below lowers nothing.
std::optional<std::uint8_t> lowered(RecordFile& index, std::uint32_t entry, std::int32_t limit) {
  std::int32_t pointer = readMailPointer(index, entry);
  std::uint8_t newMail = readNewMail(index, entry);
  if (newMail > 0 && pointer < limit) return static_cast<std::uint8_t>(newMail - 1);
  return std::nullopt;
}

// A and X: the new-mail counts of ZPINDEX.s that the rule changes. The
// entries are walked twice: first to find the stretch from the first entry
// that changes to the last, whose old bytes the work file keeps, then to
// write; nothing is written between the two walks, so both decide alike.
void changeNewMail(PackContext& context, char command, NewMailRule rule, std::uint16_t base,
                   std::int16_t limit) {
  RecordFile index = openMailIndex(context, base);
  const std::uint16_t count = entryCountOfWholeIndex(index);
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  for (std::uint32_t i = 1; i <= count; ++i) {
    if (!rule(index, i, limit)) continue;
    if (first == 0) first = i;
    last = i;
  }
  if (first == 0) {
    index.close();
    return;
  }
  MailIndexRollback rollback(context, command, base, limit);
  rollback.keep(base, index, mailPointerPosition(first),
                mailPointerPosition(last + 1) - mailPointerPosition(first));
  rollback.begin();
  for (std::uint32_t i = first; i <= last; ++i) {
    if (std::optional<std::uint8_t> newMail = rule(index, i, limit))
      writeNewMail(index, i, *newMail);
  }
  index.flushToDisk();
  index.close();
  rollback.finish();
}

}  // namespace

void indexCommandH(PackContext& context) {
  const BoardFacts& board = context.board;
  // The entry after the last user, its position computed in 32 bits.
  const std::uint32_t entry = board.userCount + 1u;
  // Every index is opened once before the first is changed, and what H
  // overwrites in it is kept: one that is missing or locked ends the run
  // with the error its turn would meet, but with no index changed yet.
  MailIndexRollback rollback(context, 'H', 0, 0);
  for (unsigned base = 1; base <= board.messageBaseCount; ++base) {
    RecordFile index = openMailIndex(context, base);
    const auto number = static_cast<std::uint16_t>(base);
    rollback.keep(number, index, 0, 2);
    rollback.keep(number, index, mailPointerPosition(entry), kMailIndexSlotSize);
    index.close();
  }
  if (board.messageBaseCount == 0) return;
  rollback.begin();
  for (unsigned base = 1; base <= board.messageBaseCount; ++base) {
    RecordFile index = openMailIndex(context, base);
    writeMailPointer(index, entry, 0);
    writeNewMail(index, entry, 0);
    index.writeRecordCount(static_cast<std::int32_t>(entry));
    index.flushToDisk();
    index.close();
  }
  rollback.finish();
}

void indexCommandA(PackContext& context, std::uint16_t base) {
  changeNewMail(context, 'A', raised, base, 0);
}

void indexCommandX(PackContext& context, std::uint16_t base, std::int16_t messageNumberLimit) {
  changeNewMail(context, 'X', lowered, base, messageNumberLimit);
}

}  // namespace voziza
