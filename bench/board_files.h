// The files of a timed run: a fresh copy of a sample board for every pack,
// and the copy that the pack is measured against.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace voziza::bench {

// Copies the board below `pristine` to `fresh`, which is removed first: the
// terminal and data directories (QUARN and ZEPH) as files, everything else
// (the file areas, which a pack only looks at) as symbolic links. Then
// flushes the file system, so that no timed run pays for these writes.
void writeFreshBoard(const std::filesystem::path& pristine, const std::filesystem::path& fresh);

// The physical limit of a pack that rewrites these files of `directory`:
// each is copied through a buffer to a new name (NAME.CPY) and flushed to
// the disk, then the directory is, as a pack must before it lets go of its
// backups.
void copyAndFlush(const std::filesystem::path& directory, const std::vector<std::string>& names);
// Removes what copyAndFlush wrote.
void removeCopies(const std::filesystem::path& directory, const std::vector<std::string>& names);

// Writes every pending change of the file system that holds `path` to disk.
void flushFileSystem(const std::filesystem::path& path);

}  // namespace voziza::bench
