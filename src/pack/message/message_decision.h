// Which messages a message base pack keeps. The plan of a base
// (message_pack_plan.h) asks here once for every message; the pack itself
// copies what the plan decided.
#pragma once

#include <cstdint>

#include "store/message_files.h"

namespace voziza {

// The options of a message base pack.
struct MessagePackOptions {
  std::uint16_t dayLimit = 30;   // D:n: keep messages n days
  bool dropPrivateRead = false;  // K: drop private messages that were read
};

// What the pack does with a message, and why it drops one: every outcome but
// kKept drops it with the status "Deleted". One byte: the plan holds one per
// message.
enum class MessageDecision : std::uint8_t {
  kKept,            // kept, unless it has no text (hasNoText)
  kDeleted,         // marked deleted ("D")
  kNotYoungEnough,  // older than the day limit, or dated after today (message_age.h)
  kPrivateAndRead,  // private ("P") and read ("Y"), under dropPrivateRead
};

// The decision table, in its order: "D" deletes; then the age; then, under
// dropPrivateRead, a private message ("P") that was read ("Y"). The flags
// are compared exactly: "d" and "p" are neither.
MessageDecision decideMessage(const MessageHeaderRecord& header, const MessagePackOptions& options,
                              std::uint16_t today);

// A kept message whose textStart and textEnd are both 0 has no text and is
// dropped after all, without a word on screen.
inline bool hasNoText(const MessageHeaderRecord& header) {
  return header.textStart == 0 && header.textEnd == 0;
}

}  // namespace voziza
