// Which users a user base pack keeps. The pack's plan (user_pack_plan.h)
// asks here for every user, and voziza-check shows that plan.
#pragma once

#include <cstdint>

#include "store/user_file.h"

namespace voziza {

// One byte: the plan keeps a decision for every record of the user base.
enum class UserDecision : std::uint8_t {
  kKept,
  kExpired,  // no call from the day of the last call to dayLimit days later
  kDeleted,  // marked deleted ("D"), and not expired
};

// A user who last called on "00-00-00" never expires. Any other user has
// expired unless today lies within `dayLimit` days of the last call
// (isWithinDayLimit, day_limit.h): a last call after today has expired, and a
// limit that reaches past 12-31-77 is not yet reached.
// Expiry is decided first: an expired user is dropped without a status,
// deleted or not.
UserDecision decideUser(const UserRecord& user, std::uint16_t dayLimit, std::uint16_t today);

}  // namespace voziza
