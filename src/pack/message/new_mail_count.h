// Where new mail is counted: every user's count of unread messages in the
// new base, counted again from the messages the pack keeps.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pack/message/mail_table.h"

namespace voziza {

// Whether a message counts as new mail: its readFlag is "N", exactly.
inline bool isUnread(std::string_view readFlag) {
  return readFlag == "N";
}

// The binary search of the name-sorted table: the entry that it meets first
// whose name equals `name` over their first 20 characters (byte by byte,
// unsigned), or nullptr.
MailPointerEntry* findMailEntry(MailTable& table, std::string_view name);
MailPointerEntry* findMailEntry(MailTable& table, const SortName& name);

// New mail, counted message by message in the new numbering on a table
// sorted by name (its pointers renumbered). Only unread messages count: one
// addressed to "ALL" for nobody, one to "@USER" for every user whose pointer
// lies below its number, any other for the user of that name (findMailEntry).
// The addressee is upper-cased and cut to 20 characters first. Counts stop
// at 255.
class NewMailCounter {
 public:
  explicit NewMailCounter(MailTable& table) : table_(table) {}
  // Message `number` of the new base: whether it is unread, and its `to`.
  void count(bool unread, std::string_view to, std::uint16_t number);
  void count(bool unread, const SortName& to, std::uint16_t number);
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

}  // namespace voziza
