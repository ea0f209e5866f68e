// Where mail pointers are renumbered: every user's last-read pointer follows
// the kept messages to their new numbers.
//
// The table is sorted by pointer once; the messages are then decided in
// ascending order, and after each one every pointer to it moves at once. The
// two ascending sequences meet as in a merge: one comparison per message and
// one step per pointer, with no search.
#pragma once

#include <cstdint>

#include "pack/message/mail_table.h"

namespace voziza {

// Sorts by pointer and opens the first entry whose pointer is above 0.
void sortMailTableByPointer(MailTable& table);

// Called after old message `oldNumber` has been decided, for 1, 2, ... in
// order: every pointer to that message becomes `lastKeptNumber`, the new
// number of the last message kept so far (0 when none was). A pointer p thus
// ends as the number of kept messages among 1 to p; a pointer above the old
// count is left for pointerInNewIndex.
void renumberPointers(MailTable& table, std::uint16_t oldNumber, std::uint16_t lastKeptNumber);

// The pointer that the new mail index holds for an entry: one left beyond
// the old count (above every new number) becomes the new count.
inline std::uint16_t pointerInNewIndex(const MailPointerEntry& entry,
                                       std::uint16_t newMessageCount) {
  return entry.pointer < newMessageCount ? entry.pointer : newMessageCount;
}

}  // namespace voziza
