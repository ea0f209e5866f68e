// The plan of a message base pack: what packing a base will do, decided from
// the base's files as they are, before anything changes.
//
// The plan reads ZPHEADER.n, the size of ZPMSG.n, ZPINDEX.n and ZPUSER.DAT,
// and changes nothing. It decides every message (message_decision.h),
// numbers the messages it keeps anew, moves every user's mail pointer to the
// new numbering (mail_pointer_renumbering.h), counts every user's new mail
// again over the kept messages (new_mail_count.h) and measures the room the
// pack asks for; or it finds where the pack stops before its first change.
// It holds what the pack's tables hold (decisions, pointers, counts, the kept
// messages' addressees), never a file's bytes: the pack
// (message_pack_execution.h) copies the messages from the files themselves.
//
// The message base packer (message_packer.h) plans each base just before it
// packs it; voziza-check's plan of command M is this plan.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pack/message/message_decision.h"
#include "pack/message/message_pack_space.h"
#include "pack/sort_name.h"
#include "pack/stop.h"
#include "platform/file_system.h"
#include "store/board_files.h"

namespace voziza {

// A message of the base, as the plan decides it.
struct PlannedMessage {
  MessageDecision decision = MessageDecision::kKept;
  bool hasText = true;  // not hasNoText

  // The pack copies it to the new base: kept, and with a text.
  bool isCopied() const { return decision == MessageDecision::kKept && hasText; }
};

// A message the pack copies, as its new mail is counted and shown.
struct CopiedMessage {
  SortName to;          // its `to` field as stored
  bool unread = false;  // isUnread (new_mail_count.h)
};

// A user's entry in ZPINDEX.n, before and after the pack.
struct PlannedMailEntry {
  std::uint16_t pointerBefore = 0;  // as stored
  std::uint8_t newMailBefore = 0;
  std::uint16_t pointer = 0;  // as the new ZPINDEX.n holds it
  std::uint8_t newMail = 0;
};

struct MessageBasePlan {
  explicit MessageBasePlan(unsigned number) : base(number), files(number) {}

  unsigned base;
  MessageBaseNames files;
  // Where the pack of this base stops before its first change, or nothing.
  // A plan that stops holds what was measured up to that point.
  std::optional<Stop> stop;
  // What the room the pack asks for is made of, when the files give it:
  // every plan without a stop has it.
  std::optional<MessagePackFigures> figures;

  // The files as they are.
  std::uint64_t headerBytes = 0;
  std::uint64_t textBytes = 0;
  std::uint64_t indexBytes = 0;

  std::uint16_t oldMessageCount = 0;
  std::vector<PlannedMessage> messages;  // old message i is messages[i - 1]
  std::vector<CopiedMessage> copied;     // new message k is copied[k - 1]
  std::uint64_t copiedTextBytes = 0;
  std::vector<PlannedMailEntry> mailEntries;  // user i is mailEntries[i - 1]

  std::uint16_t newMessageCount() const { return static_cast<std::uint16_t>(copied.size()); }
  // The lengths of the new ZPHEADER.n, ZPMSG.n and ZPINDEX.n.
  std::uint64_t newHeaderBytes() const;
  std::uint64_t newTextBytes() const { return copiedTextBytes; }
  std::uint64_t newIndexBytes() const;
  // The messages decided so, and (for kKept) copied; kKept with `hasText`
  // false counts those dropped for having no text.
  std::uint32_t messagesDecided(MessageDecision decision, bool hasText = true) const;
};

// Plans the pack of base `baseNumber` in the data directory `dataDirectory`
// (ending in "\") on `files`, which it only reads, judging the messages by
// `options` on `today`. Its stops, in the order the pack meets them: a base
// number no DOS name carries; the board's missing-file stop; then, once the
// files are read, the disk-space stop when `disk` holds less than the pack
// asks for; then the refusals of the check before change (message_checks.h).
// A file that cannot be read ends the run with a RuntimeError.
MessageBasePlan planMessageBase(FileSystem& files, const std::string& dataDirectory,
                                unsigned baseNumber, const MessagePackOptions& options,
                                std::uint16_t today, const DataDirectoryDisk& disk);

// The checks of a run of the message base packer before it changes
// anything, so that its "nothing was changed" holds for the whole run:
// - one base (`selectedBase` n >= 1): n above 999, and "there is no message
//   base n" when none of ZPHEADER.n, ZPMSG.n and ZPINDEX.n exists: a base
//   number the board does not have leaves no journal behind. A base with
//   some of them keeps the missing-file stop of its plan;
// - every base (`selectedBase` 0): more than 999, then the refusals that the
//   plan of each base whose three files exist would meet. A base without
//   them is left to the missing-file stop when the run comes to it.
// Reads as planMessageBase does, and keeps nothing of what it read.
std::optional<Stop> checkMessagePackRun(FileSystem& files, const std::string& dataDirectory,
                                        unsigned selectedBase, std::uint16_t messageBaseCount,
                                        const MessagePackOptions& options, std::uint16_t today);

}  // namespace voziza
