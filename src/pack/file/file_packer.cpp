/*
 * Runs the file base pack over one base or all of them and picks the progress observer that goes
 * with the screen. The run's own check comes before any base is planned. Each base is then planned
 * and executed before the next is planned, and the observer hears of the end once, after the last
 * base.
 */
#include "pack/file/file_packer.h"

#include <optional>

#include "pack/file/file_base_checks.h"
#include "pack/file/file_base_execution.h"
#include "pack/file/file_base_plan.h"
#include "pack/file/file_pack_panels.h"
#include "pack/stop.h"

namespace voziza {

FilePackOptions filePackOptionsOf(const Settings& settings) {
  FilePackOptions options;
  // A sort key that was never set falls back to the name.
  options.sortKey = settings.sortKey.value_or(FilePackOptions::SortKey::kName);
  options.reverse = settings.sortDirection == SortDirection::kReverse;
  options.dropMissingFiles = settings.killMissingFiles;
  return options;
}

void packFileBases(PackContext& context, unsigned selectedBase, const FilePackOptions& options) {
  // Nobody sees a screen without a terminal (a pack from cron): its panels
  // are not drawn.
  if (context.screen().shown()) {
    FilePackPanels panels(context);
    packFileBases(context, selectedBase, options, panels);
  } else {
    SilentFilePackProgress silent;
    packFileBases(context, selectedBase, options, silent);
  }
}

void packFileBases(PackContext& context, unsigned selectedBase, const FilePackOptions& options,
                   FilePackProgress& progress) {
  const unsigned selected = selectedBase;
  const unsigned count = context.board.fileBaseCount;
  const std::string& dataDirectory = context.board.dataDirectory;
  if (std::optional<Stop> stop = fileBaseRunStop(context.files(), dataDirectory, selected, count))
    stopPack(*stop);
  // Both ends are inclusive: selection 3 gives 3 to 3, and selection 0 with five bases gives 1 to
  // 5.
  const unsigned first = selected != 0 ? selected : 1;
  const unsigned last = selected != 0 ? selected : count;
  for (unsigned base = first; base <= last; ++base) {
    progress.baseBegins(base);
    // The plan is an argument, so it is complete before executeFileBase starts. The flag is true
    // for the final base of the run, and thus also for a single selected base.
    executeFileBase(context, planFileBase(context.files(), dataDirectory, base, options),
                    base == last, progress);
  }
  progress.finished();
}

}  // namespace voziza
