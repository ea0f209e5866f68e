// The archive of packs, as voziza-check sees it: the board's folders and the
// space they take, the folders vurozuri must finish or drop, and those whose
// files are not as their manifest says; and an undo left unfinished in the
// data directory (PACKUNDO.DAT), which keeps voziza from running.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/findings.h"
#include "platform/environment.h"
#include "platform/file_system.h"

namespace voziza {

struct ArchiveFolderState {
  std::string name;
  std::string path;     // host path
  std::string command;  // the pack's command line
  std::string state;    // "complete", "undone", "half-written", "damaged"
  std::uint64_t bytes = 0;
};

struct ArchiveState {
  std::string directory;                    // VOZIZA_ARCHIVE
  std::vector<ArchiveFolderState> folders;  // the board's, oldest first
  std::uint64_t bytes = 0;                  // what they take in all
};

// Nothing when VOZIZA_ARCHIVE is unset (or set wrong: the findings say so).
// Every finding's file is the folder's name; `hostPaths` gets its host path.
std::optional<ArchiveState> checkArchive(
    FileSystem& files, const Environment& environment, const std::string& dataDirectory,
    Findings& findings, std::vector<std::pair<std::string, std::string>>& hostPaths);

}  // namespace voziza
