#include "repair/plan_execution.h"

#include "store/file_operations.h"
#include "store/record_file.h"

namespace voziza::repair {
namespace {

// The new list as the list packer writes it: the live records of ZPOLD.DAT
// rewritten as records 1, 2, ..., then the count in bytes 0-1.
void writeList(DataDirectory& directory, const ListDescription& list) {
  FileSystem& files = directory.files();
  RecordFile oldList = RecordFile::open(files, directory.path(kOldListName), OpenMode::kReadOnly);
  RecordFile newList = RecordFile::create(files, directory.path(std::string(list.fileName)));
  const std::uint16_t count = oldList.readRecordCount();
  std::uint16_t newCount = 0;
  RecordBuffer record;
  for (unsigned i = 1; i <= count; ++i) {
    if (!list.rewriteIfLive(oldList, i, record)) continue;
    ++newCount;
    newList.writeRecord(newCount, list.recordSize, record);
  }
  newList.writeRecordCount(newCount);
  newList.flushToDisk();
  newList.close();
  oldList.close();
}

void flushFile(DataDirectory& directory, const std::string& name) {
  RecordFile file = RecordFile::open(directory.files(), directory.path(name), OpenMode::kReadWrite);
  file.flushToDisk();
  file.close();
}

// The mail index as it was before the command: every stretch of old bytes
// written back, and what the command added beyond its old length cut off.
void putBack(DataDirectory& directory, const std::string& name, const OldMailIndex& old) {
  RecordFile index =
      RecordFile::open(directory.files(), directory.path(name), OpenMode::kReadWrite);
  for (const OldBytes& stretch : old.stretches)
    index.write(stretch.position, stretch.bytes.data(), stretch.bytes.size());
  if (index.size() > old.length) index.truncate(old.length);
  index.close();
}

}  // namespace

void executeStep(DataDirectory& directory, const RepairStep& step) {
  FileSystem& files = directory.files();
  switch (step.kind) {
    case RepairStep::Kind::kDelete:
      deleteFile(files, directory.path(step.name));
      break;
    case RepairStep::Kind::kRename:
      renameFile(files, directory.path(step.name), directory.path(step.target));
      break;
    case RepairStep::Kind::kFlushDirectory:
      flushDirectory(files, directory.dosDirectory());
      break;
    case RepairStep::Kind::kWriteList:
      writeList(directory, *step.list);
      break;
    case RepairStep::Kind::kFlushFile:
      flushFile(directory, step.name);
      break;
    case RepairStep::Kind::kPutBack:
      putBack(directory, step.name, *step.oldIndex);
      break;
  }
}

}  // namespace voziza::repair
