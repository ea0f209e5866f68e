/*
 * Checks how VOZIZA_TODAY replaces the host's date. parseTodaySetting turns the text into a date
 * or nothing, and SystemClock builds on the same format: a good value becomes today, while a wrong
 * one is reported by settingProblem and leaves today at the host's date. One clock serves the
 * whole second test, so it has to notice each change made to the environment after it was built.
 */
#include "platform/clock.h"
#include "testing/map_environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace voziza {
namespace {

TEST(ClockTest, VozizaTodayMustBeMmDdYyNamingACalendarDate) {
  struct Case {
    const char* text;
    std::optional<CalendarDate> date;
  };
  // Two-digit years split between 77 and 78: 77 gives 2077 and 78 gives 1978. 02-29-00 is accepted
  // because 2000 is a leap year.
  const Case cases[] = {
      {"07-14-93", CalendarDate{1993, 7, 14}},
      {"12-31-77", CalendarDate{2077, 12, 31}},
      {"01-01-78", CalendarDate{1978, 1, 1}},
      {"02-29-96", CalendarDate{1996, 2, 29}},
      {"02-29-00", CalendarDate{2000, 2, 29}},
      {"12-21-26", CalendarDate{2026, 12, 21}},
      {"02-29-93", std::nullopt},
      {"02-30-96", std::nullopt},
      {"04-31-93", std::nullopt},
      {"13-01-93", std::nullopt},
      {"00-10-93", std::nullopt},
      {"07-00-93", std::nullopt},
      {"2026-12-21", std::nullopt},
      {"garbage", std::nullopt},
      {"7-14-93", std::nullopt},
      {"07/14/93", std::nullopt},
      {"07-14-1993", std::nullopt},
      {"07-14-93 ", std::nullopt},
      {" 07-14-93", std::nullopt},
      {"0a-14-93", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parseTodaySetting(c.text), c.date) << c.text;
}

TEST(ClockTest, AWrongVozizaTodayIsAProblemNamingItsValueAndNeverAToday) {
  MapEnvironment environment;
  SystemClock clock(environment);
  // Read before the variable is set, as the date to which the empty and the wrong value must fall
  // back.
  const CalendarDate hostToday = clock.today();
  EXPECT_EQ(clock.settingProblem(), std::nullopt);

  environment.set("VOZIZA_TODAY", "07-14-93");
  EXPECT_EQ(clock.settingProblem(), std::nullopt);
  EXPECT_EQ(clock.today(), (CalendarDate{1993, 7, 14}));

  // An empty value is how a shell unsets a variable for one command.
  environment.set("VOZIZA_TODAY", "");
  EXPECT_EQ(clock.settingProblem(), std::nullopt);
  EXPECT_EQ(clock.today(), hostToday);

  environment.set("VOZIZA_TODAY", "2026-12-21");
  EXPECT_EQ(clock.settingProblem(),
            "VOZIZA_TODAY is \"2026-12-21\", which is not a date written MM-DD-YY (such as "
            "07-14-93)");
  // Not a date read out of the wrong digits (12-26-12 once).
  EXPECT_EQ(clock.today(), hostToday);

  // Bytes that are no printable ASCII are shown, not sent to the terminal.
  environment.set("VOZIZA_TODAY", "\x1b[2J\n");
  // Only the escape and newline bytes become \x and two uppercase hex digits; [2J is printable and
  // stays.
  EXPECT_EQ(clock.settingProblem(),
            "VOZIZA_TODAY is \"\\x1B[2J\\x0A\", which is not a date written MM-DD-YY (such as "
            "07-14-93)");
}

}  // namespace
}  // namespace voziza
