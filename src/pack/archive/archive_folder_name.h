// The names of the archive's folders: the local date and time of the pack
// and its command letter, 2026-12-20T03-15-00-M, so that they sort by time.
// A later folder of the same second, of any command, takes -2, -3 ... behind.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace voziza {

// The name of the `attempt`-th try (1 for the first) at naming a folder.
std::string archiveFolderName(const WallTime& time, std::string_view command, unsigned attempt);

// The attempt to begin with among the archive's entries `names`: one past the
// highest attempt of any folder of that second, whatever its command, so
// that the folders of one second still sort in the order they were made.
unsigned firstFreeAttempt(const std::vector<std::string>& names, const WallTime& time);

// Whether a name is one that archiveFolderName gives.
bool isArchiveFolderName(std::string_view name);

// The order of folders from the oldest to the newest: by time, then by
// attempt (-10 after -9), then by name.
bool archiveFolderBefore(std::string_view a, std::string_view b);

}  // namespace voziza
