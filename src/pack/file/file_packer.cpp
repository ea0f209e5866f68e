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
  options.sortKey =
      settings.sortByDate == 1 ? FilePackOptions::SortKey::kDate : FilePackOptions::SortKey::kName;
  options.reverse = settings.sortDirection == 2;
  options.dropMissingFiles = settings.killMissingFiles == 1;
  return options;
}

void packFileBases(PackContext& context) {
  FilePackPanels panels(context);
  packFileBases(context, panels);
}

void packFileBases(PackContext& context, FilePackProgress& progress) {
  const Settings& settings = context.settings;
  const unsigned selected = settings.selectedFileBase;
  const unsigned count = settings.fileBaseCount;
  const std::string& dataDirectory = settings.dataDirectory;
  const FilePackOptions options = filePackOptionsOf(settings);
  if (std::optional<Stop> stop = fileBaseRunStop(context.files(), dataDirectory, selected, count))
    stopPack(*stop);
  const unsigned first = selected != 0 ? selected : 1;
  const unsigned last = selected != 0 ? selected : count;
  for (unsigned base = first; base <= last; ++base) {
    progress.baseBegins(base);
    executeFileBase(context, planFileBase(context.files(), dataDirectory, base, options), progress);
  }
  progress.finished();
}

}  // namespace voziza
