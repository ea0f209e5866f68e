/*
 * Maps a 210-byte file entry to named fields and derives a short name.ext from its path. The
 * layout is built once and shared: the byte-level readers find their field's offset and width
 * through it, then decode straight from the entry's bytes without filling a FileEntryRecord, and
 * the rewrite hands the same layout to the record layer. The name is assembled in a fixed buffer
 * that shortName copies into a string, so both forms agree.
 */
#include "store/file_entry_file.h"

#include <algorithm>
#include <cstring>

namespace voziza {

const RecordLayout<FileEntryRecord>& fileEntryLayout() {
  using R = FileEntryRecord;
  // The fields lie end to end, so an offset is the sum of the widths before it: 201 + 3 = 204, and
  // 204 + 6 gives the record size of 210.
  static const RecordLayout<FileEntryRecord> layout{kFileEntrySize,
                                                    {
                                                        textField(&R::deleteMark, 0, 1),
                                                        textField(&R::filePath, 1, 80),
                                                        textField(&R::text40a, 81, 40),
                                                        textField(&R::text40b, 121, 40),
                                                        textField(&R::fileDate, 161, 10),
                                                        textField(&R::text20, 171, 20),
                                                        textField(&R::text10, 191, 10),
                                                        integerField(&R::number3, 201, 3),
                                                        rawField(&R::tailBytes, 204, 6),
                                                    }};
  return layout;
}

ShortName shortNameInPlace(std::string_view filePath) {
  // The last "\\", then a ":" after it: two searches of the whole path
  // cost less than a test of two separators per character.
  const char* const begin = filePath.data();
  const char* const end = begin + filePath.size();
  const char* start = begin;
  // An empty path skips both searches, as its data pointer may be null; start and end stay equal
  // and the name becomes ".".
  if (begin != end) {
    const auto* slash = static_cast<const char*>(::memrchr(begin, '\\', filePath.size()));
    if (slash != nullptr) start = slash + 1;
    const auto* colon =
        static_cast<const char*>(::memrchr(start, ':', static_cast<std::size_t>(end - start)));
    if (colon != nullptr) start = colon + 1;
  }
  // The first dot splits the name: A.B.C has base A and extension B.C.
  const auto* dot = start == end ? nullptr
                                 : static_cast<const char*>(std::memchr(
                                       start, '.', static_cast<std::size_t>(end - start)));
  const auto baseLength =
      std::min<std::size_t>(static_cast<std::size_t>((dot != nullptr ? dot : end) - start), 8);
  ShortName name;
  char* out = name.characters.data();
  std::copy_n(start, baseLength, out);
  std::size_t length = baseLength;
  out[length++] = '.';
  // Here dot lies before end, so end - dot is at least 1 and the subtraction below cannot wrap.
  // ARCHIVE01.TEXT gives ARCHIVE0.TEX, 8 + 1 + 3 = 12 characters, which just fills the buffer.
  if (dot != nullptr) {
    // The extension is cut to 4 characters with its dot; a dot alone stays.
    const std::size_t extension = std::min<std::size_t>(static_cast<std::size_t>(end - dot), 4) - 1;
    if (extension == 0) {
      out[length++] = '.';
    } else {
      std::copy_n(dot + 1, extension, out + length);
      length += extension;
    }
  }
  name.length = static_cast<std::uint8_t>(length);
  return name;
}

std::string shortName(std::string_view filePath) {
  return std::string(shortNameInPlace(filePath).view());
}

namespace {

// The text `member` holds in an entry's bytes; where it lies is found once
// for each member.
template <std::string FileEntryRecord::*member>
std::string_view textOf(const std::uint8_t* entry) {
  // The member is a template argument, so each one gets its own static. The lookup's result is
  // dereferenced untested: the member must be a text field of the layout.
  static const Field<FileEntryRecord>& field = *textFieldOf(fileEntryLayout(), member);
  return decodeTextView(entry, field.offset, field.width);
}

}  // namespace

bool isDeletedEntry(const std::uint8_t* entry) {
  return textOf<&FileEntryRecord::deleteMark>(entry) == "D";
}

std::string_view filePathOf(const std::uint8_t* entry) {
  return textOf<&FileEntryRecord::filePath>(entry);
}

std::string_view fileDateOf(const std::uint8_t* entry) {
  return textOf<&FileEntryRecord::fileDate>(entry);
}

void rewrittenFileEntry(const std::uint8_t* read, std::uint8_t* written) {
  rewrittenRecord(read, fileEntryLayout(), written);
}

}  // namespace voziza
