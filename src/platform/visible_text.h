// Text from outside the program (an argument, a variable) shown back in a
// line about it: printable ASCII as it is, every other byte as \xNN, so that
// the line cannot carry a control sequence to the terminal or the log.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace voziza {

inline std::string visibleText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown.push_back(c);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

}  // namespace voziza
