#include "pack/list/list_packers.h"

#include <iterator>

#include "store/board_files.h"
#include "store/list_files.h"

namespace voziza {
namespace {

// The record operations of one list, for the shared algorithm: records go
// through the list's own read and write, so every field is carried over.
template <auto readRecord>
bool isLive(RecordFile& list, std::uint64_t i) {
  return !isDeleted(readRecord(list, i));
}

template <auto readRecord, auto layoutOf>
bool rewriteIfLive(RecordFile& list, std::uint64_t i, RecordBuffer& rewritten) {
  auto record = readRecord(list, i);
  if (isDeleted(record)) return false;
  encodeRecord(record, layoutOf(), rewritten);
  return true;
}

}  // namespace

const ListDescription& bulletinList() {
  static const ListDescription list{kBulletinListName,
                                    bulletinLayout().recordSize,
                                    isLive<readBulletinRecord>,
                                    rewriteIfLive<readBulletinRecord, bulletinLayout>,
                                    "bulletin",
                                    {}};
  return list;
}

const ListDescription& doorList() {
  static const ListDescription list{kDoorListName,
                                    doorLayout().recordSize,
                                    isLive<readDoorRecord>,
                                    rewriteIfLive<readDoorRecord, doorLayout>,
                                    "door",
                                    {}};
  return list;
}

const ListDescription& fileBaseList() {
  static const ListDescription list{kFileBaseListName,
                                    fileBaseLayout().recordSize,
                                    isLive<readFileBaseRecord>,
                                    rewriteIfLive<readFileBaseRecord, fileBaseLayout>,
                                    "file base",
                                    {std::begin(kFileBaseWords), std::end(kFileBaseWords)}};
  return list;
}

const ListDescription& messageBaseList() {
  static const ListDescription list{kMessageBaseListName,
                                    messageBaseLayout().recordSize,
                                    isLive<readMessageBaseRecord>,
                                    rewriteIfLive<readMessageBaseRecord, messageBaseLayout>,
                                    "message base",
                                    {std::begin(kMessageBaseWords), std::end(kMessageBaseWords)}};
  return list;
}

void packBulletinList(PackContext& context) {
  packList(context, bulletinList());
}

void packDoorList(PackContext& context) {
  packList(context, doorList());
}

void packFileBaseList(PackContext& context) {
  packList(context, fileBaseList());
}

void packMessageBaseList(PackContext& context) {
  packList(context, messageBaseList());
}

}  // namespace voziza
