#include "check/file_plan.h"

#include <string>

#include "check/plan_steps.h"
#include "pack/file/file_base_checks.h"
#include "pack/file/file_base_plan.h"
#include "pack/file/file_packer.h"
#include "store/board_files.h"

namespace voziza {
namespace {

std::string fileBaseWhere(unsigned base) {
  return "file base " + std::to_string(base);
}

BasePlan basePlanOf(const FileBasePlan& planned) {
  BasePlan base;
  base.what = fileBaseWhere(planned.base);
  base.records = planned.recordCount;
  base.kept = planned.kept();
  base.dropped = {{DropReason::kDeleted, planned.dropped(FileEntryDecision::kDeleted)},
                  {DropReason::kNotFound, planned.dropped(FileEntryDecision::kNotFound)}};
  base.files = {{fileEntriesName(planned.base), planned.bytes, planned.newLength()}};
  base.spaceNeeded = planned.spaceAskedFor();
  return base;
}

// Where the run stops for the plan's stop: a stop for disk space in
// voziza-check's own words, with the disk as the pack's plan measured it.
std::optional<PackStop> stopOf(PackSandbox& sandbox, const FileBasePlan& planned) {
  const PlannedStop& stop = *planned.stop;
  const std::string where = fileBaseWhere(planned.base);
  if (stop.stop.kind != Stop::Kind::kNotEnoughSpace) return sandbox.stopped(where, stop.stop);
  Plan measured;
  measured.freeSpace = planned.freeSpace;
  measured.blockSize = planned.blockSize.value_or(-1);
  if (stop.step == FileBaseStep::kBeforeJournal) return roomStop(measured, where, planned.room);
  return spaceStop(measured, where, stop.stop.bytesNeeded);
}

}  // namespace

void planFilePacks(PackSandbox& sandbox, Plan& plan) {
  const Settings& settings = sandbox.settings();
  FileSystem& files = sandbox.platform().files;
  const unsigned selected = settings.selectedFileBase;
  const unsigned count = settings.fileBaseCount;
  const FilePackOptions options = filePackOptionsOf(settings);
  const std::string where = selected != 0 ? fileBaseWhere(selected) : "every file base";

  std::optional<Stop> runStop;
  plan.stop = sandbox.run(where, false, [&](PackContext&) {
    runStop = fileBaseRunStop(files, settings.dataDirectory, selected, count);
  });
  if (!plan.stop && runStop) plan.stop = sandbox.stopped(where, *runStop);
  if (plan.stop) return;

  const unsigned first = selected != 0 ? selected : 1;
  const unsigned last = selected != 0 ? selected : count;
  for (unsigned base = first; base <= last; ++base) {
    FileBasePlan planned;
    plan.stop = sandbox.run(fileBaseWhere(base), false, [&](PackContext&) {
      planned = planFileBase(files, settings.dataDirectory, base, options);
    });
    if (!plan.stop && planned.stop) plan.stop = stopOf(sandbox, planned);
    if (plan.stop) return;
    plan.bases.push_back(basePlanOf(planned));
  }
}

}  // namespace voziza
