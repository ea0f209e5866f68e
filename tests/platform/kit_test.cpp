/*
 * Pins down how date text turns into day numbers and back, and how the text helpers treat case and
 * decimal numbers. Day 0 is 1 January 1900, and two-digit years 78 to 99 fall in the 1900s, 00 to
 * 77 in the 2000s. dayNumber reads a text and addDays writes a later one, so going through both
 * can wrap from 2077 to 1978. Tables hold the edge cases, and a sweep checks dayNumberAfter
 * against the two combined.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kit_dates.h"
#include "platform/kit_text.h"

namespace voziza {
namespace {

TEST(KitDatesTest, DayNumbersCountFromTheFirstOf1900) {
  struct Case {
    const char* text;
    int dayNumber;
  };
  // The first value is 100 years of 365 days plus the 24 leap days from 1904 to 1996.
  const Case cases[] = {
      {"01-01-00", 36524},  // 1 January 2000
      {"01-01-78", 28489}, {"12-31-99", 36523}, {"07-14-93", 34162},
      {"07/14/93", 34162},                                            // separators carry no meaning
      {"071493", 34162},   {"02-29-96", 35122}, {"12-31-77", 65013},  // 2077
      {"00-00-00", 36523},  // month clamped to January, day 0: 31 December 1999
      {"13-01-93", 34302},  // month 13 counts as December
      {"02-31-93", 34029},  // 31 February runs into March
      {"7-4-93", 36951},    // digits 1-6 are 7, 4, 9, 3: month 74 (December), day 93, year 00
      {"", 36523},          // missing digits are zeros
  };
  for (const Case& c : cases)
    EXPECT_EQ(dayNumber(c.text), c.dayNumber) << c.text;
}

TEST(KitDatesTest, AddDaysWritesTheDateLater) {
  EXPECT_EQ(addDays("07-14-93", 30), "08/13/93");
  EXPECT_EQ(addDays("12-31-99", 1), "01/01/00");
  EXPECT_EQ(addDays("02-28-96", 1), "02/29/96");
  EXPECT_EQ(addDays("07-14-93", 0), "07/14/93");
  // Past 2077 the two-digit year comes back as 1978 on: day numbers then drop.
  EXPECT_EQ(addDays("12-31-77", 1), "01/01/78");
  EXPECT_LT(dayNumber(addDays("12-31-77", 1)), dayNumber("12-31-77"));
  EXPECT_FALSE(isPastTwoDigitYears("12-31-77", 0));
  EXPECT_TRUE(isPastTwoDigitYears("12-31-77", 1));
  // Day 34162 plus 30851 is 65013, the last day that two digits can express; one more is past it.
  EXPECT_FALSE(isPastTwoDigitYears("07-14-93", 30851));  // 12-31-2077
  EXPECT_TRUE(isPastTwoDigitYears("07-14-93", 30852));
}

TEST(KitDatesTest, DayNumberAfterIsTheDayNumberOfTheDateAddDaysWrites) {
  // Text that is malformed or at the wrap matters most: 12-31-77 plus 1 must give 28489, not
  // 65014. The loop below starts from day 36524, so adding day - 36524 lands on each day number
  // itself.
  std::vector<std::string> texts = {"00-00-00", "13-45-99", "02-31-93", "12-31-77", "", "7-4-93"};
  // The dates of day numbers 0 to 65535, as MM/DD/YY: every era of the years.
  for (int day = 0; day < 65536; day += 13)
    texts.push_back(addDays("01-01-00", day - 36524));
  for (const std::string& text : texts) {
    for (std::int64_t limit : {0, 1, 30, 365, 40000, 65535})
      EXPECT_EQ(dayNumberAfter(text, limit), dayNumber(addDays(text, limit))) << text << limit;
  }
}

TEST(KitDatesTest, CalendarDatesRoundTrip) {
  // Day 59 is 1 March 1900, because 1900 was no leap year.
  for (int day : {0, 59, 60, 365, 36524, 45000, 65013}) {
    EXPECT_EQ(dayNumberOf(calendarDateOf(day)), day) << day;
  }
  EXPECT_EQ(calendarDateOf(0), (CalendarDate{1900, 1, 1}));
  EXPECT_EQ(calendarDateOf(130000), (CalendarDate{2255, 12, 6}));
  // The bounds come first and the value last, and the upper bound is included.
  EXPECT_EQ(inRange(3, 5, 5), 1);
  EXPECT_EQ(inRange(3, 5, 6), 0);
}

TEST(KitTextTest, UpperCaseChangesOnlyAToZ) {
  // Bytes above 0x7F pass through unchanged.
  EXPECT_EQ(upperCase("abc XYZ 1\x84\xe1z"), "ABC XYZ 1\x84\xe1Z");
}

TEST(KitTextTest, ParseDecimalReadsBlanksSignAndDigitsOnly) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // Blanks are accepted in front but not behind. A number one past the 32-bit range gives no value
  // instead of wrapping. The lowest one is written as a subtraction because 2147483648 does not
  // fit an int.
  const Case cases[] = {
      {"30", 30},
      {"007", 7},
      {"  12", 12},
      {"-5", -5},
      {"+8", 8},
      {"", std::nullopt},
      {"12X", std::nullopt},
      {"1 ", std::nullopt},
      {"-", std::nullopt},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parseDecimal(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace voziza
