#include "pack/day_limit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "platform/kit_dates.h"

namespace voziza {
namespace {

// Near the end of the two-digit years, and day counts that carry a date in
// today's years past it.
TEST(DayLimitTest, ALimitPast123177IsNotYetReachedAndAFutureDateNeverWithin) {
  struct Case {
    const char* date;
    std::uint16_t days;
    const char* today;
    bool within;
  };
  const Case cases[] = {
      {"12-20-77", 10, "12-31-77", false},  // ends 12-30-77: inside the years, as ever
      {"12-20-77", 11, "12-31-77", true},   // ends on 12-31-77 itself
      {"12-20-77", 12, "12-31-77", true},   // ends 01-01-2078, which no year can name
      {"12-31-77", 0, "12-31-77", true},
      {"12-31-77", 1, "12-31-77", true},
      {"06-01-77", 365, "12-25-77", true},    // add days writes 06/01/78, read as 1978
      {"06-01-77", 200, "12-25-77", false},   // 12-18-77
      {"07-10-26", 20000, "07-14-26", true},  // 2081
      {"07-10-26", 3, "07-14-26", false},
      {"07-15-26", 32767, "07-14-26", false},  // written after today: never within
      {"12-31-77", 32767, "12-30-77", false},
      {"07-14-93", 32767, "07-14-93", true},  // 2083
      {"07-13-93", 0, "07-14-93", false},
      {"01-01-78", 32767, "07-14-26", true},   // 2067: inside the years
      {"01-01-78", 10000, "07-14-26", false},  // 2005
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isWithinDayLimit(c.date, c.days, dayNumber(c.today)), c.within)
        << c.date << " + " << c.days << " on " << c.today;
  }
}

// The test keeps what it worked out for a day and a limit: over years of
// dates, limits that change from call to call and days that share a place
// where it is kept, every answer is the one worked out afresh.
TEST(DayLimitTest, AnswersKeptForADayAndLimitAreNeverAnotherPairs) {
  const std::uint16_t today = dayNumber("07-14-93");
  const std::uint16_t limits[] = {30, 0, 365, 32767, 31};
  int call = 0;
  for (int round = 0; round < 2; ++round) {
    for (std::uint16_t written = dayNumber("01-01-90"); written <= today + 3; ++written) {
      const std::uint16_t dayLimit = limits[call++ % 5];
      const CalendarDate date = calendarDateOf(written);
      char text[16];
      std::snprintf(text, sizeof text, "%02d-%02d-%02d", date.month, date.day, date.year % 100);
      const std::optional<std::uint16_t> limit = dayNumberWithinTwoDigitYears(written, dayLimit);
      const bool expected = today >= written && (!limit || inRange(written, *limit, today) == 1);
      ASSERT_EQ(isWithinDayLimit(text, dayLimit, today), expected) << text << " + " << dayLimit;
    }
  }
}

}  // namespace
}  // namespace voziza
