// The environment variables the program reads (QUARN, PATH, VOZIZA_DRIVE_<L>,
// VOZIZA_TODAY), behind a seam so that tests give their own.
#pragma once

#include <optional>
#include <string>

namespace voziza {

class Environment {
 public:
  virtual ~Environment() = default;
  // The variable's value, or nothing when it is not set.
  virtual std::optional<std::string> get(const std::string& name) const = 0;
};

// The process's own environment.
class ProcessEnvironment final : public Environment {
 public:
  std::optional<std::string> get(const std::string& name) const override;
};

}  // namespace voziza
