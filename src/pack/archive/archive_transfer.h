// Moving a file of the data directory into a folder of the archive.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace voziza {

enum class Transfer { kRenamed, kCopied };

// Moves `from` to `to` (a name that does not exist yet): by one rename when
// both lie on the same file system, which costs no more than deleting
// `from`; else (DOS error 17, a rename across file systems) by a copy that
// is flushed to the disk and given the owner of `from`, and only then the
// deletion of `from`. So `from` is gone only once `to` holds every byte.
// A failure ends the run with a RuntimeError.
Transfer transferFile(FileSystem& files, const std::string& from, const std::string& to);

}  // namespace voziza
