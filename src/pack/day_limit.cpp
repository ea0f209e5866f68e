#include "pack/day_limit.h"

#include <array>
#include <optional>

#include "platform/kit_dates.h"

namespace voziza {
namespace {

// The day number that `dayLimit` days after day `written` reach, as the
// board writes and reads it back (none past the two-digit years). A pack
// asks it for every record, and a base's messages or its users' last calls
// fall on a few hundred days: each pair is worked out once, and kept in a
// slot of its day, until a pair of another day or limit takes the slot.
std::optional<std::uint16_t> limitDayOf(std::uint16_t written, std::uint16_t dayLimit) {
  struct Kept {
    bool known = false;
    std::uint16_t written = 0;
    std::uint16_t dayLimit = 0;
    std::optional<std::uint16_t> limit;
  };
  thread_local std::array<Kept, 512> kept;
  Kept& slot = kept[written % kept.size()];
  if (!slot.known || slot.written != written || slot.dayLimit != dayLimit)
    slot = {true, written, dayLimit, dayNumberWithinTwoDigitYears(written, dayLimit)};
  return slot.limit;
}

}  // namespace

bool isWithinDayLimit(std::string_view date, std::uint16_t dayLimit, std::uint16_t today) {
  const std::uint16_t written = dayNumber(date);
  if (today < written) return false;
  const std::optional<std::uint16_t> limit = limitDayOf(written, dayLimit);
  if (!limit) return true;
  return inRange(written, *limit, today) == 1;
}

}  // namespace voziza
