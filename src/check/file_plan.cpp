#include "check/file_plan.h"

#include <string>

#include "check/plan_steps.h"
#include "pack/file/file_base_checks.h"
#include "pack/file/file_entry_decision.h"
#include "pack/file/file_pack_space.h"
#include "store/board_files.h"
#include "store/file_entry_file.h"
#include "store/record_file.h"

namespace voziza {
namespace {

BasePlan planEntries(PackContext& context, unsigned base) {
  const std::string name = fileEntriesName(base);
  RecordFile entries =
      RecordFile::open(context.files(), context.settings.dataFile(name), OpenMode::kReadOnly);
  const std::uint16_t count = entries.readRecordCount();
  std::uint32_t deleted = 0;
  std::uint32_t notFound = 0;
  std::uint32_t kept = 0;
  for (std::uint32_t record = 1; record <= count; ++record) {
    const FileEntryRecord entry = readFileEntry(entries, record);
    switch (decideFileEntry(entry, context.settings.killMissingFiles, context.files())) {
      case FileEntryDecision::kDeleted:
        ++deleted;
        break;
      case FileEntryDecision::kNotFound:
        ++notFound;
        break;
      case FileEntryDecision::kKept:
        ++kept;
        break;
    }
  }
  const std::uint64_t size = entries.size();
  entries.close();
  BasePlan plan;
  plan.what = "file base " + std::to_string(base);
  plan.records = count;
  plan.kept = kept;
  plan.dropped = {{DropReason::kDeleted, deleted}, {DropReason::kNotFound, notFound}};
  plan.files = {{name, size, recordFileLengthWithHeader(kept, kFileEntrySize)}};
  return plan;
}

// One base as packFileBase takes it, up to its first change; true when the
// run goes on after it.
bool planFileBase(PackSandbox& sandbox, Plan& plan, unsigned base) {
  const std::string where = "file base " + std::to_string(base);
  plan.stop = sandbox.run(where, false, [&](PackContext&) { checkFileBaseNumber(base); });
  if (plan.stop) return false;
  std::optional<SpaceNeeded> space;
  plan.stop = sandbox.run(where, false, [&](PackContext& context) {
    space = filePackSpace(context, base, planBlockSize(plan));
  });
  if (plan.stop) return false;
  plan.stop = roomStop(plan, where, space);
  if (plan.stop) return false;
  plan.stop =
      sandbox.run(where, true, [&](PackContext& context) { checkFileBaseExists(context, base); });
  if (plan.stop) return false;
  std::int64_t needed = 0;
  plan.stop = sandbox.run(where, true, [&](PackContext& context) {
    needed = filePackSpaceNeeded(dataFileSize(context, fileEntriesName(base)));
  });
  if (plan.stop) return false;
  plan.stop = spaceStop(plan, where, needed);
  if (plan.stop) return false;
  plan.stop = sandbox.run(where, true,
                          [&](PackContext& context) { checkFileBaseBeforeChange(context, base); });
  if (plan.stop) return false;
  plan.stop = sandbox.run(where, true, [&](PackContext& context) {
    plan.bases.push_back(planEntries(context, base));
    plan.bases.back().spaceNeeded = space ? space->larger() : needed;
  });
  return !plan.stop;
}

}  // namespace

void planFilePacks(PackSandbox& sandbox, Plan& plan) {
  const Settings& settings = sandbox.settings();
  const unsigned selected = settings.selectedFileBase;
  plan.stop =
      sandbox.run(selected != 0 ? "file base " + std::to_string(selected) : "every file base",
                  false, [](PackContext& context) { checkFileBasesBeforeChange(context); });
  if (plan.stop) return;
  if (selected != 0) {
    planFileBase(sandbox, plan, selected);
    return;
  }
  for (unsigned base = 1; !plan.stop && base <= settings.fileBaseCount; ++base) {
    if (!planFileBase(sandbox, plan, base)) break;
  }
}

}  // namespace voziza
