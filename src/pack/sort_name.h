// A name or key of at most 20 characters, held for the packers' sorts and
// searches, which order texts byte by byte as unsigned values, a text that
// is the start of a longer one first.
//
// Texts read from the board's fields hold no NUL byte, so that order is the
// order of the texts padded with NULs to 20 bytes, and those compare as three
// big-endian words: a table of 32,767 names sorts without a call per
// comparison, and its entries move as plain bytes.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace voziza {

class SortName {
 public:
  static constexpr std::size_t kLength = 20;

  SortName() = default;
  // The first 20 characters of the text.
  explicit SortName(std::string_view text) {
    std::uint8_t padded[24] = {};
    std::memcpy(padded, text.data(), text.size() < kLength ? text.size() : kLength);
    for (std::size_t word = 0; word < words_.size(); ++word) {
      std::uint64_t value = 0;
      std::memcpy(&value, padded + word * 8, 8);
      words_[word] = bigEndian(value);
    }
  }

  // The first 20 characters of the text with a-z upper-cased, as
  // SortName(upperCase(text)) without the upper-cased copy.
  static SortName upperCased(std::string_view text) {
    char upper[kLength];
    const std::size_t length = text.size() < kLength ? text.size() : kLength;
    for (std::size_t i = 0; i < length; ++i) {
      const char c = text[i];
      upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return SortName(std::string_view(upper, length));
  }

  // The same name with a-z upper-cased.
  SortName withUpperCase() const {
    SortName upper = *this;
    for (std::uint64_t& word : upper.words_) {
      for (int shift = 0; shift < 64; shift += 8) {
        const auto c = static_cast<std::uint8_t>(word >> shift);
        if (c >= 'a' && c <= 'z') word -= std::uint64_t{'a' - 'A'} << shift;
      }
    }
    return upper;
  }

  // Character i (from 0), or 0 past the end of the text.
  std::uint8_t at(std::size_t i) const {
    return static_cast<std::uint8_t>(words_[i / 8] >> (8 * (7 - i % 8)));
  }
  std::string text() const {
    std::string text;
    for (std::size_t i = 0; i < kLength && at(i) != 0; ++i)
      text.push_back(static_cast<char>(at(i)));
    return text;
  }

  // Below 0, 0 or above 0 as this text sorts before, with or after the other.
  int compare(const SortName& other) const {
    for (std::size_t word = 0; word < words_.size(); ++word) {
      if (words_[word] != other.words_[word]) return words_[word] < other.words_[word] ? -1 : 1;
    }
    return 0;
  }
  bool operator==(const SortName& other) const = default;

 private:
  // The word whose bytes, as they lie in memory, are `bytes`, the first the
  // highest: one instruction on a little-endian machine.
  static std::uint64_t bigEndian(std::uint64_t bytes) {
    if constexpr (std::endian::native == std::endian::little) {
      return __builtin_bswap64(bytes);
    } else {
      return bytes;
    }
  }

  std::array<std::uint64_t, 3> words_{};  // 8 bytes to a word, the first the highest
};

}  // namespace voziza
