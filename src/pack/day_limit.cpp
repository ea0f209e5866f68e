#include "pack/day_limit.h"

#include "platform/kit_dates.h"

namespace voziza {

bool isWithinDayLimit(std::string_view date, std::uint16_t dayLimit, std::uint16_t today) {
  const std::uint16_t written = dayNumber(date);
  if (today < written) return false;
  if (isPastTwoDigitYears(date, dayLimit)) return true;
  return inRange(written, dayNumberAfter(date, dayLimit), today) == 1;
}

}  // namespace voziza
