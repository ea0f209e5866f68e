// The mail pointer table of a message base pack: one entry per user of
// ZPUSER.DAT with the user's mail pointer (the last message read) and new-mail
// count in the base being packed.
//
// The plan of a base (message_pack_plan.h) works it in three steps. Loaded
// from ZPINDEX.n, it is sorted by pointer, so that every pointer moves to the
// new numbering as a merge of two ascending sequences, the messages and the
// table (mail_pointer_renumbering.h). Sorted by name, it gets the new mail of
// the kept messages counted (new_mail_count.h). Sorted back by user number,
// it is the new ZPINDEX.n.
//
// The three sorts are the packers' one Shell sort, which does not keep equal
// names in their order: when two users share an upper-cased name, the one
// the binary search meets first in the order that sort leaves gets the mail,
// and the board's own packer gives it to the same one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pack/sort_name.h"

namespace voziza {

struct MailPointerEntry {
  std::uint16_t pointer = 0;  // old numbering until it is renumbered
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
  // pointer has not been renumbered yet; entries.size() + 1 for none.
  std::size_t firstOpenEntry = 1;
};

// The pointer a user's entry starts with: the stored one, or
// oldMessageCount + 1 when it lies beyond the base.
inline std::uint16_t loadedMailPointer(std::uint16_t storedPointer, std::uint16_t oldMessageCount) {
  return storedPointer > oldMessageCount ? static_cast<std::uint16_t>(oldMessageCount + 1)
                                         : storedPointer;
}

// A user's entry as it is loaded from the old mail index: the pointer of
// loadedMailPointer, the name upper-cased, no new mail yet.
MailPointerEntry loadedMailEntry(std::uint16_t userNumber, std::uint16_t storedPointer,
                                 std::uint16_t oldMessageCount, std::string_view userName);

void sortMailTableByName(MailTable& table);
void sortMailTableByUserNumber(MailTable& table);

}  // namespace voziza
