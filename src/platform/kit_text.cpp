/*
 * Upper-cases byte strings and turns integers into decimal text and back; the functions share no
 * state.
 */
#include "platform/kit_text.h"

namespace voziza {

std::string upperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string numberText(std::int64_t value) {
  return std::to_string(value);
}

std::optional<std::int32_t> parseDecimal(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ')
    ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  if (at == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; at < text.size(); ++at) {
    char c = text[at];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // The limit is one past the largest positive value, so that "-2147483648" still gets through;
    // testing after each digit also keeps the 64-bit value from overflowing on a long text.
    if (value > std::int64_t{2147483648}) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace voziza
