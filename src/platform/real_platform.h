// The real seams of a program that works on a board from a terminal or a
// script: the process's environment, the host's files, the screen mirrored
// to a terminal when there is one, its keyboard and the system clock.
#pragma once

#include <string_view>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/platform.h"
#include "platform/posix_file_system.h"
#include "platform/screen.h"
#include "platform/terminal.h"

namespace voziza {

class RealPlatform {
 public:
  explicit RealPlatform(std::string_view programName = "voziza")
      : files_(environment_),
        terminal_(screen_, programName),
        console_(terminal_),
        keyboard_(terminal_),
        clock_(environment_),
        platform_{files_, screen_, keyboard_, console_, clock_, environment_, programName} {}
  RealPlatform(const RealPlatform&) = delete;
  RealPlatform& operator=(const RealPlatform&) = delete;

  Platform& platform() { return platform_; }

 private:
  ProcessEnvironment environment_;
  PosixFileSystem files_;
  Screen screen_;
  Terminal terminal_;
  TerminalConsole console_;
  TerminalKeyboard keyboard_;
  SystemClock clock_;
  Platform platform_;
};

}  // namespace voziza
