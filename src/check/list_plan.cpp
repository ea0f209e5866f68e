#include "check/list_plan.h"

#include <string>

#include "check/plan_steps.h"
#include "pack/list/list_pack_check.h"
#include "pack/list/list_packers.h"
#include "store/board_files.h"
#include "store/record_file.h"

namespace voziza {
namespace {

ListDescription listOf(Command command) {
  switch (command) {
    case Command::kPackBulletinList:
      return bulletinList();
    case Command::kPackDoorList:
      return doorList();
    case Command::kPackFileBaseList:
      return fileBaseList();
    default:
      return messageBaseList();
  }
}

// The loop of packList, over the names: live records close up, a live base
// that moves down takes its data files along, a deleted one's are erased.
BasePlan planRecords(PackContext& context, const ListDescription& list) {
  const std::string name(list.fileName);
  RecordFile file =
      RecordFile::open(context.files(), context.settings.dataFile(name), OpenMode::kReadOnly);
  const std::uint16_t count = file.readRecordCount();
  BasePlan plan;
  plan.what = name;
  plan.records = count;
  std::uint32_t deleted = 0;
  std::vector<FileChange> erased;
  for (unsigned i = 1; i <= count; ++i) {
    if (list.isLive(file, i)) {
      ++plan.kept;
      if (plan.kept == i) continue;
      for (std::string_view word : list.baseFileWords)
        plan.renamedFiles.push_back({baseFileName(word, i), baseFileName(word, plan.kept)});
    } else {
      ++deleted;
      for (std::string_view word : list.baseFileWords) {
        const std::string baseFile = baseFileName(word, i);
        erased.push_back({baseFile, dataFileSize(context, baseFile), 0, true});
      }
    }
  }
  const std::uint64_t size = file.size();
  file.close();
  plan.dropped = {{DropReason::kDeleted, deleted}};
  // Only the count of record 0 is written: a list with no record left is 2 bytes long.
  plan.files.push_back({name, size, recordFileLength(plan.kept, list.recordSize)});
  plan.files.insert(plan.files.end(), erased.begin(), erased.end());
  return plan;
}

}  // namespace

void planListPack(PackSandbox& sandbox, Plan& plan) {
  const ListDescription list = listOf(plan.command);
  const std::string where(list.fileName);
  plan.stop = sandbox.run(where, false,
                          [&](PackContext& context) { checkListBeforeChange(context, list); });
  if (plan.stop) return;
  plan.stop = sandbox.run(where, false, [&](PackContext& context) {
    plan.bases.push_back(planRecords(context, list));
  });
}

}  // namespace voziza
