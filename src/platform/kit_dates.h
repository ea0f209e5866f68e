// The screen kit's date operations, in date format 1: a date text's first
// six digits are month, day and two-digit year, whatever separates them.
//
// Day numbers count days from 1 January 1900 (day 0) as unsigned 16-bit
// values, so ages are differences of day numbers. Two-digit years 78 to 99
// are 1978 to 1999, 00 to 77 are 2000 to 2077.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace voziza {

struct CalendarDate {
  int year;   // full year, 1900 on
  int month;  // 1 to 12
  int day;    // 1 to 31
  bool operator==(const CalendarDate&) const = default;
};

// The day number of a date text. A missing digit counts as 0. Dates that are
// no calendar date (month 0 or 13, day 0 or 31-02) are counted on: the days
// to 1 January of the year, plus the days of the months before the month
// (clamped to 1-12), plus the day, minus 1, all modulo 65,536.
std::uint16_t dayNumber(std::string_view dateText);

// The day number of a calendar date, by the same rule.
std::uint16_t dayNumberOf(const CalendarDate& date);

// The calendar date that a count of days from 1 January 1900 names.
CalendarDate calendarDateOf(std::int64_t days);

// The date `days` days after the date text, written MM/DD/YY.
std::string addDays(std::string_view dateText, std::int64_t days);

// dayNumber(addDays(dateText, days)), without writing the date out: the age
// tests of the packers, for every record.
std::uint16_t dayNumberAfter(std::string_view dateText, std::int64_t days);

// Whether the date `days` days after the date text lies past 12-31-77, the
// last day that a two-digit year can name: addDays would write a date that
// reads back a hundred years earlier.
bool isPastTwoDigitYears(std::string_view dateText, std::int64_t days);

// Both at once, from the day number of the date text: dayNumberAfter, or
// nothing when isPastTwoDigitYears.
std::optional<std::uint16_t> dayNumberWithinTwoDigitYears(std::uint16_t day, std::int64_t days);

// 1 when low <= value <= high, else 0, as the kit's "in range" gives it.
inline int inRange(std::uint16_t low, std::uint16_t high, std::uint16_t value) {
  return (low <= value && value <= high) ? 1 : 0;
}

}  // namespace voziza
