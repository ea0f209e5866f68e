/*
 * Sorts a user into expired, deleted or kept from the last call date, a day limit and today;
 * expiry is tested first, so a user who is both expired and deleted counts as expired.
 */
#include "pack/user_decision.h"

#include "platform/kit_dates.h"

namespace voziza {
namespace {

constexpr const char* kNeverExpires = "00-00-00";

bool hasExpired(const UserRecord& user, std::uint16_t dayLimit, std::uint16_t today) {
  // This text is no calendar date, so it has to leave before the day arithmetic.
  if (user.lastCallDate == kNeverExpires) return false;
  std::uint16_t lastCall = dayNumber(user.lastCallDate);
  std::uint16_t limit = dayNumberAfter(user.lastCallDate, dayLimit);
  return inRange(lastCall, limit, today) == 0;
}

}  // namespace

UserDecision decideUser(const UserRecord& user, std::uint16_t dayLimit, std::uint16_t today) {
  if (hasExpired(user, dayLimit, today)) return UserDecision::kExpired;
  if (isDeleted(user)) return UserDecision::kDeleted;
  return UserDecision::kKept;
}

}  // namespace voziza
