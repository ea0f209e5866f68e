// The age test that the user pack and the message pack share: whether a
// user who last called on a date, or a message written on it, is still
// within the day limit today.
#pragma once

#include <cstdint>
#include <string_view>

namespace voziza {

// True when d <= today <= e, as unsigned 16-bit day numbers, where d is the
// day number of `date` and e that of the date `dayLimit` days later, gone
// through the kit's add days and back, as the board computes it. A date after
// today is never within the limit.
//
// A later date past 12-31-77 cannot be written with a two-digit year: add
// days would carry it round to a date a hundred years earlier, and every
// record would look too old. Such a limit counts as not yet reached.
bool isWithinDayLimit(std::string_view date, std::uint16_t dayLimit, std::uint16_t today);

}  // namespace voziza
