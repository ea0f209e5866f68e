/*
 * Tells the date and time from the host's clock, and lets an environment setting replace the date
 * alone. The setting is asked for anew on each call that needs it. today() falls back to the
 * host's date without a word when the setting does not parse, so only settingProblem() shows that
 * a setting was passed over.
 */
#include "platform/clock.h"

#include <ctime>

#include "platform/visible_text.h"

namespace voziza {
namespace {

// The value of VOZIZA_TODAY, or nothing when it is unset or empty: an empty
// value is how a shell unsets a variable for one command.
std::optional<std::string> todaySetting(const Environment& environment) {
  std::optional<std::string> value = environment.get(kTodayVariable);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

// Takes ASCII digits only, so " 7" and "+7" are refused.
std::optional<int> twoDigits(std::string_view text) {
  if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
    return std::nullopt;
  return (text[0] - '0') * 10 + (text[1] - '0');
}

}  // namespace

std::optional<CalendarDate> parseTodaySetting(std::string_view text) {
  if (text.size() != 8 || text[2] != '-' || text[5] != '-') return std::nullopt;
  std::optional<int> month = twoDigits(text.substr(0, 2));
  std::optional<int> day = twoDigits(text.substr(3, 2));
  std::optional<int> year = twoDigits(text.substr(6, 2));
  if (!month || !day || !year) return std::nullopt;
  const int fullYear = *year >= 78 ? 1900 + *year : 2000 + *year;
  // The day has no upper bound here because that depends on the month and the leap year; the round
  // trip below settles it.
  if (*month < 1 || *month > 12 || *day < 1) return std::nullopt;
  const CalendarDate date{fullYear, *month, *day};
  // A day beyond its month comes back as a day of the next one.
  if (calendarDateOf(dayNumberOf(date)) != date) return std::nullopt;
  return date;
}

CalendarDate SystemClock::today() const {
  if (std::optional<std::string> setting = todaySetting(environment_)) {
    if (std::optional<CalendarDate> date = parseTodaySetting(*setting)) return *date;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0: July 1993 arrives as 93 and 6.
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

WallTime SystemClock::now() const {
  // One reading supplies both the date and the time, so the two cannot fall on different sides of
  // midnight.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return WallTime{CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                  local.tm_hour, local.tm_min, local.tm_sec};
}

std::optional<std::string> SystemClock::settingProblem() const {
  std::optional<std::string> setting = todaySetting(environment_);
  // No setting and a well-formed one are both fine, and both give nothing.
  if (!setting || parseTodaySetting(*setting)) return std::nullopt;
  return std::string(kTodayVariable) + " is \"" + visibleText(*setting) +
         "\", which is not a date written MM-DD-YY (such as 07-14-93)";
}

}  // namespace voziza
