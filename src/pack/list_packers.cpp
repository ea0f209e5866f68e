/*
 * Describes the four lists to the shared pack algorithm and starts the pack of each. A description
 * joins a file name and record size to two functions made from the templates here, so the
 * algorithm can test and copy records without knowing their types.
 */
#include "pack/list_packers.h"

#include "pack/list_pack.h"
#include "store/list_files.h"

namespace voziza {
namespace {

// The record operations of one list, for the shared algorithm: records go
// through the list's own read and write, so every field is carried over.
template <auto readRecord>
bool isLive(RecordFile& list, std::uint64_t i) {
  return !isDeleted(readRecord(list, i));
}

// The deletion test comes before the write, so a deleted record leaves slot n untouched for the
// next live one. With record 2 of 3 deleted, a caller that advances n only on true writes old
// record 3 as new record 2.
template <auto readRecord, auto writeRecord>
bool copyIfLive(RecordFile& from, std::uint64_t i, RecordFile& to, std::uint64_t n) {
  auto record = readRecord(from, i);
  if (isDeleted(record)) return false;
  writeRecord(to, n, record);
  return true;
}

}  // namespace

// The values are matched by position; the empty braces at the end mean that no base data files
// move with this list.
ListDescription bulletinList() {
  return {"ZPBLTS.DAT",
          bulletinLayout().recordSize,
          isLive<readBulletinRecord>,
          copyIfLive<readBulletinRecord, writeBulletinRecord>,
          "bulletin",
          {}};
}

ListDescription doorList() {
  return {"ZPDOORS.DAT",
          doorLayout().recordSize,
          isLive<readDoorRecord>,
          copyIfLive<readDoorRecord, writeDoorRecord>,
          "door",
          {}};
}

ListDescription fileBaseList() {
  return {"ZPFBASE.DAT",
          fileBaseLayout().recordSize,
          isLive<readFileBaseRecord>,
          copyIfLive<readFileBaseRecord, writeFileBaseRecord>,
          "file base",
          {"ZPFILES"}};
}

// One message base owns three data files, so each of its renumberings or erasures concerns all
// three names.
ListDescription messageBaseList() {
  return {"ZPMBASE.DAT",
          messageBaseLayout().recordSize,
          isLive<readMessageBaseRecord>,
          copyIfLive<readMessageBaseRecord, writeMessageBaseRecord>,
          "message base",
          {"ZPHEADER", "ZPMSG", "ZPINDEX"}};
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
