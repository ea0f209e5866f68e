// The archive as it stands: its folders, what state each is in, and what
// each holds. The pack's rotation, the repair program (its undo, its list and
// its repair of a half-written folder) and the checker read it through here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pack/archive/archive_settings.h"
#include "platform/file_system.h"
#include "store/archive_manifest.h"

namespace voziza {

struct ArchiveFolder {
  enum class State {
    kComplete,     // its manifest is whole: it can be undone
    kUndone,       // complete, and the undo has put the board back
    kHalfWritten,  // its marker is there: a pack or its repair has not finished it
    kDamaged,      // it has a manifest that cannot be read, or none and no marker
  };
  std::string name;
  std::string path;  // host path, without a trailing "/"
  State state = State::kDamaged;
  ManifestReading reading;           // of the manifest, or of the marker when half-written
  std::vector<std::string> entries;  // the names in the folder
  std::uint64_t bytes = 0;           // what its files take, in bytes

  const ArchiveManifest* manifest() const {
    return reading.manifest ? &*reading.manifest : nullptr;
  }
  // Whether it is a folder of the board whose data directory is `dataDirectory`.
  bool belongsTo(const std::string& dataDirectory) const;
  std::string pathOf(const std::string& fileName) const { return path + "/" + fileName; }
};

// "complete", "undone", "half-written", "damaged".
const char* archiveFolderStateName(ArchiveFolder::State state);

// Every folder of the archive whose name is an archive folder's, from the
// oldest to the newest. A failure to list or read ends the run with a
// RuntimeError.
std::vector<ArchiveFolder> readArchiveFolders(FileSystem& files, const ArchiveSettings& archive);

// The same for one folder.
ArchiveFolder readArchiveFolder(FileSystem& files, const ArchiveSettings& archive,
                                const std::string& name);

// The whole of a small file, such as a manifest. A failure ends the run with
// a RuntimeError.
std::string readWholeFile(FileSystem& files, const std::string& path);

// Writes a small file anew and flushes it to the disk (not its directory).
void writeWholeFile(FileSystem& files, const std::string& path, std::string_view text);

// Deletes the folder and everything in it: its manifest last, then the
// folder itself.
void deleteArchiveFolder(FileSystem& files, const ArchiveFolder& folder);

}  // namespace voziza
