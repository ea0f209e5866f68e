// Which entries a file base pack keeps. The pack's plan asks here, for the
// pack and for the read-only planner of voziza-check alike.
#pragma once

#include <string_view>

#include "platform/file_system.h"
#include "store/file_entry_file.h"

namespace voziza {

enum class FileEntryDecision {
  kKept,
  kDeleted,   // marked deleted ("D"); its file is not looked for
  kNotFound,  // its file is not on disk, under the K option
};

// With dropMissingFiles (the K option) a live entry whose file does not
// exist is dropped; without it no disk test is made at all.
FileEntryDecision decideFileEntry(const FileEntryRecord& entry, bool dropMissingFiles,
                                  FileSystem& files);
// The same from what an entry's bytes say (file_entry_file.h).
FileEntryDecision decideFileEntry(bool deleted, std::string_view filePath, bool dropMissingFiles,
                                  FileSystem& files);

// The screen kit's file-exists test for an entry's filePath: true when an
// entry of that name exists (a directory counts), looked up through the file
// system as DOS would look it up. An empty path, or one that ends in "\",
// "/" or ":", names no entry. Nothing is created, changed or opened.
// False means that the entry is not there: a lookup that cannot tell (a
// file area that cannot be read or searched, a failing disk, no descriptor
// left) ends the run with a RuntimeError of its DOS error that names the
// path, since dropping the entry of a file that exists loses it for good.
bool entryFileExists(FileSystem& files, std::string_view filePath);

}  // namespace voziza
