/*
 * Builds one archive folder per run, made lazily by the first keep call and reused by later ones.
 * Each keep call sums its files, appends a section to the marker on disk and only then moves or
 * copies files, so the marker names whatever may already be in the folder. complete turns the
 * sections gathered in memory into the final manifest, and rotate comes after it. An empty
 * folderPath_ means nothing was kept, and both then do nothing.
 */
#include "pack/archive/pack_archive.h"

#include "pack/archive/archive_folder_name.h"
#include "pack/archive/archive_folders.h"
#include "pack/archive/archive_rotation.h"
#include "pack/archive/archive_transfer.h"
#include "platform/dos_error.h"
#include "platform/termination.h"
#include "store/file_operations.h"
#include "store/file_summary.h"

namespace voziza {
namespace {

// Two runs of the same second and command take the next free name.
constexpr unsigned kMostAttempts = 100;

void check(const Status& status) {
  if (!status.isOk()) throw RuntimeError{status.dosError(), status.detail()};
}

}  // namespace

PackArchive::PackArchive(FileSystem& files, ArchiveSettings settings, WallTime time,
                         std::string command, std::vector<std::string> commandLine,
                         std::string dataDirectory)
    : files_(files), settings_(std::move(settings)), time_(time), command_(std::move(command)) {
  manifest_.commandLine = std::move(commandLine);
  manifest_.dataDirectory = std::move(dataDirectory);
}

// The folder gets the data directory's owner and bits, its files those of
// the board's file `ownerModel`: they hold the board's users and mail.
void PackArchive::makeFolder(const std::string& ownerModel) {
  if (!folderPath_.empty()) return;
  Result<std::vector<std::string>> entries = files_.list(settings_.directory);
  check(entries.status());
  const unsigned first = firstFreeAttempt(entries.value(), time_);
  for (unsigned attempt = first;; ++attempt) {
    const std::string path = settings_.pathOf(archiveFolderName(time_, command_, attempt));
    Status made = files_.createDirectory(path);
    if (made.isOk()) {
      folderPath_ = path;
      break;
    }
    // Another attempt makes sense only if the name is taken. If nothing is there, creation failed
    // for another reason, and the next number would not help.
    if (files_.entryKind(path) == EntryKind::kNone || attempt >= first + kMostAttempts)
      throw RuntimeError{made.dosError(), made.detail()};
  }
  carryOwner(files_, manifest_.dataDirectory, folderPath_);
  // partialText_ mirrors what the marker holds on disk; its length is where the next section is
  // written.
  partialText_ = manifestHeaderText(manifest_);
  writeWholeFile(files_, folderFile(kPartialManifestName), partialText_);
  carryOwner(files_, ownerModel, folderFile(kPartialManifestName));
  flushDirectory(files_, folderPath_);
  // The folder's own entry lives in the archive directory, so that directory is flushed too, or a
  // crash could lose the folder with its marker.
  flushDirectory(files_, settings_.directory);
}

// The marker grows by the section, and reaches the disk before any file of
// the section moves.
void PackArchive::appendSection(const ArchiveSection& section) {
  const std::string text = manifestSectionText(section);
  Result<std::unique_ptr<File>> opened =
      files_.open(folderFile(kPartialManifestName), OpenMode::kReadWrite);
  check(opened.status());
  File& marker = *opened.value();
  Result<std::size_t> put = marker.writeAt(
      partialText_.size(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  check(put.status());
  // A write can succeed and still be short, for instance on a full disk; it is thrown here before
  // any file of the section moves.
  if (put.value() != text.size()) {
    throw RuntimeError{dos::kShortWrite, "cannot write " + folderFile(kPartialManifestName) +
                                             ": No space left on device"};
  }
  check(marker.sync());
  check(marker.close());
  // Memory follows only after the marker is synced and closed, so a failed append leaves both the
  // offset and the manifest as they were.
  partialText_ += text;
  manifest_.sections.push_back(section);
}

void PackArchive::keepBackups(std::string what, const std::vector<BackupToKeep>& backups,
                              const std::vector<std::string>& written) {
  if (backups.empty()) return;
  // The first backup serves as owner model, so it must still be in the data directory; makeFolder
  // therefore comes before the moves.
  makeFolder(dataPath(backups.front().backupName));
  ArchiveSection section{std::move(what), {}, {}, {}};
  for (const BackupToKeep& backup : backups) {
    // Summed under the backup name while the file is still in the data directory; after the
    // transfer that path is gone.
    section.kept.push_back(
        {backup.boardName, backup.backupName, summarizeFile(files_, dataPath(backup.backupName))});
  }
  for (const std::string& name : written)
    section.written.push_back({name, summarizeFile(files_, dataPath(name))});
  appendSection(section);
  for (const BackupToKeep& backup : backups)
    transferFile(files_, dataPath(backup.backupName), folderFile(backup.boardName));
  flushDirectory(files_, folderPath_);
}

void PackArchive::keepBeforeListPack(
    std::string_view listName, const std::vector<std::string>& erased,
    const std::vector<std::pair<std::string, std::string>>& renames) {
  const std::string list(listName);
  makeFolder(dataPath(list));
  listName_ = list;
  ArchiveSection section{"list " + list, {}, {}, {}};
  section.kept.push_back({list, list, summarizeFile(files_, dataPath(list))});
  for (const std::string& name : erased)
    section.kept.push_back({name, name, summarizeFile(files_, dataPath(name))});
  // Renamed files are only summed, not copied, and under their old names, because the pack has not
  // renamed them yet.
  for (const auto& [from, to] : renames)
    section.renamed.push_back({from, to, summarizeFile(files_, dataPath(from))});
  appendSection(section);
  // Copies, not moves: the pack still needs the list and base files where they are.
  for (const KeptFile& file : section.kept)
    copyFile(files_, dataPath(file.from), folderFile(file.name));
  flushDirectory(files_, folderPath_);
}

void PackArchive::complete() {
  if (folderPath_.empty()) return;
  // The new list exists only after the pack has run, so its checksum joins the list section now.
  // back() is that section as long as no other was appended after it.
  if (listName_) {
    ArchiveSection& section = manifest_.sections.back();
    section.written.push_back({*listName_, summarizeFile(files_, dataPath(*listName_))});
  }
  writeWholeFile(files_, folderFile(kManifestName), manifestText(manifest_));
  // The owner is taken from the marker, so this must precede the marker's deletion.
  carryOwner(files_, folderFile(kPartialManifestName), folderFile(kManifestName));
  // The manifest's entry reaches the disk before the marker goes; in the other order a crash could
  // leave the folder with neither.
  flushDirectory(files_, folderPath_);
  deleteFile(files_, folderFile(kPartialManifestName));
  flushDirectory(files_, folderPath_);
}

void PackArchive::rotate() {
  // A run that kept nothing deletes nothing. The new folder counts towards the limit only once
  // complete has finished it, since rotation passes over half-written ones.
  if (!folderPath_.empty()) rotateArchive(files_, settings_, manifest_.dataDirectory);
}

}  // namespace voziza
