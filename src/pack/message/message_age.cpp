/*
 * Answers the age test by passing its arguments unchanged to isWithinDayLimit.
 */
#include "pack/message/message_age.h"

#include "pack/day_limit.h"

namespace voziza {

bool isYoungEnough(std::string_view date, std::uint16_t dayLimit, std::uint16_t today) {
  return isWithinDayLimit(date, dayLimit, today);
}

}  // namespace voziza
