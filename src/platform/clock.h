// Today's date, behind a seam. The system clock gives the host's local date;
// VOZIZA_TODAY (MM-DD-YY) replaces it so that a test or a sysop can pack
// "as of" a date.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"
#include "platform/kit_dates.h"

namespace voziza {

// The variable that sets today for a run.
constexpr const char* kTodayVariable = "VOZIZA_TODAY";

// "MM-DD-YY" that names a calendar date: two digits each, "-" between them,
// the year as the kit reads two-digit years (78 to 99 are 1978 to 1999, 00
// to 77 are 2000 to 2077). Nothing for any other text, 2026-12-21, 7-14-93,
// 02-30-93 and 07/14/93 among them.
std::optional<CalendarDate> parseTodaySetting(std::string_view text);

// A moment of the host's local time, to the second.
struct WallTime {
  CalendarDate date;
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const WallTime&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual CalendarDate today() const = 0;
  // The host's local date and time now, to name what a run leaves behind;
  // VOZIZA_TODAY does not change it. A clock that keeps no time says
  // midnight of today.
  virtual WallTime now() const { return WallTime{today()}; }
  // What is wrong with the way today is set, as a clause that names the
  // variable and its value; nothing when today can be told. A program that
  // reads the clock asks first and refuses to run on a wrong date.
  virtual std::optional<std::string> settingProblem() const { return std::nullopt; }
};

// VOZIZA_TODAY when it is set and not empty, else the host's local date.
class SystemClock final : public Clock {
 public:
  explicit SystemClock(const Environment& environment) : environment_(environment) {}
  // The host's date also when VOZIZA_TODAY has a settingProblem.
  CalendarDate today() const override;
  WallTime now() const override;
  std::optional<std::string> settingProblem() const override;

 private:
  const Environment& environment_;
};

}  // namespace voziza
