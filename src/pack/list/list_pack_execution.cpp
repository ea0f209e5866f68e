#include "pack/list/list_pack_execution.h"

#include <cstddef>
#include <string>

#include "pack/archive/pack_archive.h"
#include "pack/file_owners.h"
#include "pack/list/new_list.h"
#include "store/board_files.h"
#include "store/file_operations.h"

namespace voziza {
namespace {

void carryOutBaseStep(PackContext& context, const ListDescription& list, const BaseStep& step) {
  const BoardFacts& board = context.board;
  for (const BaseFileOperation& operation : fileOperationsOf(step, list)) {
    if (operation.erase) {
      deleteFile(context.files(), board.dataFile(operation.name));
    } else {
      renameFile(context.files(), board.dataFile(operation.name), board.dataFile(operation.target));
    }
  }
}

// With an archive, the list and the base files the loop erases are copied
// into the run's folder before the first change, and the renames are named
// in the manifest; the loop itself is the same either way.
void keepBeforeChange(PackContext& context, const ListPackPlan& plan) {
  if (!context.archive) return;
  std::vector<std::string> erased;
  std::vector<std::pair<std::string, std::string>> renames;
  for (const BaseFileOperation& operation : fileOperationsOf(plan.loop, *plan.list)) {
    if (operation.erase) {
      erased.push_back(operation.name);
    } else {
      renames.emplace_back(operation.name, operation.target);
    }
  }
  context.archive->keepBeforeListPack(plan.list->fileName, erased, renames);
}

}  // namespace

void executeListPack(PackContext& context, const ListPackPlan& plan) {
  const ListDescription& list = *plan.list;
  const BoardFacts& board = context.board;
  FileSystem& files = context.files();
  const std::string listPath = board.dataFile(list.fileName);
  const std::string oldPath = board.dataFile(kOldListName);

  keepBeforeChange(context, plan);
  renameFile(files, listPath, oldPath);
  context.run.oldListKept = true;
  RecordFile oldList = RecordFile::open(files, oldPath, OpenMode::kReadOnly);
  RecordFile newList = RecordFile::create(files, listPath);
  giveOwnerOf(context, oldPath, listPath, listPath);
  // After the last base file's rename or erasure (at once, when there is
  // none) no name is looked up to the end: what the file system keeps for
  // lookups can go, and the system frees it while the list is written and
  // flushed, rather than while the program ends.
  const std::size_t baseSteps = plan.loop.baseSteps.size();
  std::size_t stepsDone = 0;
  if (baseSteps == 0) files.letGoOfKeptNames();
  writeNewList(oldList, newList, list, plan.loop, [&](const BaseStep& step) {
    carryOutBaseStep(context, list, step);
    if (++stepsDone == baseSteps) files.letGoOfKeptNames();
  });

  // The new list and the renamed base files reach the disk before the only
  // other copy of the list goes.
  newList.flushToDisk();
  newList.close();
  oldList.close();
  flushDirectory(files, board.dataDirectory);
  deleteFile(files, oldPath);
  context.run.oldListKept = false;
}

}  // namespace voziza
