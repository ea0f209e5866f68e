// A clock that says what the test tells it.
#pragma once

#include "platform/clock.h"

namespace voziza {

class FixedClock final : public Clock {
 public:
  explicit FixedClock(CalendarDate date) : date_(date) {}
  CalendarDate today() const override { return date_; }
  WallTime now() const override { return WallTime{date_, time_.hour, time_.minute, time_.second}; }
  void set(CalendarDate date) { date_ = date; }
  // The time of day that now() gives (midnight unless set).
  void setTime(int hour, int minute, int second) { time_ = WallTime{date_, hour, minute, second}; }

 private:
  CalendarDate date_;
  WallTime time_{CalendarDate{1900, 1, 1}};
};

}  // namespace voziza
