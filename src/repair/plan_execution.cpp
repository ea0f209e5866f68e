#include "repair/plan_execution.h"

#include "pack/list/new_list.h"
#include "store/board_files.h"
#include "store/file_operations.h"
#include "store/record_file.h"

namespace voziza::repair {
namespace {

// The new list as the list packer writes it (new_list.h), from the records
// of ZPOLD.DAT that its loop keeps, with the old list's owner.
std::optional<std::string> writeList(DataDirectory& directory, const ListDescription& list,
                                     const ListLoop& loop) {
  FileSystem& files = directory.files();
  const std::string oldPath = directory.path(kOldListName);
  const std::string newPath = directory.path(std::string(list.fileName));
  RecordFile oldList = RecordFile::open(files, oldPath, OpenMode::kReadOnly);
  RecordFile newList = RecordFile::create(files, newPath);
  const OwnerCarried carried = carryOwner(files, oldPath, newPath);
  writeNewList(oldList, newList, list, loop);
  newList.flushToDisk();
  newList.close();
  oldList.close();
  if (carried.complete) return std::nullopt;
  return ownerNotCarriedLine(newPath, carried);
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

std::optional<std::string> executeStep(DataDirectory& directory, const RepairStep& step) {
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
      return writeList(directory, *step.list, *step.loop);
    case RepairStep::Kind::kFlushFile:
      flushFile(directory, step.name);
      break;
    case RepairStep::Kind::kPutBack:
      putBack(directory, step.name, *step.oldIndex);
      break;
  }
  return std::nullopt;
}

}  // namespace voziza::repair
