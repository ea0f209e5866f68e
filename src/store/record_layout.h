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
#include <string>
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
    return text != nullptr ? record.*text : (record.*elements)[element];
  }
  const std::string& textOf(const Record& record) const {
    return text != nullptr ? record.*text : (record.*elements)[element];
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

template <typename Record>
struct RecordLayout {
  std::size_t recordSize;
  std::vector<Field<Record>> fields;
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
