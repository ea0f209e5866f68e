// The mail pointer table of a message base pack: one entry per user of
// ZPUSER.DAT with the user's mail pointer (the last message read) and new-mail
// count in the base being packed.
//
// The pack uses it in four steps. Loaded from INDEX.REP (the old mail index)
// before the messages are copied, it is sorted by pointer, so that the
// copying pass can move every pointer to the new numbering as a merge of two
// ascending sequences. After the new ZPHEADER.n is in place it is sorted by
// name, and new mail is counted against the new headers. Sorted back by user
// number, it becomes the new ZPINDEX.n.
//
// The three sorts are the packers' one Shell sort, which does not keep equal
// names in their order: when two users share an upper-cased name, the one
// the binary search meets first in the order that sort leaves gets the mail,
// and the board's own packer gives it to the same one.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pack/pack_context.h"
#include "pack/sort_name.h"

namespace voziza {

struct MailPointerEntry {
  std::uint16_t pointer = 0;  // old numbering until the copying pass has moved it
  std::uint8_t newMail = 0;   // stops at 255
  std::uint16_t userNumber = 0;

  // The user's name, upper-cased: at most 20 characters, held in the entry
  // itself so that the sorts move entries without touching the heap.
  std::string name() const { return sortName.text(); }
  void setName(std::string_view name) { sortName = SortName(name); }

  SortName sortName;
};

struct MailTable {
  std::vector<MailPointerEntry> entries;  // entry k is entries[k - 1]
  // While sorted by pointer: the position (1-based) of the first entry whose
  // pointer the copying pass has not moved yet; entries.size() + 1 for none.
  std::size_t firstOpenEntry = 1;
};

// A user's entry as it is loaded from the old mail index: the stored
// pointer, or oldMessageCount + 1 when it lies beyond the base; the name
// upper-cased; no new mail yet.
MailPointerEntry loadedMailEntry(std::uint16_t userNumber, std::uint16_t storedPointer,
                                 std::uint16_t oldMessageCount, std::string_view userName);

// Reads the pointer of every user 1 to n of ZPUSER.DAT from INDEX.REP
// (loadedMailEntry), with the users' names, and sorts the table by pointer.
// Shows its progress in the user panel, which must be on screen.
MailTable loadMailTable(PackContext& context, std::uint16_t oldMessageCount);

// Sorts by pointer and opens the first entry whose pointer is above 0.
void sortMailTableByPointer(MailTable& table);
// Called after old message `oldNumber` of the copying pass has been decided,
// for 1, 2, ... in order: every pointer to that message becomes
// `lastKeptNumber`, the new number of the last message kept so far (0 when
// none was). A pointer p thus ends as the number of kept messages among
// 1 to p; a pointer above the old count is left for writeMailIndex.
void renumberPointers(MailTable& table, std::uint16_t oldNumber, std::uint16_t lastKeptNumber);

void sortMailTableByName(MailTable& table);
void sortMailTableByUserNumber(MailTable& table);

// The binary search of the name-sorted table: the entry that it meets first
// whose name equals `name` (byte by byte, unsigned), or nullptr.
MailPointerEntry* findMailEntry(MailTable& table, std::string_view name);

// New mail, counted message by message in the new numbering on a table
// sorted by name (its pointers renumbered). Only unread messages ("N")
// count: one addressed to "ALL" for nobody, one to "@USER" for every user
// whose pointer lies below its number, any other for the user of that name.
// Counts stop at 255.
class NewMailCounter {
 public:
  explicit NewMailCounter(MailTable& table) : table_(table) {}
  // Message `number` of the new base, with its header's readFlag and `to`.
  void count(std::string_view readFlag, std::string_view to, std::uint16_t number);
  // Adds the messages to "@USER", once every message has been counted.
  void finish();

 private:
  MailTable& table_;
  // The numbers of the messages to "@USER", ascending. Rather than a pass
  // over the table per such message, each user's share is counted once at
  // the end; counts only grow by one up to 255, so the order of the
  // additions does not change the result.
  std::vector<std::uint16_t> everyUsersMessages_;
};

// Counts new mail against the new ZPHEADER.n of selectedMessageBase, messages
// 1 to `newMessageCount` (NewMailCounter). Shows its progress in the mail
// panel.
void countNewMail(PackContext& context, MailTable& table, std::uint16_t newMessageCount);

// The pointer that the new mail index holds for an entry: one left beyond
// the old count (above every new number) becomes the new count.
inline std::uint16_t pointerInNewIndex(const MailPointerEntry& entry,
                                       std::uint16_t newMessageCount) {
  return entry.pointer < newMessageCount ? entry.pointer : newMessageCount;
}

// Sorts the table back by user number and writes it as the new ZPINDEX.n of
// selectedMessageBase (pointerInNewIndex), 3 x (n + 1) bytes, flushed to
// disk. Shows its progress in the user panel.
void writeMailIndex(PackContext& context, MailTable& table, std::uint16_t newMessageCount);

void releaseMailTable(MailTable& table);

}  // namespace voziza
