// A console that keeps what was written, for tests: standard output and
// standard error each as one text.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

namespace voziza {

class CapturingConsole final : public Console {
 public:
  void write(std::string_view text) override { output_.append(text); }
  void diagnostic(std::string_view line) override {
    diagnostics_.append(line);
    diagnostics_.push_back('\n');
  }
  const std::string& output() const { return output_; }
  const std::string& diagnostics() const { return diagnostics_; }
  void clear() {
    output_.clear();
    diagnostics_.clear();
  }

 private:
  std::string output_;
  std::string diagnostics_;
};

}  // namespace voziza
