/*
 * Decides whether a terminal is large enough and builds the message for one that is not, wrapped
 * greedily word by word.
 */
#include "platform/terminal_size.h"

#include "platform/screen.h"

namespace voziza {
namespace {

std::vector<std::string> brokenAtBlanks(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    // The 1 is the blank between words. At width 10, "voziza" and "needs" would take 12, so
    // "voziza" becomes a line of its own, while "needs a" takes 7 and stays together.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    // A word wider than the terminal is cut into pieces of its width.
    while (line.size() > width) {
      // The remainder stays open for the next word: at width 4, "needs" gives "need", and "s" goes
      // on as "s a".
      lines.push_back(line.substr(0, width));
      line.erase(0, width);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

bool holdsTheScreen(int width, int height) {
  return width >= Screen::kColumns && height >= Screen::kRows;
}

std::vector<std::string> tooSmallLines(std::string_view programName, int width, int height) {
  const std::string text = std::string(programName) + " needs a terminal of at least " +
                           std::to_string(Screen::kColumns) + " x " +
                           std::to_string(Screen::kRows) + " characters; this one has " +
                           std::to_string(width) + " x " + std::to_string(height) + ".";
  // With a width of 0 the cutting loop would erase nothing and never end, and a negative one would
  // turn into a huge size.
  if (width < 1) return {text};
  return brokenAtBlanks(text, static_cast<std::size_t>(width));
}

}  // namespace voziza
