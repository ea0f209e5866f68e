/*
 * Plans a file base pack without running it. The checks of the run as a whole come first; then
 * each chosen base goes through the pack's own planner and its result is turned into a BasePlan.
 * The first stop is put in plan.stop and ends the work, so plan.bases receives only bases planned
 * without one.
 */
#include "check/file_plan.h"

#include <string>

#include "check/plan_steps.h"
#include "pack/file/file_base_checks.h"
#include "pack/file/file_base_plan.h"
#include "pack/file/file_packer.h"
#include "store/board_files.h"

namespace voziza {
namespace {

PlanPlace fileBaseWhere(unsigned base) {
  return PlanPlace{PlanPlace::Kind::kFileBase, base};
}

BasePlan basePlanOf(const FileBasePlan& planned) {
  BasePlan base;
  base.place = fileBaseWhere(planned.base);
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
std::optional<PackStop> stopOfPlan(const Plan& plan, const FileBasePlan& planned) {
  // The caller must have seen that planned.stop is set.
  const PlannedStop& stop = *planned.stop;
  const PlanPlace where = fileBaseWhere(planned.base);
  if (stop.stop.kind != Stop::Kind::kNotEnoughSpace) return stopOf(where, plan.settings, stop.stop);
  // A scratch Plan carries the disk figures measured for this base to the wording functions, so
  // that those of the real plan stay as they are. An unknown block size is passed as -1.
  Plan measured;
  measured.freeSpace = planned.freeSpace;
  measured.blockSize = planned.blockSize.value_or(-1);
  if (stop.step == FileBaseStep::kBeforeJournal) return roomStop(measured, where, planned.room);
  return spaceStop(measured, where, stop.stop.bytesNeeded);
}

}  // namespace

void planFilePacks(FileSystem& files, Plan& plan) {
  const Settings& settings = plan.settings;
  const unsigned selected = settings.selectedFileBase;
  const unsigned count = settings.fileBaseCount;
  const FilePackOptions options = filePackOptionsOf(settings);
  const PlanPlace where = fileBaseWhere(selected);

  std::optional<Stop> runStop;
  plan.stop = planStep(plan, where, [&] {
    // The lambda's result comes out through runStop, because the return value of planStep is a
    // stop of its own.
    runStop = fileBaseRunStop(files, settings.dataDirectory, selected, count);
  });
  if (!plan.stop && runStop) plan.stop = stopOf(where, plan.settings, *runStop);
  if (plan.stop) return;

  // Selection 0 means every base: with 5 bases the loop runs from 1 to 5, while selection 3 runs
  // from 3 to 3.
  const unsigned first = selected != 0 ? selected : 1;
  const unsigned last = selected != 0 ? selected : count;
  for (unsigned base = first; base <= last; ++base) {
    FileBasePlan planned;
    plan.stop = planStep(plan, fileBaseWhere(base), [&] {
      planned = planFileBase(files, settings.dataDirectory, base, options);
    });
    // A stop from planStep goes first: planned may then still be as it was constructed.
    if (!plan.stop && planned.stop) plan.stop = stopOfPlan(plan, planned);
    if (plan.stop) return;
    plan.bases.push_back(basePlanOf(planned));
  }
}

}  // namespace voziza
