#include "pack/list/list_description.h"

#include <iterator>

#include "store/board_files.h"
#include "store/list_files.h"

namespace voziza {
namespace {

// The field of the deletion mark in a list's layout.
template <typename Record>
const Field<Record>& markField(const RecordLayout<Record>& layout) {
  for (const Field<Record>& field : layout.fields) {
    if (field.text == &Record::deleteMark) return field;
  }
  return layout.fields.front();  // every list's layout has its mark
}

// The deletion test reads the record whole and decodes its mark alone: no
// other field decides, and a loop over a long list decodes nothing else.
template <typename Record, auto layoutOf>
bool isLive(RecordFile& list, std::uint64_t i) {
  static const Field<Record>& mark = markField(layoutOf());
  RecordBuffer buffer;
  list.readRecord(i, layoutOf().recordSize, buffer);
  Record record{};
  record.deleteMark = decodeText(buffer, mark.offset, mark.width);
  return !isDeleted(record);
}

// A record goes through the list's own read and write, so every field is
// carried over.
template <auto readRecord, auto layoutOf>
void rewrite(RecordFile& list, std::uint64_t i, RecordBuffer& rewritten) {
  encodeRecord(readRecord(list, i), layoutOf(), rewritten);
}

}  // namespace

const ListDescription& bulletinList() {
  static const ListDescription list{kBulletinListName,
                                    bulletinLayout().recordSize,
                                    isLive<BulletinRecord, bulletinLayout>,
                                    rewrite<readBulletinRecord, bulletinLayout>,
                                    "bulletin",
                                    {}};
  return list;
}

const ListDescription& doorList() {
  static const ListDescription list{kDoorListName,
                                    doorLayout().recordSize,
                                    isLive<DoorRecord, doorLayout>,
                                    rewrite<readDoorRecord, doorLayout>,
                                    "door",
                                    {}};
  return list;
}

const ListDescription& fileBaseList() {
  static const ListDescription list{kFileBaseListName,
                                    fileBaseLayout().recordSize,
                                    isLive<FileBaseRecord, fileBaseLayout>,
                                    rewrite<readFileBaseRecord, fileBaseLayout>,
                                    "file base",
                                    {std::begin(kFileBaseWords), std::end(kFileBaseWords)}};
  return list;
}

const ListDescription& messageBaseList() {
  static const ListDescription list{kMessageBaseListName,
                                    messageBaseLayout().recordSize,
                                    isLive<MessageBaseRecord, messageBaseLayout>,
                                    rewrite<readMessageBaseRecord, messageBaseLayout>,
                                    "message base",
                                    {std::begin(kMessageBaseWords), std::end(kMessageBaseWords)}};
  return list;
}

}  // namespace voziza
