#include "store/record_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "store/file_entry_file.h"
#include "store/list_files.h"
#include "store/message_files.h"
#include "store/user_file.h"

namespace voziza {
namespace {

// Bytes as a damaged or well-kept record may hold them: NULs inside and
// after texts, bytes above 127, integers with their top bit set.
RecordBuffer randomRecord(std::mt19937& random, std::size_t size) {
  RecordBuffer buffer;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned kind = random() % 4;
    buffer.bytes[i] = kind == 0 ? 0 : static_cast<std::uint8_t>(random());
  }
  return buffer;
}

// The packs that carry records over without decoding them must write the
// bytes that decoding and encoding them would.
template <typename Record>
void expectRewrittenAsReadAndWritten(const RecordLayout<Record>& layout, const char* name) {
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    RecordBuffer read = randomRecord(random, layout.recordSize);
    Record record{};
    decodeRecord(read, layout, record);
    RecordBuffer encoded;
    encodeRecord(record, layout, encoded);
    RecordBuffer rewritten;
    rewritten.bytes.fill(0xEE);
    rewrittenRecord(read, layout, rewritten);
    ASSERT_EQ(rewritten.bytes, encoded.bytes) << name << ", round " << round;
  }
}

TEST(RecordLayoutTest, ARecordRewrittenUndecodedIsTheRecordDecodedAndEncoded) {
  expectRewrittenAsReadAndWritten(userLayout(), "user");
  expectRewrittenAsReadAndWritten(messageHeaderLayout(), "message header");
  expectRewrittenAsReadAndWritten(fileEntryLayout(), "file entry");
  expectRewrittenAsReadAndWritten(fileBaseLayout(), "file base");
  expectRewrittenAsReadAndWritten(messageBaseLayout(), "message base");
  expectRewrittenAsReadAndWritten(bulletinLayout(), "bulletin");
  expectRewrittenAsReadAndWritten(doorLayout(), "door");
}

// A layout whose fields leave bytes uncovered, and one whose fields share
// bytes: the copy of the whole record must clear the first, and the second
// must be carried over field by field.
struct ToyRecord {
  std::string a, b;
  std::int32_t number = 0;
  std::array<std::string, 6> unused;  // as the user record's six numbers, for Field's sake
};

TEST(RecordLayoutTest, GapsAndSharedBytesAreRewrittenAsDecodedAndEncoded) {
  using R = ToyRecord;
  const RecordLayout<R> gaps{
      12, {textField(&R::a, 1, 4), valueField(&R::number, 5, 2), rawField(&R::b, 8, 3)}};
  const RecordLayout<R> shared{10, {textField(&R::a, 0, 6), rawField(&R::b, 4, 4)}};
  EXPECT_TRUE(gaps.fieldsApart);
  EXPECT_FALSE(shared.fieldsApart);
  expectRewrittenAsReadAndWritten(gaps, "gaps");
  expectRewrittenAsReadAndWritten(shared, "shared bytes");
}

}  // namespace
}  // namespace voziza
