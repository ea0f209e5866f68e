#include "pack/list/list_description.h"

#include <iterator>

#include "store/board_files.h"
#include "store/list_files.h"

namespace voziza {
namespace {

// The deletion test reads the record whole and looks at its mark alone: no
// other field decides, and a loop over a long list decodes nothing. The
// bytes past the record are not looked at, so they need no clearing.
template <typename Record, auto layoutOf>
bool isLive(RecordFile& list, std::uint64_t i) {
  static const RecordLayout<Record>& layout = layoutOf();
  // Every list's layout has its mark.
  static const Field<Record>& mark = *textFieldOf(layout, &Record::deleteMark);
  return !isDeletedMark(list.bytesAt(i * layout.recordSize, layout.recordSize), mark.offset,
                        mark.width);
}

// A record is carried over byte for byte as the list's own read and write
// would carry it (rewrittenRecord), without a string per field. Only the
// record's own bytes are read and written: those past it in either buffer
// are neither cleared nor looked at.
template <auto layoutOf>
void rewrite(RecordFile& list, std::uint64_t i, RecordBuffer& rewritten) {
  static const auto& layout = layoutOf();
  rewrittenRecord(list.bytesAt(i * layout.recordSize, layout.recordSize), layout,
                  rewritten.bytes.data());
}

}  // namespace

const ListDescription& bulletinList() {
  static const ListDescription list{kBulletinListName,
                                    bulletinLayout().recordSize,
                                    isLive<BulletinRecord, bulletinLayout>,
                                    rewrite<bulletinLayout>,
                                    "bulletin",
                                    {}};
  return list;
}

const ListDescription& doorList() {
  static const ListDescription list{kDoorListName,
                                    doorLayout().recordSize,
                                    isLive<DoorRecord, doorLayout>,
                                    rewrite<doorLayout>,
                                    "door",
                                    {}};
  return list;
}

const ListDescription& fileBaseList() {
  static const ListDescription list{kFileBaseListName,
                                    fileBaseLayout().recordSize,
                                    isLive<FileBaseRecord, fileBaseLayout>,
                                    rewrite<fileBaseLayout>,
                                    "file base",
                                    {std::begin(kFileBaseWords), std::end(kFileBaseWords)}};
  return list;
}

const ListDescription& messageBaseList() {
  static const ListDescription list{kMessageBaseListName,
                                    messageBaseLayout().recordSize,
                                    isLive<MessageBaseRecord, messageBaseLayout>,
                                    rewrite<messageBaseLayout>,
                                    "message base",
                                    {std::begin(kMessageBaseWords), std::end(kMessageBaseWords)}};
  return list;
}

}  // namespace voziza
