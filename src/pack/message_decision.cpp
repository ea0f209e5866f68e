/*
 * Decides whether a pack keeps a message, and if not, on which ground.
 */
#include "pack/message_decision.h"

#include "platform/kit_dates.h"

namespace voziza {

bool isYoungEnough(std::string_view date, std::uint16_t dayLimit, std::uint16_t today) {
  const std::uint16_t written = dayNumber(date);
  const std::uint16_t expires = dayNumberAfter(date, dayLimit);
  return inRange(written, expires, today) == 1;
}

MessageDecision decideMessage(const MessageHeaderRecord& header, const Settings& settings,
                              std::uint16_t today) {
  // The first ground that holds is the answer: a deleted message that is also too old is kDeleted,
  // and an old private one that was read is kNotYoungEnough.
  if (header.status == "D") return MessageDecision::kDeleted;
  if (!isYoungEnough(header.date, settings.dayLimit, today))
    return MessageDecision::kNotYoungEnough;
  if (settings.killPrivateRead == 1 && header.status == "P" && header.readFlag == "Y")
    return MessageDecision::kPrivateAndRead;
  return MessageDecision::kKept;
}

}  // namespace voziza
