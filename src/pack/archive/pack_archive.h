// What a pack keeps in the archive: one new folder per run, holding the
// files the pack replaced or erased under the names they had on the board,
// and its manifest (store/archive_manifest.h).
//
// The order keeps the board safe at every step:
//  - U, M and F call keepBackups once a base's new files and the data
//    directory are on the disk, where they used to delete the backups. The
//    folder and the marker come first (flushed with their directories), then
//    the base's section with the checksums of the backups and the new files,
//    then one move per backup, the first backup first. The first backup's
//    going means "forward" to the repair program, as its deletion did.
//  - B, D, K and L call keepBeforeListPack after their checks and before
//    their first change: the list and the base files they will erase are
//    copied into the folder, and the section names every base file the
//    loop renames. The pack then runs as it does without the archive.
//  - After the run, complete writes the whole manifest, flushes it and
//    deletes the marker; rotate then deletes the oldest folders of the board
//    beyond VOZIZA_ARCHIVE_KEEP.
// A run that stops before complete leaves the folder half-written: the
// repair program finishes it or drops it (repair/archive_repair.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pack/archive/archive_settings.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "store/archive_manifest.h"

namespace voziza {

// A backup in the data directory and the board name of the file it holds.
struct BackupToKeep {
  std::string backupName;  // USER.REP
  std::string boardName;   // ZPUSER.DAT
};

class PackArchive {
 public:
  // `command` is the command letter that names the folder; `commandLine`
  // and `dataDirectory` (ending in "\") go into the manifest.
  PackArchive(FileSystem& files, ArchiveSettings settings, WallTime time, std::string command,
              std::vector<std::string> commandLine, std::string dataDirectory);

  // Moves the backups (in this order) into the folder; `written` are the
  // base's new files. `what` names the section ("message base 2").
  void keepBackups(std::string what, const std::vector<BackupToKeep>& backups,
                   const std::vector<std::string>& written);

  // Copies the list and the base files the pack will erase into the folder,
  // and names the renames (from, to) in the pack's order.
  void keepBeforeListPack(std::string_view listName, const std::vector<std::string>& erased,
                          const std::vector<std::pair<std::string, std::string>>& renames);

  // Finishes the folder, if the run made one.
  void complete();
  // Deletes the board's oldest folders beyond VOZIZA_ARCHIVE_KEEP (after
  // complete, when the run made a folder).
  void rotate();

  // The folder's host path; empty until the run has made one.
  const std::string& folderPath() const { return folderPath_; }

 private:
  std::string dataPath(const std::string& name) const { return manifest_.dataDirectory + name; }
  std::string folderFile(const std::string& name) const { return folderPath_ + "/" + name; }
  void makeFolder(const std::string& ownerModel);
  void appendSection(const ArchiveSection& section);

  FileSystem& files_;
  ArchiveSettings settings_;
  WallTime time_;
  std::string command_;
  ArchiveManifest manifest_;
  std::string folderPath_;
  std::string partialText_;
  std::optional<std::string> listName_;  // of a list pack, whose new list is summed at the end
};

}  // namespace voziza
