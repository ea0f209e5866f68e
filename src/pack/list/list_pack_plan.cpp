/*
 * Builds the plan as a chain of checks, from lookups of single names to a reading of the list, and
 * returns at the first stop. Fields that later steps would fill then keep their defaults. The
 * directory's names are gathered before the list is opened and serve both the twin check and the
 * base steps.
 */
#include "pack/list/list_pack_plan.h"

#include <vector>

#include "pack/list/list_pack_check.h"
#include "pack/twin_names.h"
#include "platform/termination.h"
#include "store/board_files.h"
#include "store/record_file.h"

namespace voziza {
namespace {

std::vector<std::string> namesIn(FileSystem& files, const std::string& directory) {
  Result<std::vector<std::string>> names = files.list(directory);
  if (!names.isOk()) throw RuntimeError{names.status().dosError(), names.status().detail()};
  return std::move(names.value());
}

// Reads the list into the plan: its count, checked, and the loop.
void readList(FileSystem& files, const std::string& listPath, ListPackPlan& plan) {
  const ListDescription& list = *plan.list;
  RecordFile file = RecordFile::open(files, listPath, OpenMode::kReadOnly);
  const ListCount count = checkListCount(list, file);
  // Nothing is planned on a refused count: the loop stays empty and both lengths stay 0.
  if (count.stop) {
    plan.stop = count.stop;
    return;
  }
  plan.loop = planListLoop(file, list, count.count);
  plan.lengthBefore = file.size();
  file.close();
  plan.lengthAfter = recordFileLength(plan.loop.newCount(), list.recordSize);
}

}  // namespace

ListPackPlan planListPack(FileSystem& files, const std::string& dataDirectory,
                          const ListDescription& list) {
  ListPackPlan plan;
  // The plan keeps a pointer, not a copy, so the description must outlive it.
  plan.list = &list;
  const std::string listPath = dataDirectory + std::string(list.fileName);
  plan.stop = checkListEntry(list.fileName, files.entryKind(listPath));
  if (plan.stop) return plan;
  plan.stop = checkNoOldList(files.entryKind(dataDirectory + kOldListName));
  if (plan.stop) return plan;
  const std::vector<std::string> entries = namesIn(files, dataDirectory);
  plan.stop = twinNamesStop(entries, {std::string(list.fileName)});
  if (plan.stop) return plan;
  readList(files, listPath, plan);
  if (plan.stop) return plan;
  // This check comes last because it needs the base steps that readList put into plan.loop.
  plan.stop = checkBaseSteps(files, dataDirectory, entries, list, plan.loop);
  return plan;
}

}  // namespace voziza
