// Names that DOS cannot tell apart.
//
// On the host a data directory can hold ZPFILES.2 and zpfiles.2 side by side,
// which the board under DOS sees as one file. A pack renames a base's file
// away to its backup and then writes the new file under the old name: the
// twin is still there and matches that name, so the new file would be
// written into the twin (its bytes lost) or its rename would fail half way.
// So every name a pack renames away and writes anew is checked first.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pack/pack_context.h"
#include "pack/stop.h"

namespace voziza {

// Refuses the pack (Stop::refused, nothing changed) when two or more
// entries of the data directory match one of `names` as DOS matches names.
void refuseTwinNames(PackContext& context, const std::vector<std::string>& names);
// The same refusal as a value, from a listing of the data directory that the
// caller has made (FileSystem::list, in byte order): nothing when no two
// entries match one name.
std::optional<Stop> twinNamesStop(const std::vector<std::string>& entries,
                                  const std::vector<std::string>& names);

// The same refusal as a value, for the data directory `dataDirectory`: nothing
// when every one of `names` has at most one entry. A directory that cannot be
// listed ends the run with a RuntimeError.
std::optional<Stop> twinNamesStop(FileSystem& files, const std::string& dataDirectory,
                                  const std::vector<std::string>& names);

}  // namespace voziza
