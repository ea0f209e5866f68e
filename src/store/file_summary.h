// A file's length and checksum, to tell later whether it is still the file
// it was: what the archive's manifest records of every file a pack kept,
// wrote or renamed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace voziza {

struct FileSummary {
  std::uint64_t size = 0;
  std::uint32_t checksum = 0;  // CRC-32 of every byte
  bool operator==(const FileSummary&) const = default;
};

// Reads the file whole, read-only. A failure ends the run with a
// RuntimeError that names the file.
FileSummary summarizeFile(FileSystem& files, const std::string& path);

// As summarizeFile, or nothing when no entry of that name exists.
std::optional<FileSummary> summarizeIfPresent(FileSystem& files, const std::string& path);

// Copies the file `from` to `to` (created anew, or emptied), flushes the
// copy to the disk and gives it the owner, group and permission bits of
// `from`. Returns the copy's summary. A failure ends the run with a
// RuntimeError; a partial copy may then be left at `to`.
FileSummary copyFile(FileSystem& files, const std::string& from, const std::string& to);

}  // namespace voziza
