// Console lines on standard output and diagnostics on standard error, as
// plain streams, for the programs that draw no screen and so need no
// terminal (voziza-check, voziza-sample).
#pragma once

#include <cstdio>

#include "platform/console.h"
#include "platform/standard_output.h"

namespace voziza {

class StreamConsole final : public Console {
 public:
  void write(std::string_view text) override { standard_output::write(text); }
  void diagnostic(std::string_view line) override {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
};

}  // namespace voziza
