/*
 * Judges one user record from its arguments alone: first the date of the last call, then the
 * deletion mark.
 */
#include "pack/user/user_decision.h"

#include "pack/day_limit.h"

namespace voziza {
namespace {

constexpr const char* kNeverExpires = "00-00-00";

bool hasExpired(const UserRecord& user, std::uint16_t dayLimit, std::uint16_t today) {
  // Answered before the day limit is applied, so this value never reaches the date test.
  if (user.lastCallDate == kNeverExpires) return false;
  return !isWithinDayLimit(user.lastCallDate, dayLimit, today);
}

}  // namespace

UserDecision decideUser(const UserRecord& user, std::uint16_t dayLimit, std::uint16_t today) {
  if (hasExpired(user, dayLimit, today)) return UserDecision::kExpired;
  if (isDeleted(user)) return UserDecision::kDeleted;
  return UserDecision::kKept;
}

}  // namespace voziza
