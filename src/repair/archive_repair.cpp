#include "repair/archive_repair.h"

#include <set>

#include "pack/archive/archive_transfer.h"
#include "store/board_files.h"
#include "store/file_operations.h"
#include "store/file_summary.h"

namespace voziza::repair {

namespace {

// A folder that a pack was making when it stopped, before its marker's
// first lines were on the disk: no file has gone into it yet, and whose
// it is cannot be read.
bool isBeingMade(const ArchiveFolder& folder) {
  if (folder.manifest()) return false;
  for (const std::string& entry : folder.entries) {
    if (entry != kPartialManifestName) return false;
  }
  return true;
}

}  // namespace

ArchiveRepair::ArchiveRepair(FileSystem& files, std::optional<ArchiveSettings> archive,
                             std::string dataDirectory)
    : files_(files), dataDirectory_(std::move(dataDirectory)) {
  if (!archive) return;
  archive_ = *archive;
  // Without the archive's directory there is nothing of it to repair; the
  // repair of the data directory goes on.
  Result<EntryKind> kind = files_.lookUp(archive_.directory);
  if (!kind.isOk() || kind.value() != EntryKind::kDirectory) return;
  for (ArchiveFolder& folder : readArchiveFolders(files_, *archive)) {
    if (folder.state == ArchiveFolder::State::kHalfWritten && folder.belongsTo(dataDirectory_)) {
      folders_.push_back(std::move(folder));
    } else if (folder.state != ArchiveFolder::State::kComplete &&
               folder.state != ArchiveFolder::State::kUndone && isBeingMade(folder)) {
      empty_.push_back(std::move(folder));
    }
  }
}

// A base section's first backup leaves the data directory only into the
// folder, once every new file of the base is on the disk.
bool ArchiveRepair::reachedKeeping(const ArchiveSection& section) const {
  return firstBackupGone(files_, section, dataDirectory_);
}

bool ArchiveRepair::holdsWhole(const ArchiveFolder& folder, const ArchiveSection& section) const {
  for (const KeptFile& file : section.kept) {
    if (summarizeIfPresent(files_, folder.pathOf(file.name)) != file.summary) return false;
  }
  return true;
}

bool ArchiveRepair::carryForward(Console& console, bool dryRun) {
  bool changed = false;
  for (const ArchiveFolder& folder : folders_) {
    // Only the last section can be unfinished: the pack begins a base's
    // section once the base before it is wholly in the folder. (The bases
    // share their backups' names, so an earlier section's names may be
    // another base's files now.)
    if (folder.manifest()->sections.empty()) continue;
    const ArchiveSection& section = folder.manifest()->sections.back();
    {
      if (isListSection(section) || !reachedKeeping(section)) continue;
      for (const KeptFile& file : section.kept) {
        if (!fileExists(files_, dataDirectory_ + file.from)) continue;
        console.writeLine((dryRun ? "Would move " : "Moving ") + file.from +
                          " into the archive folder " + folder.name + " as " + file.name +
                          ", as the pack would have.");
        if (dryRun) continue;
        transferFile(files_, dataDirectory_ + file.from, folder.pathOf(file.name));
        changed = true;
      }
      if (changed) flushDirectory(files_, folder.path);
    }
  }
  return changed;
}

std::optional<ArchiveSection> ArchiveRepair::keptAfterRepair(const ArchiveFolder& folder,
                                                             const ArchiveSection& section,
                                                             bool last) const {
  if (!isListSection(section)) {
    if (baseSectionFate(files_, folder, section, last, dataDirectory_) != SectionFate::kKept)
      return std::nullopt;
    return section;
  }
  const KeptFile& list = section.kept.front();
  if (fileExists(files_, dataDirectory_ + kOldListName)) return std::nullopt;
  std::optional<FileSummary> now = summarizeIfPresent(files_, dataDirectory_ + list.name);
  if (!now || *now == list.summary || !holdsWhole(folder, section)) return std::nullopt;
  ArchiveSection kept = section;
  kept.written = {{list.name, *now}};
  return kept;
}

void ArchiveRepair::finishFolder(const ArchiveFolder& folder, Console& console, bool dryRun) {
  // A stranded section can be neither kept (an undo would put back a part of
  // a base) nor dropped (the folder holds the only copy of its files).
  const std::string stranded = strandedSections(files_, folder, dataDirectory_);
  if (!stranded.empty()) {
    console.writeLine("The archive folder " + folder.name +
                      " holds a part of what the pack kept (" + stranded +
                      "): the rest of its backups are no longer in the data " +
                      "directory (a repair ran without " + kArchiveVariable +
                      "?), so it cannot be finished or undone; it is left as it is.");
    return;
  }
  ArchiveManifest manifest = *folder.manifest();
  manifest.sections.clear();
  std::set<std::string> keep = {kManifestName, kPartialManifestName};
  const std::vector<ArchiveSection>& sections = folder.manifest()->sections;
  for (const ArchiveSection& section : sections) {
    const bool last = &section == &sections.back();
    if (std::optional<ArchiveSection> kept = keptAfterRepair(folder, section, last)) {
      for (const KeptFile& file : kept->kept)
        keep.insert(file.name);
      manifest.sections.push_back(std::move(*kept));
    }
  }
  if (manifest.sections.empty()) {
    console.writeLine(
        "The archive folder " + folder.name + " is half-written, and the pack had " +
        "not come to keeping its files: " + (dryRun ? "would delete it." : "deleting it."));
    if (!dryRun) deleteArchiveFolder(files_, folder);
    return;
  }
  std::string what;
  for (const ArchiveSection& section : manifest.sections)
    what += (what.empty() ? "" : ", ") + section.what;
  console.writeLine("The archive folder " + folder.name + " is half-written: " +
                    (dryRun ? "would finish" : "finishing") + " it with " + what + ".");
  if (dryRun) return;
  for (const std::string& entry : folder.entries) {
    if (!keep.contains(entry)) deleteFile(files_, folder.pathOf(entry));
  }
  writeWholeFile(files_, folder.pathOf(kManifestName), manifestText(manifest));
  flushDirectory(files_, folder.path);
  deleteFile(files_, folder.pathOf(kPartialManifestName));
  flushDirectory(files_, folder.path);
}

void ArchiveRepair::finish(Console& console, bool dryRun) {
  for (const ArchiveFolder& folder : empty_) {
    console.writeLine("The archive folder " + folder.name +
                      " holds no file yet: a pack stopped while it made it. " +
                      (dryRun ? "Would delete it." : "Deleting it."));
    if (!dryRun) deleteArchiveFolder(files_, folder);
  }
  for (const ArchiveFolder& folder : folders_) {
    // As it is now: the first part may have moved files into it.
    finishFolder(dryRun ? folder : readArchiveFolder(files_, archive_, folder.name), console,
                 dryRun);
  }
}

}  // namespace voziza::repair
