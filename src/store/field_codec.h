// The field codec: the bytes of one record and the values of its fields.
//
// The board writes every data file as fixed-size records. A text field holds
// its characters and NUL bytes up to its width, and its value is the bytes
// before the first NUL. An integer field is little-endian: widths 1 to 3
// unsigned, width 4 a signed 32-bit value. In memory, integers are decimal
// text, as the board's records keep them. Characters are bytes: no code page
// conversion, no trimming.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace voziza {

// One record's bytes. Filled with zero bytes before every read of a record
// and before a record's fields are encoded for a write, so that bytes no
// field covers are zero.
struct RecordBuffer {
  static constexpr std::size_t kSize = 256;
  std::array<std::uint8_t, kSize> bytes{};
  void clear() { bytes.fill(0); }
};

// The length of the text in `width` bytes: the bytes before the first NUL,
// or all of them. Eight bytes at a time, inline: texts are short and every
// record carried over asks it of each of its texts, where a call of memchr
// would cost more than the search.
inline std::size_t textLength(const std::uint8_t* start, std::size_t width) {
  std::size_t at = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    for (; at + 8 <= width; at += 8) {
      std::uint64_t word;
      std::memcpy(&word, start + at, 8);
      // The lowest high bit set marks the first zero byte (a borrow can only
      // mark bytes after it).
      const std::uint64_t zeros = (word - kOnes) & ~word & kHighBits;
      if (zeros != 0) return at + static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
    }
  }
  while (at < width && start[at] != 0)
    ++at;
  return at;
}

// The text of a text field: the bytes before the first NUL, or all of them.
std::string decodeText(const RecordBuffer& buffer, std::size_t offset, std::size_t width);
// The same text as a view of the buffer's bytes: valid while the buffer is.
std::string_view decodeTextView(const RecordBuffer& buffer, std::size_t offset, std::size_t width);
// The same from a record's bytes where they lie.
std::string_view decodeTextView(const std::uint8_t* record, std::size_t offset, std::size_t width);
// Stores at most `width` characters; the rest of the field is left as it is
// (NUL, since the buffer was cleared first).
void encodeText(std::string_view text, RecordBuffer& buffer, std::size_t offset, std::size_t width);

// The field's value: unsigned for widths 1 to 3, signed for width 4.
std::int32_t decodeIntegerValue(const RecordBuffer& buffer, std::size_t offset, int width);
// The same from a record's bytes where they lie.
std::int32_t decodeIntegerValue(const std::uint8_t* record, std::size_t offset, int width);
// The field's value as decimal text ("0" for zero, "-" only when negative).
std::string decodeInteger(const RecordBuffer& buffer, std::size_t offset, int width);
// Stores the low `width` bytes of the value, least significant first.
void encodeIntegerValue(std::int32_t value, RecordBuffer& buffer, std::size_t offset, int width);
// Reads the text as a signed 32-bit decimal number (blanks, sign, digits; no
// number gives 0) and stores it as encodeIntegerValue does.
void encodeInteger(std::string_view text, RecordBuffer& buffer, std::size_t offset, int width);

}  // namespace voziza
