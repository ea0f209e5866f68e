// Errors as values at the operating-system boundary.
//
// Every call of the platform seam reports its outcome as a Status: success,
// or failure with the DOS error number that the board's DOS would have given
// (see dos_error.h) and a line for the sysop that says what failed and where.
// Layers above decide what a failure means; the platform never ends the run.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace voziza {

class Status {
 public:
  Status() = default;
  static Status ok() { return Status(); }
  static Status error(int dosError, std::string detail) {
    return Status(dosError, std::move(detail));
  }

  bool isOk() const { return dosError_ == 0; }
  // The DOS error number; 0 on success.
  int dosError() const { return dosError_; }
  // What failed, for a line on standard error; empty on success.
  const std::string& detail() const { return detail_; }

 private:
  Status(int dosError, std::string detail) : dosError_(dosError), detail_(std::move(detail)) {}
  int dosError_ = 0;
  std::string detail_;
};

// A value or the Status of the failure that prevented it.
template <typename T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}           // NOLINT: implicit by design
  Result(Status failure) : state_(std::move(failure)) {}  // NOLINT: implicit by design

  bool isOk() const { return std::holds_alternative<T>(state_); }
  T& value() { return std::get<T>(state_); }
  const T& value() const { return std::get<T>(state_); }
  // The failure; Status::ok() when there is a value.
  Status status() const { return isOk() ? Status::ok() : std::get<Status>(state_); }

 private:
  std::variant<T, Status> state_;
};

}  // namespace voziza
