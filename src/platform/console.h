// Plain console lines: the help screen, the refusals and the reports that
// end a run. They go to standard output and stay readable after the program
// ends. Diagnostics (where the program looked, what the host said) go to
// standard error, so that the board's own texts on standard output stay as
// they are.
#pragma once

#include <string>
#include <string_view>

namespace voziza {

class Console {
 public:
  virtual ~Console() = default;
  // Writes text at the cursor; "\n" ends a line.
  virtual void write(std::string_view text) = 0;
  // One line on standard error.
  virtual void diagnostic(std::string_view line) = 0;

  void writeLine(std::string_view text = {}) {
    write(text);
    write("\n");
  }
};

}  // namespace voziza
