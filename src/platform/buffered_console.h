// A console whose lines are kept instead of written, so that a program can
// look at what a step of voziza's would have written and then decide where
// it goes: voziza-check puts start-up's message into its report, and shows
// the lines with which a pack would stop.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace voziza {

class BufferedConsole final : public Console {
 public:
  void write(std::string_view text) override { output_.append(text); }
  void diagnostic(std::string_view line) override {
    diagnostics_.append(line);
    diagnostics_.push_back('\n');
  }

  // What standard output and standard error would have shown, line by line
  // (empty lines included; a last line without its line end too).
  std::vector<std::string> outputLines() const { return linesOf(output_); }
  std::vector<std::string> diagnosticLines() const { return linesOf(diagnostics_); }
  void clear() {
    output_.clear();
    diagnostics_.clear();
  }

 private:
  static std::vector<std::string> linesOf(const std::string& text);

  std::string output_;
  std::string diagnostics_;
};

}  // namespace voziza
