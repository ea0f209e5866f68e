// A message base's header file ZPHEADER.n (140-byte records, the count in
// bytes 0-1 of record 0, message i in record i) and its text file ZPMSG.n
// (the texts, each the byte range textStart to textEnd of its header).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/record_file.h"
#include "store/record_layout.h"

namespace voziza {

constexpr std::size_t kMessageHeaderSize = 140;
// The board's text buffer: texts longer than this are still copied whole.
constexpr std::size_t kMessageTextSize = 10005;
// The most text bytes a ZPMSG.n can hold: textStart and textEnd are signed
// 32-bit.
constexpr std::uint64_t kMostTextBytes = 2147483647;

struct MessageHeaderRecord {
  std::string text1;
  std::string status;    // "D" deleted, "P" private
  std::string readFlag;  // "Y" read, "N" not yet read
  std::string from;
  std::string to;  // a user name, "ALL" or "@USER"
  std::string text40;
  std::int32_t textStart = 0;
  std::int32_t textEnd = 0;
  std::string date;  // MM-DD-YY
  std::string text10;
  std::string tailBytes;  // 29 raw bytes
};

const RecordLayout<MessageHeaderRecord>& messageHeaderLayout();

inline MessageHeaderRecord readMessageHeader(RecordFile& file, std::uint64_t recordNumber) {
  return readLayoutRecord(file, recordNumber, messageHeaderLayout());
}
inline void writeMessageHeader(RecordFile& file, const MessageHeaderRecord& header,
                               std::uint64_t recordNumber) {
  writeLayoutRecord(file, recordNumber, messageHeaderLayout(), header);
}

// Header n with only the text fields that `members` hold and textStart and
// textEnd; the other fields are left empty.
inline MessageHeaderRecord readMessageHeaderFields(
    RecordFile& file, std::uint64_t recordNumber,
    std::initializer_list<std::string MessageHeaderRecord::*> members) {
  return readLayoutFields(file, recordNumber, messageHeaderLayout(), members);
}

// The same, read into `header`, whose strings keep their room from one
// header to the next; the fields not named keep what they held.
inline void readMessageHeaderFieldsInto(
    RecordFile& file, std::uint64_t recordNumber,
    std::initializer_list<std::string MessageHeaderRecord::*> members,
    MessageHeaderRecord& header) {
  readLayoutFieldsInto(file, recordNumber, messageHeaderLayout(), members, header);
}

// For a pack that carries headers over without decoding them: header n's
// bytes where they lie in the file's window, with its from, to, textStart
// and textEnd decoded (from and to as views of those bytes), all valid until
// the next call on the file; and the header so read written as header m,
// every field as readMessageHeader and writeMessageHeader would carry it,
// but for textStart and textEnd, which are those given.
struct MessageHeaderToCopy {
  const std::uint8_t* bytes = nullptr;
  std::string_view from;
  std::string_view to;
  std::int32_t textStart = 0;
  std::int32_t textEnd = 0;
};
MessageHeaderToCopy readMessageHeaderToCopy(RecordFile& file, std::uint64_t recordNumber);
void writeMessageHeaderAsRead(RecordFile& file, std::uint64_t recordNumber,
                              const std::uint8_t* read, std::int32_t textStart,
                              std::int32_t textEnd);

// Reads the header's text into `messageText`, which is sized to the text, so
// that a text longer than the board's buffer is still read whole. The packers
// check every range they will read before they change a file; a damaged one
// (a negative offset, the end before the start) ends the run with error 100.
void readMessageText(RecordFile& file, const MessageHeaderRecord& header,
                     std::vector<std::uint8_t>& messageText);
// Writes the header's text at `position` and points the header at it:
// textStart := position, textEnd := the position after the text.
void writeMessageText(RecordFile& file, MessageHeaderRecord& header,
                      const std::vector<std::uint8_t>& messageText, std::uint32_t position);
// Both: the header's text read from `from` and written to `to` at
// `position`, read straight into `to`'s window where it fits there, else
// through `buffer`, which only ever grows, so that copying text after text
// fills no room that a text then fills again.
void copyMessageText(RecordFile& from, RecordFile& to, MessageHeaderRecord& header,
                     std::uint32_t position, std::vector<std::uint8_t>& buffer);

}  // namespace voziza
