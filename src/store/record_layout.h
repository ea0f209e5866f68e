// Whole records from a table of fields.
//
// Each data file's layout is a RecordLayout: its record size and, for every
// field, the kind, offset and width and the member of the in-memory record
// that holds it. Reading a record clears a RecordBuffer, reads the record's
// bytes and decodes every field; writing clears the buffer, encodes every
// field and writes the whole record, so bytes no field covers come out zero.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/field_codec.h"
#include "store/record_file.h"

namespace voziza {

enum class FieldKind {
  kText,     // NUL-padded text
  kInteger,  // little-endian integer, held as decimal text
  kValue,    // little-endian integer, held as a number
  kRaw,      // bytes carried unchanged
};

template <typename Record>
struct Field {
  FieldKind kind;
  std::size_t offset;
  std::size_t width;
  std::string Record::*text = nullptr;    // kText, kInteger, kRaw
  std::int32_t Record::*value = nullptr;  // kValue
  // kInteger fields that are elements of an array member (the user file's
  // six one-byte numbers).
  std::array<std::string, 6> Record::*elements = nullptr;
  int element = 0;

  std::string& textOf(Record& record) const {
    return text != nullptr ? record.*text : (record.*elements)[static_cast<std::size_t>(element)];
  }
  const std::string& textOf(const Record& record) const {
    return text != nullptr ? record.*text : (record.*elements)[static_cast<std::size_t>(element)];
  }
};

template <typename Record>
Field<Record> textField(std::string Record::*member, std::size_t offset, std::size_t width) {
  return Field<Record>{FieldKind::kText, offset, width, member};
}
template <typename Record>
Field<Record> integerField(std::string Record::*member, std::size_t offset, std::size_t width) {
  return Field<Record>{FieldKind::kInteger, offset, width, member};
}
template <typename Record>
Field<Record> integerElement(std::array<std::string, 6> Record::*member, int element,
                             std::size_t offset, std::size_t width) {
  Field<Record> field{FieldKind::kInteger, offset, width};
  field.elements = member;
  field.element = element;
  return field;
}
template <typename Record>
Field<Record> valueField(std::int32_t Record::*member, std::size_t offset, std::size_t width) {
  Field<Record> field{FieldKind::kValue, offset, width};
  field.value = member;
  return field;
}
template <typename Record>
Field<Record> rawField(std::string Record::*member, std::size_t offset, std::size_t width) {
  return Field<Record>{FieldKind::kRaw, offset, width, member};
}

// A stretch of a record's bytes.
struct ByteSpan {
  std::size_t offset;
  std::size_t width;
};

template <typename Record>
struct RecordLayout {
  RecordLayout(std::size_t size, std::vector<Field<Record>> layoutFields)
      : recordSize(size), fields(std::move(layoutFields)) {
    planRewrite();
  }

  std::size_t recordSize;
  std::vector<Field<Record>> fields;

  // For carrying a record over undecoded (rewrittenRecord): when no two
  // fields share a byte, the record is copied whole and then the bytes no
  // field covers, and those after each text's first NUL, are cleared.
  bool fieldsApart = false;
  // Every field lies within the record: its fields can be decoded from the
  // record's own bytes where they lie (RecordFile::bytesAt).
  bool fieldsWithin = true;
  std::vector<ByteSpan> uncovered;  // when fieldsApart
  std::vector<ByteSpan> texts;      // when fieldsApart: those of more than one byte

