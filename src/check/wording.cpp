/*
 * Turns counts, lists of numbers and clauses into text, working from the arguments alone.
 */
#include "check/wording.h"

#include "platform/kit_text.h"

namespace voziza {

std::string counted(std::uint64_t count, std::string_view unit) {
  std::string text = numberText(static_cast<std::int64_t>(count)) + " ";
  if (count == 1) return text + std::string(unit);
  // A final y is replaced, so 2 and "entry" give "2 entries"; 0 takes the plural as well.
  if (!unit.empty() && unit.back() == 'y') {
    return text + std::string(unit.substr(0, unit.size() - 1)) + "ies";
  }
  return text + std::string(unit) + "s";
}

std::string numberList(const std::vector<std::uint32_t>& numbers, std::size_t shown) {
  const std::size_t listed = numbers.size() > shown ? shown : numbers.size();
  std::string text;
  for (std::size_t i = 0; i < listed; ++i) {
    // The last number gets " and " only when none is left out: twelve numbers with ten shown end
    // in "and 2 more".
    if (i > 0) text += (i + 1 == listed && listed == numbers.size()) ? " and " : ", ";
    text += numberText(numbers[i]);
  }
  if (listed < numbers.size())
    text += " and " + numberText(static_cast<std::int64_t>(numbers.size() - listed)) + " more";
  return text;
}

std::string clauses(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) {
    // Skipped so that no separator stands without text.
    if (part.empty()) continue;
    if (!text.empty()) text += "; ";
    text += part;
  }
  return text;
}

}  // namespace voziza
