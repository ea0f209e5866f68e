/*
 * Settles a message by the first rule that matches, so one that several rules would drop is
 * reported under the earliest.
 */
#include "pack/message/message_decision.h"

#include "pack/message/message_age.h"

namespace voziza {

MessageDecision decideMessage(const MessageHeaderRecord& header, const MessagePackOptions& options,
                              std::uint16_t today) {
  if (header.status == "D") return MessageDecision::kDeleted;
  if (!isYoungEnough(header.date, options.dayLimit, today)) return MessageDecision::kNotYoungEnough;
  // Both marks must match: a private message still unread passes this rule.
  if (options.dropPrivateRead && header.status == "P" && header.readFlag == "Y")
    return MessageDecision::kPrivateAndRead;
  return MessageDecision::kKept;
}

}  // namespace voziza
