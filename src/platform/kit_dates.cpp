#include "platform/kit_dates.h"

#include <algorithm>
#include <cstdio>

namespace voziza {
namespace {

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// The days of the months before month m + 1 in a year of 365 days.
constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
  return month == 2 && isLeapYear(year) ? 29 : kMonthDays[month - 1];
}

int daysInYear(int year) {
  return isLeapYear(year) ? 366 : 365;
}

// Leap years from year 1 to `year`.
std::int64_t leapYearsTo(std::int64_t year) {
  return year / 4 - year / 100 + year / 400;
}

// Days from 1 January 1900 to 1 January of `year` (0 up to 1900).
std::int64_t daysBeforeYear(int year) {
  if (year <= 1900) return 0;
  return 365 * std::int64_t{year - 1900} + leapYearsTo(year - 1) - leapYearsTo(1899);
}

// Two-digit years 78 to 99 are 1978 to 1999, 00 to 77 are 2000 to 2077.
constexpr int kLastTwoDigitYear = 2077;

int fullYear(int shortYear) {
  return shortYear >= 78 ? 1900 + shortYear : 2000 + shortYear;
}

std::int64_t countDays(int year, int month, int day) {
  int clampedMonth = std::clamp(month, 1, 12);
  std::int64_t days = daysBeforeYear(year) + kDaysBeforeMonth[clampedMonth - 1];
  if (clampedMonth > 2 && isLeapYear(year)) ++days;
  return days + day - 1;
}

std::uint16_t modulo65536(std::int64_t days) {
  return static_cast<std::uint16_t>(((days % 65536) + 65536) % 65536);
}

}  // namespace

std::uint16_t dayNumber(std::string_view dateText) {
  int digits[6] = {0, 0, 0, 0, 0, 0};
  int found = 0;
  for (char c : dateText) {
    if (found == 6) break;
    if (c >= '0' && c <= '9') digits[found++] = c - '0';
  }
  int month = digits[0] * 10 + digits[1];
  int day = digits[2] * 10 + digits[3];
  int shortYear = digits[4] * 10 + digits[5];
  return modulo65536(countDays(fullYear(shortYear), month, day));
}

std::uint16_t dayNumberOf(const CalendarDate& date) {
  return modulo65536(countDays(date.year, date.month, date.day));
}

CalendarDate calendarDateOf(std::int64_t days) {
  if (days < 0) days = 0;
  // A year has at least 365 days: start at or before the year, step forward.
  int year = 1900 + static_cast<int>(days / 366);
  days -= daysBeforeYear(year);
  while (days >= daysInYear(year)) {
    days -= daysInYear(year);
    ++year;
  }
  int month = 1;
  while (days >= daysInMonth(year, month)) {
    days -= daysInMonth(year, month);
    ++month;
  }
  return CalendarDate{year, month, static_cast<int>(days) + 1};
}

std::uint16_t dayNumberAfter(std::string_view dateText, std::int64_t days) {
  // addDays writes month, day and year in two digits each; dayNumber reads
  // them back with the year in 1978 to 2077.
  CalendarDate later = calendarDateOf(std::int64_t{dayNumber(dateText)} + days);
  return modulo65536(countDays(fullYear(later.year % 100), later.month, later.day));
}

std::optional<std::uint16_t> dayNumberWithinTwoDigitYears(std::uint16_t day, std::int64_t days) {
  CalendarDate later = calendarDateOf(std::int64_t{day} + days);
  if (later.year > kLastTwoDigitYear) return std::nullopt;
  return modulo65536(countDays(fullYear(later.year % 100), later.month, later.day));
}

bool isPastTwoDigitYears(std::string_view dateText, std::int64_t days) {
  return calendarDateOf(std::int64_t{dayNumber(dateText)} + days).year > kLastTwoDigitYear;
}

std::string addDays(std::string_view dateText, std::int64_t days) {
  CalendarDate later = calendarDateOf(std::int64_t{dayNumber(dateText)} + days);
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", later.month, later.day, later.year % 100);
  return text;
}

}  // namespace voziza
