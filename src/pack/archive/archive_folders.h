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

// Whether a section is a list pack's (its files were copied before the pack).
bool isListSection(const ArchiveSection& section);

// What becomes of a base section of a half-written folder of the board whose
// data directory is `dataDirectory` (ending in "\"), when the repair program
// runs with the archive. Its last section is carried forward once its first
// backup has left the data directory: the backups still there go into the
// folder. A section is kept when the folder then holds every kept file of it
// whole (the last one only when carried forward); one of which the folder
// holds some files whole, but that cannot be kept, is stranded: its other
// backups are gone (a repair without the archive deletes them when it goes
// forward), and dropping it would delete the only copy of what it holds.
enum class SectionFate { kKept, kDropped, kStranded };
SectionFate baseSectionFate(FileSystem& files, const ArchiveFolder& folder,
                            const ArchiveSection& section, bool last,
                            const std::string& dataDirectory);
// Whether the first backup of a base section has left the data directory.
bool firstBackupGone(FileSystem& files, const ArchiveSection& section,
                     const std::string& dataDirectory);
// What the stranded sections of a half-written folder hold ("message base
// 1"), joined with ", "; empty when none is.
std::string strandedSections(FileSystem& files, const ArchiveFolder& folder,
                             const std::string& dataDirectory);

}  // namespace voziza
