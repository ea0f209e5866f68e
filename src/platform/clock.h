// Today's date, behind a seam. The system clock gives the host's local date;
// VOZIZA_TODAY (MM-DD-YY) replaces it so that a test or a sysop can pack
// "as of" a date.
#pragma once

#include "platform/environment.h"
#include "platform/kit_dates.h"

namespace voziza {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual CalendarDate today() const = 0;
};

class SystemClock final : public Clock {
 public:
  explicit SystemClock(const Environment& environment) : environment_(environment) {}
  CalendarDate today() const override;

 private:
  const Environment& environment_;
};

class FixedClock final : public Clock {
 public:
  explicit FixedClock(CalendarDate date) : date_(date) {}
  CalendarDate today() const override { return date_; }
  void set(CalendarDate date) { date_ = date; }

 private:
  CalendarDate date_;
};

}  // namespace voziza
