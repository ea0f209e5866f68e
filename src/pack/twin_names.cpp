/*
 * Looks for twins by upper-casing both the wanted name and each entry of one directory listing.
 * The three functions build on each other: one lists the directory, one searches the listing, and
 * one throws the stop that the search returns.
 */
#include "pack/twin_names.h"

#include "pack/stop.h"
#include "platform/kit_text.h"
#include "platform/termination.h"

namespace voziza {

void refuseTwinNames(PackContext& context, const std::vector<std::string>& names) {
  if (std::optional<Stop> stop = twinNamesStop(context.files(), context.board.dataDirectory, names))
    stopPack(*stop);
}

std::optional<Stop> twinNamesStop(FileSystem& files, const std::string& dataDirectory,
                                  const std::vector<std::string>& names) {
  Result<std::vector<std::string>> entries = files.list(dataDirectory);
  // A failed listing must not pass for a directory without twins.
  if (!entries.isOk()) throw RuntimeError{entries.status().dosError(), entries.status().detail()};
  return twinNamesStop(entries.value(), names);
}

std::optional<Stop> twinNamesStop(const std::vector<std::string>& entries,
                                  const std::vector<std::string>& names) {
  // The listing is in byte order, so the first spelling is the one DOS finds.
  for (const std::string& name : names) {
    const std::string folded = upperCase(name);
    const std::string* first = nullptr;
    for (const std::string& entry : entries) {
      if (entry.size() != folded.size() || upperCase(entry) != folded) continue;
      // The second match ends the search. With ZPFILES.2 and zpfiles.2 the upper-case spelling is
      // named first, as it comes first in byte order.
      if (first != nullptr) return Stop::refused(*first + " and " + entry + " are one name to DOS");
      first = &entry;
    }
  }
  return std::nullopt;
}

}  // namespace voziza
