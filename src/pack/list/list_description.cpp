#include "pack/list/list_description.h"

#include <iterator>

#include "store/board_files.h"
#include "store/list_files.h"

namespace voziza {
namespace {

// The record operations of one list: records go through the list's own read
// and write, so every field is carried over.
template <auto readRecord>
bool isLive(RecordFile& list, std::uint64_t i) {
  return !isDeleted(readRecord(list, i));
}

template <auto readRecord, auto layoutOf>
void rewrite(RecordFile& list, std::uint64_t i, RecordBuffer& rewritten) {
  encodeRecord(readRecord(list, i), layoutOf(), rewritten);
}

}  // namespace

const ListDescription& bulletinList() {
  static const ListDescription list{kBulletinListName,
                                    bulletinLayout().recordSize,
                                    isLive<readBulletinRecord>,
                                    rewrite<readBulletinRecord, bulletinLayout>,
                                    "bulletin",
                                    {}};
  return list;
}

const ListDescription& doorList() {
  static const ListDescription list{kDoorListName,
                                    doorLayout().recordSize,
                                    isLive<readDoorRecord>,
                                    rewrite<readDoorRecord, doorLayout>,
                                    "door",
                                    {}};
  return list;
}

const ListDescription& fileBaseList() {
  static const ListDescription list{kFileBaseListName,
                                    fileBaseLayout().recordSize,
                                    isLive<readFileBaseRecord>,
                                    rewrite<readFileBaseRecord, fileBaseLayout>,
                                    "file base",
                                    {std::begin(kFileBaseWords), std::end(kFileBaseWords)}};
  return list;
}

const ListDescription& messageBaseList() {
  static const ListDescription list{kMessageBaseListName,
                                    messageBaseLayout().recordSize,
                                    isLive<readMessageBaseRecord>,
                                    rewrite<readMessageBaseRecord, messageBaseLayout>,
                                    "message base",
                                    {std::begin(kMessageBaseWords), std::end(kMessageBaseWords)}};
  return list;
}

}  // namespace voziza
