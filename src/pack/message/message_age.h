// Where a message's age is tested: whether a message base pack keeps a
// message for its date.
#pragma once

#include <cstdint>
#include <string_view>

namespace voziza {

// Young enough when today lies within `dayLimit` days of the message's date
// (isWithinDayLimit, day_limit.h): a message dated after today is not, and a
// limit that reaches past 12-31-77 is not yet reached.
bool isYoungEnough(std::string_view date, std::uint16_t dayLimit, std::uint16_t today);

}  // namespace voziza
