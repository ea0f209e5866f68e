#include "pack/message/message_decision.h"

#include "pack/day_limit.h"

namespace voziza {

bool isYoungEnough(std::string_view date, std::uint16_t dayLimit, std::uint16_t today) {
  return isWithinDayLimit(date, dayLimit, today);
}

MessageDecision decideMessage(const MessageHeaderRecord& header, const Settings& settings,
                              std::uint16_t today) {
  if (header.status == "D") return MessageDecision::kDeleted;
  if (!isYoungEnough(header.date, settings.dayLimit, today))
    return MessageDecision::kNotYoungEnough;
  if (settings.killPrivateRead == 1 && header.status == "P" && header.readFlag == "Y")
    return MessageDecision::kPrivateAndRead;
  return MessageDecision::kKept;
}

}  // namespace voziza
