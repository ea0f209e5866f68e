/*
 * Maps the 140-byte message header to its record, and moves message texts between files while
 * keeping the header's range in step. The layout table is the one source of field offsets: both
 * the full record functions and the shortcuts that touch a few fields of the raw bytes take their
 * positions from it. A text function first gets the length from the header's present range, which
 * is where damaged ranges are stopped, then moves the bytes, and a function that writes a text
 * changes the range last. A header changed this way is in memory only, and the caller has to write
 * it back.
 */
#include "store/message_files.h"

#include "platform/dos_error.h"
#include "platform/termination.h"

namespace voziza {

const RecordLayout<MessageHeaderRecord>& messageHeaderLayout() {
  using R = MessageHeaderRecord;
  // The fields follow each other without a gap, and the last ends at 111 + 29 = 140, the record
  // size. A changed width therefore moves all offsets after it. The table is built on the first
  // call and stays for the rest of the run, so references to its fields may be kept.
  static const RecordLayout<MessageHeaderRecord> layout{kMessageHeaderSize,
                                                        {
                                                            textField(&R::text1, 0, 1),
                                                            textField(&R::status, 1, 1),
                                                            textField(&R::readFlag, 2, 1),
                                                            textField(&R::from, 3, 20),
                                                            textField(&R::to, 23, 20),
                                                            textField(&R::text40, 43, 40),
                                                            valueField(&R::textStart, 83, 4),
                                                            valueField(&R::textEnd, 87, 4),
                                                            textField(&R::date, 91, 10),
                                                            textField(&R::text10, 101, 10),
                                                            rawField(&R::tailBytes, 111, 29),
                                                        }};
  return layout;
}

namespace {

// Where the value field that `member` holds lies.
const Field<MessageHeaderRecord>& valueFieldOf(std::int32_t MessageHeaderRecord::*member) {
  for (const Field<MessageHeaderRecord>& field : messageHeaderLayout().fields) {
    if (field.kind == FieldKind::kValue && field.value == member) return field;
  }
  throw RuntimeError{dos::kShortRead, "no such field of a message header"};
}

std::int32_t decodeValue(const std::uint8_t* bytes, const Field<MessageHeaderRecord>& field) {
  return decodeIntegerValue(bytes, field.offset, static_cast<int>(field.width));
}

void encodeValue(std::int32_t value, RecordBuffer& buffer,
                 const Field<MessageHeaderRecord>& field) {
  encodeIntegerValue(value, buffer, field.offset, static_cast<int>(field.width));
}

// A damaged range would read from before the file or a negative length; it
// ends the run as the read past the end of a file that it is.
std::size_t textRangeLength(const RecordFile& file, const MessageHeaderRecord& header) {
  // An empty range, with both ends equal, passes and has length 0. Once both tests pass neither
  // end is negative, so the subtraction below cannot overflow.
  if (header.textStart < 0 || header.textEnd < header.textStart) {
    throw RuntimeError{dos::kShortRead, "the text range " + std::to_string(header.textStart) +
                                            " to " + std::to_string(header.textEnd) + " of " +
                                            file.path() + " is damaged"};
  }
  return static_cast<std::size_t>(header.textEnd - header.textStart);
}

}  // namespace

MessageHeaderToCopy readMessageHeaderToCopy(RecordFile& file, std::uint64_t recordNumber) {
  using R = MessageHeaderRecord;
  static const Field<R>& start = valueFieldOf(&R::textStart);
  static const Field<R>& end = valueFieldOf(&R::textEnd);
  static const Field<R>& from = *textFieldOf(messageHeaderLayout(), &R::from);
  static const Field<R>& to = *textFieldOf(messageHeaderLayout(), &R::to);
  // One read brings in the whole record; the views and numbers below are decoded from these same
  // bytes, without filling a MessageHeaderRecord.
  const std::uint8_t* bytes = file.bytesAt(recordNumber * kMessageHeaderSize, kMessageHeaderSize);
  return MessageHeaderToCopy{bytes, decodeTextView(bytes, from.offset, from.width),
                             decodeTextView(bytes, to.offset, to.width), decodeValue(bytes, start),
                             decodeValue(bytes, end)};
}

void writeMessageHeaderAsRead(RecordFile& file, std::uint64_t recordNumber,
                              const std::uint8_t* read, std::int32_t textStart,
                              std::int32_t textEnd) {
  using R = MessageHeaderRecord;
  static const Field<R>& start = valueFieldOf(&R::textStart);
  static const Field<R>& end = valueFieldOf(&R::textEnd);
  // The record is built in a buffer of its own, so `read` may point into the window of the very
  // file being written: its bytes are used before writeRecord can change that window.
  RecordBuffer written;
  rewrittenRecord(read, messageHeaderLayout(), written.bytes.data());
  // The new range goes in after the other fields have been carried over, since the carried record
  // still has the old one.
  encodeValue(textStart, written, start);
  encodeValue(textEnd, written, end);
  file.writeRecord(recordNumber, kMessageHeaderSize, written);
}

void readMessageText(RecordFile& file, const MessageHeaderRecord& header,
                     std::vector<std::uint8_t>& messageText) {
  // A damaged range throws here, before messageText is resized, so the caller's bytes stay as they
  // were. An empty text leaves the vector empty and reads nothing.
  std::size_t length = textRangeLength(file, header);
  messageText.resize(length);
  if (length > 0)
    file.read(static_cast<std::uint32_t>(header.textStart), messageText.data(), length);
}

void copyMessageText(RecordFile& from, RecordFile& to, MessageHeaderRecord& header,
                     std::uint32_t position, std::vector<std::uint8_t>& buffer) {
  const std::size_t length = textRangeLength(from, header);
  // copyFrom declines a text of more than 64 KiB, or a copy within one RecordFile, and the buffer
  // then takes over. The buffer may be longer than this text, so the read and the write go by
  // `length`, not by its size.
  if (length > 0 &&
      !to.copyFrom(from, static_cast<std::uint32_t>(header.textStart), position, length)) {
    if (buffer.size() < length) buffer.resize(length);
    from.read(static_cast<std::uint32_t>(header.textStart), buffer.data(), length);
    to.write(position, buffer.data(), length);
  }
  // Set after the bytes are written, so an error on the way leaves the header with its old range.
  // A text at 100 to 350 copied to 1000 becomes 1000 to 1250. The new end must fit a signed 32-bit
  // integer, which kMostTextBytes expresses.
  header.textStart = static_cast<std::int32_t>(position);
  header.textEnd = static_cast<std::int32_t>(position + length);
}

void writeMessageText(RecordFile& file, MessageHeaderRecord& header,
                      const std::vector<std::uint8_t>& messageText, std::uint32_t position) {
  // The length comes from the header's old range, not from messageText. The header must still hold
  // the range the text was read with, and the vector at least that many bytes.
  std::size_t length = textRangeLength(file, header);
  if (length > 0) file.write(position, messageText.data(), length);
  header.textStart = static_cast<std::int32_t>(position);
  header.textEnd = static_cast<std::int32_t>(position + length);
}

}  // namespace voziza
