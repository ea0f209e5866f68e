/*
 * Reads and writes text and integer fields at a byte offset in a record. The readers that take a
 * RecordBuffer pass its bytes on to those that take a plain pointer, so both give the same result.
 * Callers must keep offset plus width inside the record.
 */
#include "store/field_codec.h"

#include <cstring>

#include "platform/kit_text.h"

namespace voziza {

std::string_view decodeTextView(const RecordBuffer& buffer, std::size_t offset, std::size_t width) {
  return decodeTextView(buffer.bytes.data(), offset, width);
}

// The view points into the record itself and is good only while those bytes stay in place and
// unchanged; decodeText makes a copy.
std::string_view decodeTextView(const std::uint8_t* record, std::size_t offset, std::size_t width) {
  const std::uint8_t* start = record + offset;
  return std::string_view(reinterpret_cast<const char*>(start), textLength(start, width));
}

std::string decodeText(const RecordBuffer& buffer, std::size_t offset, std::size_t width) {
  return std::string(decodeTextView(buffer, offset, width));
}

void encodeText(std::string_view text, RecordBuffer& buffer, std::size_t offset,
                std::size_t width) {
  // Text longer than the field is cut. Shorter text is not padded: the rest of the field keeps the
  // bytes it had.
  std::size_t length = text.size() < width ? text.size() : width;
  std::memcpy(buffer.bytes.data() + offset, text.data(), length);
}

std::int32_t decodeIntegerValue(const RecordBuffer& buffer, std::size_t offset, int width) {
  return decodeIntegerValue(buffer.bytes.data(), offset, width);
}

// The lowest byte comes first, so the loop runs from the last byte down: 2C 01 gives 1 * 256 + 44
// = 300. Fewer than four bytes are not sign-extended, so FF FF at width 2 gives 65535.
std::int32_t decodeIntegerValue(const std::uint8_t* record, std::size_t offset, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = (value << 8) | record[offset + static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(value);
}

std::string decodeInteger(const RecordBuffer& buffer, std::size_t offset, int width) {
  return numberText(decodeIntegerValue(buffer, offset, width));
}

// Bytes beyond the width are dropped: 300 at width 1 is stored as 44.
void encodeIntegerValue(std::int32_t value, RecordBuffer& buffer, std::size_t offset, int width) {
  auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < width; ++i) {
    buffer.bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits & 0xFF);
    bits >>= 8;
  }
}

// Text that parseDecimal gives no value for is stored as 0.
void encodeInteger(std::string_view text, RecordBuffer& buffer, std::size_t offset, int width) {
  encodeIntegerValue(parseDecimal(text).value_or(0), buffer, offset, width);
}

}  // namespace voziza
