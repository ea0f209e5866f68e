/*
 * Reads, judges and deletes the folders of the archive. A folder's state follows from which marker
 * files lie in it and whether its manifest parses as complete; the sections of that manifest are
 * then compared with the files in the folder and in the data directory to tell what deleting or
 * losing the folder would cost. File system failures that are checked here leave as RuntimeError
 * with their DOS error number.
 */
#include "pack/archive/archive_folders.h"

#include <algorithm>

#include "pack/archive/archive_folder_name.h"
#include "platform/dos_error.h"
#include "platform/termination.h"
#include "store/file_operations.h"
#include "store/file_summary.h"

namespace voziza {
namespace {

void check(const Status& status) {
  if (!status.isOk()) throw RuntimeError{status.dosError(), status.detail()};
}

bool holds(const std::vector<std::string>& names, const char* name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// False without a readable manifest. The directories are compared as text, so another spelling of
// the same path does not match.
bool ArchiveFolder::belongsTo(const std::string& dataDirectory) const {
  return reading.manifest && reading.manifest->dataDirectory == dataDirectory;
}

const char* archiveFolderStateName(ArchiveFolder::State state) {
  switch (state) {
    case ArchiveFolder::State::kComplete:
      return "complete";
    case ArchiveFolder::State::kUndone:
      return "undone";
    case ArchiveFolder::State::kHalfWritten:
      return "half-written";
    case ArchiveFolder::State::kDamaged:
      return "damaged";
  }
  return "damaged";
}

std::string readWholeFile(FileSystem& files, const std::string& path) {
  Result<std::unique_ptr<File>> opened = files.open(path, OpenMode::kReadOnly);
  check(opened.status());
  File& file = *opened.value();
  std::string text;
  char buffer[4096];
  for (;;) {
    Result<std::size_t> got =
        file.readAt(text.size(), reinterpret_cast<std::uint8_t*>(buffer), sizeof buffer);
    check(got.status());
    if (got.value() == 0) break;
    text.append(buffer, got.value());
  }
  check(file.close());
  return text;
}

void writeWholeFile(FileSystem& files, const std::string& path, std::string_view text) {
  Result<std::unique_ptr<File>> created = files.create(path);
  check(created.status());
  File& file = *created.value();
  Result<std::size_t> put =
      file.writeAt(0, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  check(put.status());
  // A write can succeed and still put down fewer bytes than asked; that counts as a failure too,
  // so a normal return means the whole text was written.
  if (put.value() != text.size())
    throw RuntimeError{dos::kShortWrite, "cannot write " + path + ": No space left on device"};
  // Synced before the close, so that a caller who goes on to its next step can count on the text
  // having been handed to the disk.
  check(file.sync());
  check(file.close());
}

ArchiveFolder readArchiveFolder(FileSystem& files, const ArchiveSettings& archive,
                                const std::string& name) {
  ArchiveFolder folder;
  folder.name = name;
  folder.path = archive.pathOf(name);
  Result<std::vector<std::string>> listed = files.list(folder.path);
  check(listed.status());
  folder.entries = listed.value();
  for (const std::string& entry : folder.entries) {
    // Only plain files add to the size; a directory inside the folder stays in entries but counts
    // nothing.
    if (files.entryKind(folder.pathOf(entry)) == EntryKind::kFile)
      folder.bytes += fileSize(files, folder.pathOf(entry));
  }
  // The marker is looked for first, so a folder that holds both it and a manifest is still
  // half-written.
  if (holds(folder.entries, kPartialManifestName)) {
    folder.state = ArchiveFolder::State::kHalfWritten;
    folder.reading = parseManifest(readWholeFile(files, folder.pathOf(kPartialManifestName)));
    // A manifest written whole beside it: the marker's deletion was all
    // that was left to do.
    if (holds(folder.entries, kManifestName)) {
      ManifestReading whole = parseManifest(readWholeFile(files, folder.pathOf(kManifestName)));
      // An incomplete manifest does not replace what the marker gave.
      if (whole.complete) folder.reading = whole;
    }
    return folder;
  }
  if (!holds(folder.entries, kManifestName)) {
    // This return and the one for an incomplete manifest leave the state at its initial value and
    // say why in the problem text.
    folder.reading.problem = "it holds neither a manifest nor the marker of a folder being written";
    return folder;
  }
  folder.reading = parseManifest(readWholeFile(files, folder.pathOf(kManifestName)));
  if (!folder.reading.complete) {
    // A problem the parser has named itself is kept, being more exact than this general one.
    if (folder.reading.problem.empty()) folder.reading.problem = "its manifest is cut short";
    return folder;
  }
  // The undone mark counts only here, beside a complete manifest.
  folder.state = holds(folder.entries, kUndoneMarkName) ? ArchiveFolder::State::kUndone
                                                        : ArchiveFolder::State::kComplete;
  return folder;
}

std::vector<ArchiveFolder> readArchiveFolders(FileSystem& files, const ArchiveSettings& archive) {
  Result<std::vector<std::string>> listed = files.list(archive.directory);
  check(listed.status());
  std::vector<std::string> names;
  for (const std::string& name : listed.value()) {
    if (isArchiveFolderName(name) && files.entryKind(archive.pathOf(name)) == EntryKind::kDirectory)
      names.push_back(name);
  }
  // Sorted by archiveFolderBefore rather than as text, so that attempt 10 comes behind attempt 9.
  // The folders are then read in that order, oldest first.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return archiveFolderBefore(a, b); });
  std::vector<ArchiveFolder> folders;
  for (const std::string& name : names)
    folders.push_back(readArchiveFolder(files, archive, name));
  return folders;
}

// Works from the entries listed when the folder was read, so a file added since is not deleted
// here.
void deleteArchiveFolder(FileSystem& files, const ArchiveFolder& folder) {
  for (const std::string& entry : folder.entries) {
    if (entry != kManifestName && entry != kPartialManifestName)
      deleteFile(files, folder.pathOf(entry));
  }
  // The manifest and the marker go last: a deletion broken off earlier leaves a folder that can
  // still be read and deleted again.
  for (const char* last : {kPartialManifestName, kManifestName}) {
    if (holds(folder.entries, last)) deleteFile(files, folder.pathOf(last));
  }
  check(files.removeDirectory(folder.path));
}

bool isListSection(const ArchiveSection& section) {
  return section.what.starts_with("list ");
}

bool firstBackupGone(FileSystem& files, const ArchiveSection& section,
                     const std::string& dataDirectory) {
  // Only the first kept file is looked at, so the order within the section matters. A section that
  // keeps no files gives false. The name is put straight behind the directory, which must
  // therefore end with its separator.
  return !section.kept.empty() && !fileExists(files, dataDirectory + section.kept[0].from);
}

SectionFate baseSectionFate(FileSystem& files, const ArchiveFolder& folder,
                            const ArchiveSection& section, bool last,
                            const std::string& dataDirectory) {
  // Only the last section can be carried, that is, have files partly in the folder and partly
  // still in the data directory. For an earlier section the folder's copies alone count.
  const bool carried = last && firstBackupGone(files, section, dataDirectory);
  std::size_t whole = 0;
  for (const KeptFile& file : section.kept) {
    // A backup still in the data directory is moved over the folder's file.
    const std::string from = dataDirectory + file.from;
    const std::string path = carried && fileExists(files, from) ? from : folder.pathOf(file.name);
    // Adds 1 for a file whose summary matches the manifest's and 0 for another.
    whole += summarizeIfPresent(files, path) == file.summary;
  }
  // Say the last section keeps three files, the first has left the data directory and the other
  // two still lie there. If all three match, whole is 3 and the section is kept. Had the first not
  // left, the last section would not count as kept even with three matches in the folder; it would
  // be stranded.
  if (whole == section.kept.size() && (!last || carried)) return SectionFate::kKept;
  // Only what the folder itself holds would be lost.
  for (const KeptFile& file : section.kept) {
    // One matching file in the folder is enough for stranded; dropped means that none matches.
    if (summarizeIfPresent(files, folder.pathOf(file.name)) == file.summary)
      return SectionFate::kStranded;
  }
  return SectionFate::kDropped;
}

std::string strandedSections(FileSystem& files, const ArchiveFolder& folder,
                             const std::string& dataDirectory) {
  std::string what;
  // Without a manifest there are no sections to judge, and the answer is the same empty text as
  // when nothing is stranded.
  if (!folder.manifest()) return what;
  const std::vector<ArchiveSection>& sections = folder.manifest()->sections;
  for (const ArchiveSection& section : sections) {
    if (isListSection(section)) continue;
    // The last section is known by its address, so the loop must go over references into the
    // vector; a copy would never be the last. List sections are skipped but keep their place: when
    // one stands at the end, no base section is the last.
    const bool last = &section == &sections.back();
    if (baseSectionFate(files, folder, section, last, dataDirectory) == SectionFate::kStranded)
      what += (what.empty() ? "" : ", ") + section.what;
  }
  return what;
}

}  // namespace voziza
