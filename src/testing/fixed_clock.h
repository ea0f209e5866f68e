// A clock that says what the test tells it.
#pragma once

#include "platform/clock.h"

namespace voziza {

class FixedClock final : public Clock {
 public:
  explicit FixedClock(CalendarDate date) : date_(date) {}
  CalendarDate today() const override { return date_; }
  void set(CalendarDate date) { date_ = date; }

 private:
  CalendarDate date_;
};

}  // namespace voziza
