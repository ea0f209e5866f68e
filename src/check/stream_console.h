// Console lines on standard output and diagnostics on standard error, as
// plain streams: voziza-check draws no screen, so it needs no terminal.
#pragma once

#include <cstdio>

#include "platform/console.h"

namespace voziza {

class StreamConsole final : public Console {
 public:
  void write(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stdout); }
  void diagnostic(std::string_view line) override {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
};

}  // namespace voziza