 private:
  void planRewrite() {
    std::vector<int> cover(recordSize, 0);
    for (const Field<Record>& field : fields) {
      for (std::size_t i = field.offset; i < field.offset + field.width && i < recordSize; ++i)
        ++cover[i];
      // A one-byte text is its byte, NUL or not: it needs no clearing.
      if (field.kind == FieldKind::kText && field.width > 1)
        texts.push_back({field.offset, field.width});
    }
    for (const Field<Record>& field : fields) {
      if (field.offset + field.width > recordSize) fieldsWithin = false;
    }
    fieldsApart = fieldsWithin;
    for (std::size_t i = 0; i < recordSize; ++i) {
      if (cover[i] > 1) fieldsApart = false;
      if (cover[i] != 0) continue;
      if (!uncovered.empty() && uncovered.back().offset + uncovered.back().width == i) {
        ++uncovered.back().width;
      } else {
        uncovered.push_back({i, 1});
      }
    }
  }
};

template <typename Record>
void decodeRecord(const RecordBuffer& buffer, const RecordLayout<Record>& layout, Record& record) {
  for (const Field<Record>& field : layout.fields) {
    int width = static_cast<int>(field.width);
    switch (field.kind) {
      case FieldKind::kText:
        field.textOf(record) = decodeText(buffer, field.offset, field.width);
        break;
      case FieldKind::kInteger:
        field.textOf(record) = decodeInteger(buffer, field.offset, width);
        break;
      case FieldKind::kValue:
        record.*field.value = decodeIntegerValue(buffer, field.offset, width);
        break;
      case FieldKind::kRaw:
        field.textOf(record).assign(
            reinterpret_cast<const char*>(buffer.bytes.data() + field.offset), field.width);
        break;
    }
  }
}

template <typename Record>
void encodeRecord(const Record& record, const RecordLayout<Record>& layout, RecordBuffer& buffer) {
  buffer.clear();
  for (const Field<Record>& field : layout.fields) {
    int width = static_cast<int>(field.width);
    switch (field.kind) {
      case FieldKind::kText:
      case FieldKind::kRaw:
        // A raw block shorter than its width (an all-empty record) leaves zeros.
        encodeText(field.textOf(record), buffer, field.offset, field.width);
        break;
      case FieldKind::kInteger:
        encodeInteger(field.textOf(record), buffer, field.offset, width);
        break;
      case FieldKind::kValue:
        encodeIntegerValue(record.*field.value, buffer, field.offset, width);
        break;
    }
  }
}

// The text field that `member` holds, or nullptr.
template <typename Record>
const Field<Record>* textFieldOf(const RecordLayout<Record>& layout, std::string Record::*member) {
  for (const Field<Record>& field : layout.fields) {
    if (field.kind == FieldKind::kText && field.text == member) return &field;
  }
  return nullptr;
}

// The value of the text field that `member` holds, from a record's bytes.
template <typename Record>
std::string decodeTextField(const RecordBuffer& buffer, const RecordLayout<Record>& layout,
                            std::string Record::*member) {
  const Field<Record>* field = textFieldOf(layout, member);
  return field != nullptr ? decodeText(buffer, field->offset, field->width) : std::string();
}

// The value of the text field that `member` holds, as a view of a record's
// bytes: valid while `buffer` is.
template <typename Record>
std::string_view textFieldView(const std::uint8_t* record, const RecordLayout<Record>& layout,
                               std::string Record::*member) {
  const Field<Record>* field = textFieldOf(layout, member);
  return field != nullptr ? decodeTextView(record, field->offset, field->width)
                          : std::string_view();
}
template <typename Record>
std::string_view textFieldView(const RecordBuffer& buffer, const RecordLayout<Record>& layout,
                               std::string Record::*member) {
  return textFieldView(buffer.bytes.data(), layout, member);
}

// Record n with only the text fields that `members` hold decoded, and the
// integers held as numbers, which cost nothing to decode; the other fields
// are left as they were in `record` (empty, for a new record): for a pass
// that decides on a few fields of every record. Reusing one record for the
// whole pass reuses its strings' room.
template <typename Record>
void readLayoutFieldsInto(RecordFile& file, std::uint64_t recordNumber,
                          const RecordLayout<Record>& layout,
                          std::initializer_list<std::string Record::*> members, Record& record) {
  RecordBuffer buffer;
  const std::uint8_t* bytes = buffer.bytes.data();
  if (layout.fieldsWithin) {
    bytes = file.bytesAt(recordNumber * layout.recordSize, layout.recordSize);
  } else {
    file.readRecord(recordNumber, layout.recordSize, buffer);
  }
  for (std::string Record::*member : members)
    record.*member = textFieldView(bytes, layout, member);
  for (const Field<Record>& field : layout.fields) {
    if (field.kind == FieldKind::kValue)
      record.*field.value = decodeIntegerValue(bytes, field.offset, static_cast<int>(field.width));
  }
}

template <typename Record>
Record readLayoutFields(RecordFile& file, std::uint64_t recordNumber,
                        const RecordLayout<Record>& layout,
                        std::initializer_list<std::string Record::*> members) {
  Record record{};
  readLayoutFieldsInto(file, recordNumber, layout, members, record);
  return record;
}

// The bytes that decoding `read` and encoding the record again give, without
// the in-memory record: each field in turn keeps its bytes (a text field
// those before its first NUL), and bytes no field covers come out zero. The
// first form works on a record's bytes where they lie.
template <typename Record>
void rewrittenRecord(const std::uint8_t* read, const RecordLayout<Record>& layout,
                     std::uint8_t* written) {
  if (layout.fieldsApart) {
    // One copy and a few clearings, where a field-by-field copy would cost a
    // call for every field of every record.
    if (written != read) std::memcpy(written, read, layout.recordSize);
    for (const ByteSpan& gap : layout.uncovered)
      std::memset(written + gap.offset, 0, gap.width);
    for (const ByteSpan& text : layout.texts) {
      std::uint8_t* start = written + text.offset;
      const std::size_t length = textLength(start, text.width);
      if (length < text.width) std::memset(start + length, 0, text.width - length);
    }
    return;
  }
  std::memset(written, 0, layout.recordSize);
  for (const Field<Record>& field : layout.fields) {
    const std::uint8_t* start = read + field.offset;
    const std::size_t length =
        field.kind == FieldKind::kText ? textLength(start, field.width) : field.width;
    std::memcpy(written + field.offset, start, length);
  }
}
template <typename Record>
void rewrittenRecord(const RecordBuffer& read, const RecordLayout<Record>& layout,
                     RecordBuffer& written) {
  written.clear();
  rewrittenRecord(read.bytes.data(), layout, written.bytes.data());
}

// Writes a record read whole (RecordFile::readRecord) as record m of `file`,
// byte for byte as decoding it and writing it back would (see
// rewrittenRecord): for a pack that carries records over unchanged.
template <typename Record>
void writeRecordAsRead(RecordFile& file, std::uint64_t m, const RecordLayout<Record>& layout,
                       const RecordBuffer& read) {
  RecordBuffer written;
  rewrittenRecord(read, layout, written);
  file.writeRecord(m, layout.recordSize, written);
}

template <typename Record>
Record readLayoutRecord(RecordFile& file, std::uint64_t recordNumber,
                        const RecordLayout<Record>& layout) {
  RecordBuffer buffer;
  file.readRecord(recordNumber, layout.recordSize, buffer);
  Record record{};
  decodeRecord(buffer, layout, record);
  return record;
}

template <typename Record>
void writeLayoutRecord(RecordFile& file, std::uint64_t recordNumber,
                       const RecordLayout<Record>& layout, const Record& record) {
  RecordBuffer buffer;
  encodeRecord(record, layout, buffer);
  file.writeRecord(recordNumber, layout.recordSize, buffer);
}

}  // namespace voziza
