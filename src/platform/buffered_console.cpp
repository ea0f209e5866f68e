/*
 * Splits the kept text into lines for the console's two getters; a final line end adds no empty
 * line, so "a\n\nb\n" gives "a", "" and "b".
 */
#include "platform/buffered_console.h"

namespace voziza {

std::vector<std::string> BufferedConsole::linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace voziza
