// Keep-N rotation of the archive.
#pragma once

#include <string>

#include "pack/archive/archive_settings.h"
#include "platform/file_system.h"

namespace voziza {

// Deletes the oldest complete (or undone) folders of the board whose data
// directory is `dataDirectory` beyond the newest settings.keep of them.
// Half-written and damaged folders, and other boards' folders, stay.
void rotateArchive(FileSystem& files, const ArchiveSettings& settings,
                   const std::string& dataDirectory);

}  // namespace voziza
