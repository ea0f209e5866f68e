// The whole-file operations of the packers, each ending the run with a
// RuntimeError (its DOS error number) when the file system refuses it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace voziza {

// Renames; never replaces an existing file (DOS error 5 then).
void renameFile(FileSystem& files, const std::string& from, const std::string& to);
void deleteFile(FileSystem& files, const std::string& path);
// Whether an entry of that name exists (the kit's "file exists").
bool fileExists(FileSystem& files, const std::string& path);
// The file's length in bytes: opened read-only, measured, closed.
std::uint64_t fileSize(FileSystem& files, const std::string& path);
// Flushes a directory's entries to disk.
void flushDirectory(FileSystem& files, const std::string& directory);
// Gives the file `freshPath` the owner, group and permission bits of
// `replacedPath`, the file it is written in place of. Returns what became of
// it: where this process may not give it that owner or group, it goes on
// with what it has. A failure to look at or change either file ends the run.
OwnerCarried carryOwner(FileSystem& files, const std::string& replacedPath,
                        const std::string& freshPath);
// The line for standard error when a file written in place of another could
// not be given its owner; `path` names the file as it is known at the end.
std::string ownerNotCarriedLine(const std::string& path, const OwnerCarried& carried);

}  // namespace voziza
