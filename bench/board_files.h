// The files of a timed run: a fresh copy of a sample board for every pack,
// and the copy that the pack is measured against.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace voziza::bench {

// Gives the board a fresh data directory (`data`, removed first) copied from
// `pristine`; the rest of the board (its terminal directory and the file
// areas, which the packs only look at) stays as it is. Then flushes the file
// system, so that no timed run pays for these writes.
void writeFreshData(const std::filesystem::path& pristine, const std::filesystem::path& data);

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
