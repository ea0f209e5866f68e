// The screen kit's text operations: upper-casing and numbers as text.
// Texts are byte strings in code page 437; only a to z change case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace voziza {

// a to z become A to Z; every other byte stays.
std::string upperCase(std::string_view text);

// Decimal text without leading zeros, a minus sign only for negative values.
std::string numberText(std::int64_t value);

// Reads a text as a signed 32-bit decimal integer the way the board's
// language does: leading blanks skipped, an optional sign, then one or more
// digits and nothing else. Anything else, or a value beyond 32 bits, is no
// number.
std::optional<std::int32_t> parseDecimal(std::string_view text);

}  // namespace voziza
