/*
 * Checks how text and integers are laid into a record buffer and taken out again. Decoding is
 * tested on bytes set by hand and encoding on the bytes it leaves, so an error in one cannot hide
 * behind the same error in the other. Some cases also look at the bytes next to a field, which
 * encoding must leave alone.
 */
#include "store/field_codec.h"

#include <gtest/gtest.h>

#include <cstring>

namespace voziza {
namespace {

// Lays the bytes from offset `at` onwards; the caller must keep them inside the buffer, as the
// index is not checked here.
RecordBuffer bufferWith(std::initializer_list<std::uint8_t> bytes, std::size_t at = 0) {
  RecordBuffer buffer;
  std::size_t i = at;
  for (std::uint8_t byte : bytes)
    buffer.bytes[i++] = byte;
  return buffer;
}

TEST(FieldCodecTest, TextEndsAtTheFirstNul) {
  RecordBuffer buffer;
  // Copies the five letters without a NUL, so the test relies on a new buffer being filled with
  // zeros.
  std::memcpy(buffer.bytes.data(), "SMITH", 5);
  EXPECT_EQ(decodeText(buffer, 0, 20), "SMITH");

  std::memcpy(buffer.bytes.data(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26);
  EXPECT_EQ(decodeText(buffer, 0, 20), "ABCDEFGHIJKLMNOPQRST");

  RecordBuffer afterNul = bufferWith({'A', 'B', 0, 'C', 'D'});
  EXPECT_EQ(decodeText(afterNul, 0, 5), "AB");
  EXPECT_EQ(decodeText(afterNul, 2, 3), "");
}

// The search eight bytes at a time against a byte-by-byte one: every width
// up to a few words, every place of the first NUL (or none), at every
// alignment, among bytes that a word-wise zero test could take for zero
// (0x01 and bytes above 127) and with more NULs after the first.
TEST(FieldCodecTest, TheTextLengthIsWhereTheFirstNulIs) {
  const std::uint8_t fillers[] = {0x01, 0x7F, 0x80, 0x81, 0xFF, 'A'};
  // The furthest field ends at 7 + 26 = 33, so filler, not a NUL, always follows it.
  std::uint8_t bytes[40];
  for (std::size_t align = 0; align < 8; ++align) {
    for (std::size_t width = 0; width <= 26; ++width) {
      // nul == width stands for a field without a NUL, whose length is then the whole width.
      for (std::size_t nul = 0; nul <= width; ++nul) {
        for (std::uint8_t filler : fillers) {
          std::memset(bytes, filler, sizeof bytes);
          std::uint8_t* text = bytes + align;
          if (nul < width) text[nul] = 0;
          // A NUL two bytes on often shares an eight-byte word with the first, while one nine
          // bytes on never does; neither may be reported instead of it.
          if (nul + 2 < width) text[nul + 2] = 0;
          if (nul + 9 < width) text[nul + 9] = 0;
          ASSERT_EQ(textLength(text, width), nul)
              << "width " << width << ", NUL at " << nul << ", filler " << int{filler};
        }
      }
    }
  }
}

TEST(FieldCodecTest, EncodedTextIsCutToTheWidthAndPaddedWithNuls) {
  RecordBuffer buffer;
  // The field starts at 1 so that both neighbours, bytes 0 and 21, can show a write outside it.
  encodeText("ABCDEFGHIJKLMNOPQRSTUVWXY", buffer, 1, 20);
  EXPECT_EQ(buffer.bytes[0], 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&buffer.bytes[1]), 20), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(buffer.bytes[21], 0);

  RecordBuffer shortText;
  encodeText("SMITH", shortText, 0, 20);
  for (std::size_t i = 5; i < 20; ++i)
    EXPECT_EQ(shortText.bytes[i], 0) << i;
}

TEST(FieldCodecTest, IntegersAreLittleEndianAndOnlyWidthFourIsSigned) {
  struct Case {
    std::initializer_list<std::uint8_t> bytes;
    int width;
    const char* text;
  };
  // Low byte first: 0x10, 0x27 is 0x2710, or 10000. Three bytes of 0xFF stay positive, four are
  // -1.
  const Case cases[] = {
      {{0x10, 0x27}, 2, "10000"},
      {{0xFF, 0xFF, 0xFF}, 3, "16777215"},
      {{0xFF, 0xFF, 0xFF, 0xFF}, 4, "-1"},
      {{0x00, 0x00, 0x00, 0x80}, 4, "-2147483648"},
      {{0xFF, 0x7F}, 2, "32767"},
      {{0xFF, 0xFF}, 2, "65535"},
      {{0, 0}, 2, "0"},
      {{0xFF, 0x01}, 1, "255"},  // only the field's own bytes count
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeInteger(bufferWith(c.bytes), 0, c.width), c.text) << c.text;
  }
}

TEST(FieldCodecTest, EncodedIntegersKeepTheirLowBytes) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::uint8_t> bytes;
  };
  // 70000 is 0x11170, whose low two bytes are 0x70, 0x11; 300 is 0x12C, which leaves 0x2C, or 44.
  // Text that is empty or not wholly a number gives 0, but a leading space is accepted.
  const Case cases[] = {
      {"70000", 2, {0x70, 0x11}},
      {"", 2, {0, 0}},
      {"12A", 2, {0, 0}},
      {"300", 1, {44}},
      {"16777215", 3, {0xFF, 0xFF, 0xFF}},
      {" 7", 2, {7, 0}},
      {"-1", 4, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    RecordBuffer buffer;
    buffer.bytes[static_cast<std::size_t>(c.width)] = 0xAA;  // a byte outside the field stays
    encodeInteger(c.text, buffer, 0, c.width);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.bytes.begin(), buffer.bytes.begin() + c.width),
              c.bytes)
        << c.text;
    EXPECT_EQ(buffer.bytes[static_cast<std::size_t>(c.width)], 0xAA) << c.text;
  }
}

}  // namespace
}  // namespace voziza
