#include "pack/day_limit.h"

#include "platform/kit_dates.h"

namespace voziza {

bool isWithinDayLimit(std::string_view date, std::uint16_t dayLimit, std::uint16_t today) {
  const std::uint16_t written = dayNumber(date);
  if (today < written) return false;
  const std::optional<std::uint16_t> limit = dayNumberWithinTwoDigitYears(written, dayLimit);
  if (!limit) return true;
  return inRange(written, *limit, today) == 1;
}

}  // namespace voziza
