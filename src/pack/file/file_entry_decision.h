// Which entries a file base pack keeps. The packer and the read-only planner
// of voziza-check ask here, so that both say the same of every entry.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/file_system.h"
#include "store/file_entry_file.h"

namespace voziza {

enum class FileEntryDecision {
  kKept,
  kDeleted,   // marked deleted ("D"); its file is not looked for
  kNotFound,  // its file is not on disk, under killMissingFiles
};

// With killMissingFiles 1 a live entry whose file does not exist is dropped;
// with any other value no disk test is made at all.
FileEntryDecision decideFileEntry(const FileEntryRecord& entry, std::uint8_t killMissingFiles,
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
