#include "platform/clock.h"

#include <ctime>

namespace voziza {

CalendarDate SystemClock::today() const {
  if (auto fixed = environment_.get("VOZIZA_TODAY"); fixed && !fixed->empty()) {
    return calendarDateOf(dayNumber(*fixed));
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace voziza
