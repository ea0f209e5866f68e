// The names of the archive's folders: the local date and time of the pack
// and its command letter, 2026-12-20T03-15-00-M, so that they sort by time.
// A second folder of the same second and command takes -2, -3 ... behind.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace voziza {

// The name of the `attempt`-th try (1 for the first) at naming a folder.
std::string archiveFolderName(const WallTime& time, std::string_view command, unsigned attempt);

// Whether a name is one that archiveFolderName gives.
bool isArchiveFolderName(std::string_view name);

// The order of folders from the oldest to the newest: by time, then by
// attempt (-10 after -9), then by name.
bool archiveFolderBefore(std::string_view a, std::string_view b);

}  // namespace voziza
