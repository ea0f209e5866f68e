#include "pack/twin_names.h"

#include <map>

#include "pack/stop.h"
#include "platform/kit_text.h"
#include "platform/termination.h"

namespace voziza {

void refuseTwinNames(PackContext& context, const std::vector<std::string>& names) {
  if (std::optional<Stop> stop =
          twinNamesStop(context.files(), context.settings.dataDirectory, names))
    stopPack(*stop);
}

std::optional<Stop> twinNamesStop(FileSystem& files, const std::string& dataDirectory,
                                  const std::vector<std::string>& names) {
  Result<std::vector<std::string>> entries = files.list(dataDirectory);
  if (!entries.isOk()) throw RuntimeError{entries.status().dosError(), entries.status().detail()};
  return twinNamesStop(entries.value(), names);
}

std::optional<Stop> twinNamesStop(const std::vector<std::string>& entries,
                                  const std::vector<std::string>& names) {
  // The listing is in byte order, so the first spelling is the one DOS finds.
  std::map<std::string, std::vector<std::string>> spellings;
  for (const std::string& entry : entries)
    spellings[upperCase(entry)].push_back(entry);
  for (const std::string& name : names) {
    const std::vector<std::string>& found = spellings[upperCase(name)];
    if (found.size() > 1)
      return Stop::refused(found[0] + " and " + found[1] + " are one name to DOS");
  }
  return std::nullopt;
}

}  // namespace voziza
