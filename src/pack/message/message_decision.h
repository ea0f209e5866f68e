// Which messages a message base pack keeps. Both the check before change and
// the copying pass ask here, so that the check looks at exactly the texts
// the pass will copy.
#pragma once

#include <cstdint>
#include <string_view>

#include "pack/settings.h"
#include "store/message_files.h"

namespace voziza {

// What the pack does with a message, and why it drops one: every outcome but
// kKept drops it with the status "Deleted".
enum class MessageDecision {
  kKept,            // kept, unless it has no text (hasNoText)
  kDeleted,         // marked deleted ("D")
  kNotYoungEnough,  // older than the day limit, or dated after today
  kPrivateAndRead,  // private ("P") and read ("Y"), under killPrivateRead
};

// Young enough when today lies within `dayLimit` days of the message's date
// (isWithinDayLimit, day_limit.h): a message dated after today is not, and a
// limit that reaches past 12-31-77 is not yet reached.
bool isYoungEnough(std::string_view date, std::uint16_t dayLimit, std::uint16_t today);

// The decision table, in its order: "D" deletes; then the age; then, under
// killPrivateRead, a private message ("P") that was read ("Y"). The flags
// are compared exactly: "d" and "p" are neither.
MessageDecision decideMessage(const MessageHeaderRecord& header, const Settings& settings,
                              std::uint16_t today);

// A kept message whose textStart and textEnd are both 0 has no text and is
// dropped after all, without a word on screen.
inline bool hasNoText(const MessageHeaderRecord& header) {
  return header.textStart == 0 && header.textEnd == 0;
}

}  // namespace voziza
