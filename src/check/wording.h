// Small helpers for the texts of findings and plans.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voziza {

// "1 byte", "3 bytes", "2 entries".
std::string counted(std::uint64_t count, std::string_view unit);

// "3", "3 and 7", "3, 7 and 12"; at most `shown` numbers, then "and 40 more".
std::string numberList(const std::vector<std::uint32_t>& numbers, std::size_t shown = 10);

// Joined with "; ".
std::string clauses(const std::vector<std::string>& parts);

}  // namespace voziza
