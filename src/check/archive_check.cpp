/*
 * Turns an unfinished undo and damaged or incomplete archive folders into findings, and gathers
 * the folder list for the report. checkArchive looks for the undo file first, then reads the
 * archive settings and walks the folders, and judge chooses the finding from each folder's state.
 * Complete and undone folders go on to mismatch, which compares the kept files with the manifest.
 * A folder whose manifest names another board is skipped before any of this, so it adds no
 * finding, host path or bytes.
 */
#include "check/archive_check.h"

#include "check/wording.h"
#include "pack/archive/archive_folders.h"
#include "pack/archive/archive_settings.h"
#include "platform/termination.h"
#include "store/board_files.h"
#include "store/file_summary.h"
#include "store/pack_undo_file.h"

namespace voziza {
namespace {

// The first kept file that the folder does not hold as its manifest says.
std::optional<std::string> mismatch(FileSystem& files, const ArchiveFolder& folder) {
  // The manifest is used without a test, so a caller must pass a folder that has one; judge calls
  // this for complete and undone folders only.
  for (const ArchiveSection& section : folder.manifest()->sections) {
    for (const KeptFile& file : section.kept) {
      std::optional<FileSummary> now = summarizeIfPresent(files, folder.pathOf(file.name));
      if (!now) return file.name + " is missing";
      if (*now != file.summary) return file.name + " is not the file the pack kept";
    }
  }
  return std::nullopt;
}

// Adds at most one finding for a folder: mismatch stops at the first file that differs, so three
// bad files still give one line.
void judge(FileSystem& files, const ArchiveFolder& folder, const std::string& dataDirectory,
           Findings& findings) {
  switch (folder.state) {
    case ArchiveFolder::State::kHalfWritten: {
      // An empty text means vurozuri can still finish or drop the folder; otherwise the text goes
      // into the finding as the parts that can no longer be completed.
      const std::string stranded = strandedSections(files, folder, dataDirectory);
      findings.add(FindingCode::kArchiveFolderHalfWritten, folder.name,
                   stranded.empty()
                       ? "a pack stopped before it finished this archive folder; vurozuri "
                         "finishes it or drops it"
                       : "a pack stopped before it finished this archive folder, which holds a "
                         "part of what it kept (" +
                             stranded +
                             "): the rest of its backups are no longer in the data directory, "
                             "so vurozuri can neither finish nor undo it and leaves it as it is");
      return;
    }
    case ArchiveFolder::State::kDamaged:
      findings.add(FindingCode::kArchiveFolderMismatch, folder.name,
                   "its manifest cannot be read (" + folder.reading.problem +
                       "); vurozuri --undo refuses this folder");
      return;
    case ArchiveFolder::State::kComplete:
    case ArchiveFolder::State::kUndone:
      if (std::optional<std::string> problem = mismatch(files, folder)) {
        findings.add(FindingCode::kArchiveFolderMismatch, folder.name,
                     "its files are not as its manifest says: " + *problem +
                         "; vurozuri --undo refuses this folder");
      }
      return;
  }
}

}  // namespace

std::optional<ArchiveState> checkArchive(
    FileSystem& files, const Environment& environment, const std::string& dataDirectory,
    Findings& findings, std::vector<std::pair<std::string, std::string>>& hostPaths) {
  // Done ahead of the early returns below, so an interrupted undo is reported even when no archive
  // is set.
  if (readPackUndo(files, dataDirectory).state != PackUndoReading::State::kAbsent) {
    findings.add(FindingCode::kUndoInterrupted, kPackUndoName,
                 "an undo from the archive was interrupted; voziza refuses to run until "
                 "vurozuri has taken the undo to its end");
  }
  if (archiveSettingProblem(environment)) return std::nullopt;
  std::optional<ArchiveSettings> settings = readArchiveSettings(environment);
  if (!settings) return std::nullopt;
  ArchiveState state;
  state.directory = settings->directory;
  try {
    for (const ArchiveFolder& folder : readArchiveFolders(files, *settings)) {
      // A folder that names no board may be this board's.
      if (folder.manifest() && !folder.belongsTo(dataDirectory)) continue;
      judge(files, folder, dataDirectory, findings);
      // Stored under the folder's name because the findings carry that name as their file;
      // checkBoard enters these paths before it derives data directory paths for the findings.
      hostPaths.emplace_back(folder.name, folder.path);
      state.folders.push_back({folder.name, folder.path,
                               folder.manifest() ? folder.manifest()->commandText() : "",
                               archiveFolderStateName(folder.state), folder.bytes});
      state.bytes += folder.bytes;
    }
  } catch (const RuntimeError& error) {
    // A failed read ends the walk but not the check: the folders and bytes gathered so far are
    // still returned beside this finding.
    findings.add(FindingCode::kArchiveFolderMismatch, settings->directory,
                 "the archive cannot be read: " + error.detail);
  }
  return state;
}

}  // namespace voziza
