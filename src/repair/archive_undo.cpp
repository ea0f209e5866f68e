/*
 * Builds the undo of a pack from its manifest, tests it against the disk and carries it out.
 * planUndo takes its steps from planUndoInProgress and only adds checks, so a fresh undo and a
 * resumed one work from the same lists in the same order. That matters because progress comes back
 * as a bare count of renames, used as an index into renamesBack. Once an undo has begun, the files
 * need no longer match the manifest, so a resumed run has to use the unchecked plan.
 */
#include "repair/archive_undo.h"

#include <algorithm>
#include <set>

#include "platform/kit_text.h"
#include "platform/termination.h"
#include "repair/repair_plan.h"
#include "store/file_operations.h"
#include "store/pack_undo_file.h"

namespace voziza::repair {
namespace {

std::set<std::string> writtenNames(const ArchiveManifest& manifest) {
  std::set<std::string> names;
  for (const ArchiveSection& section : manifest.sections) {
    for (const WrittenFile& file : section.written)
      names.insert(file.name);
  }
  return names;
}

std::set<std::string> keptNames(const ArchiveManifest& manifest) {
  std::set<std::string> names;
  for (const ArchiveSection& section : manifest.sections) {
    for (const KeptFile& file : section.kept)
      names.insert(file.name);
  }
  return names;
}

// Whether an entry of that name is there; a look-up that cannot tell ends
// the run, so that no file is taken for absent and written over.
bool isThere(FileSystem& files, const std::string& path) {
  Result<EntryKind> kind = files.lookUp(path);
  if (!kind.isOk()) throw RuntimeError{kind.status().dosError(), kind.status().detail()};
  return kind.value() != EntryKind::kNone;
}

std::string summaryText(const FileSummary& summary) {
  return numberText(static_cast<std::int64_t>(summary.size)) +
         (summary.size == 1 ? " byte" : " bytes");
}

// The file must be there and as the manifest says.
void requireAsRecorded(FileSystem& files, const std::string& path, const std::string& name,
                       const FileSummary& recorded, const std::string& since) {
  std::optional<FileSummary> now = summarizeIfPresent(files, path);
  if (!now) throw Refusal{name + " is gone " + since};
  if (*now != recorded) {
    throw Refusal{name + " has changed " + since + " (" + summaryText(*now) +
                  ", the manifest says " + summaryText(recorded) + " and another checksum)"};
  }
}

}  // namespace

std::vector<std::string> UndoPlan::stepLines() const {
  std::vector<std::string> lines;
  for (const RenumberedFile& file : renamesBack)
    lines.push_back("rename " + file.to + " back to " + file.from);
  for (const KeptFile& file : restores)
    lines.push_back("copy " + file.name + " back from the archive folder");
  for (const std::string& name : removals)
    lines.push_back("delete " + name);
  lines.push_back("flush the data directory, then mark the folder undone");
  return lines;
}

UndoPlan planUndoInProgress(ArchiveFolder folder) {
  UndoPlan plan;
  const ArchiveManifest& manifest = *folder.manifest();
  for (const ArchiveSection& section : manifest.sections) {
    for (const RenumberedFile& file : section.renamed)
      plan.renamesBack.push_back(file);
    for (const KeptFile& file : section.kept)
      plan.restores.push_back(file);
  }
  // Back to front, because a later rename may have taken a name that an earlier one freed. If the
  // pack renamed 3 to 2 and then 4 to 3, the undo must turn 3 into 4 first; starting with 2 to 3
  // would meet the file still standing at 3.
  std::reverse(plan.renamesBack.begin(), plan.renamesBack.end());
  std::set<std::string> kept = keptNames(manifest);
  std::set<std::string> renamedFrom;
  for (const RenumberedFile& file : plan.renamesBack)
    renamedFrom.insert(file.from);
  for (const std::string& name : writtenNames(manifest)) {
    // A written name that was also kept gets its old contents from the copy, and one that a rename
    // started from gets its old file back. The removals run after both, so listing such a name
    // would delete a restored file.
    if (!kept.contains(name) && !renamedFrom.contains(name)) plan.removals.push_back(name);
  }
  // Moved last, because `manifest` refers into `folder`.
  plan.folder = std::move(folder);
  return plan;
}

UndoPlan planUndo(FileSystem& files, const std::string& dataDirectory, ArchiveFolder folder) {
  const std::string since =
      "since the pack: the board has written to it, and an undo would lose that";
  UndoPlan plan = planUndoInProgress(std::move(folder));
  const ArchiveManifest& manifest = *plan.folder.manifest();
  std::set<std::string> written = writtenNames(manifest);
  std::set<std::string> renamedTo;
  for (const ArchiveSection& section : manifest.sections) {
    for (const WrittenFile& file : section.written)
      requireAsRecorded(files, dataDirectory + file.name, file.name, file.summary, since);
    for (const RenumberedFile& file : section.renamed) {
      requireAsRecorded(files, dataDirectory + file.to, file.to, file.summary, since);
      renamedTo.insert(file.to);
    }
  }
  for (const KeptFile& file : plan.restores) {
    requireAsRecorded(files, plan.folder.pathOf(file.name), "the archive folder's " + file.name,
                      file.summary, "since the pack kept it there");
    // A name that the pack wrote or renamed to is expected to be taken, and the loop above has
    // already matched that file with the manifest. Under any other kept name nothing may stand.
    if (!written.contains(file.name) && !renamedTo.contains(file.name) &&
        isThere(files, dataDirectory + file.name)) {
      throw Refusal{file.name +
                    " is there, but the pack had erased it: a base has been added "
                    "since the pack, and the undo would put another file in its place"};
    }
  }
  return plan;
}

void carryOutUndo(FileSystem& files, const std::string& dataDirectory, const UndoPlan& plan,
                  bool resumed, std::size_t renamesDone, Console& console) {
  // Written before the first rename, so that a crash in any later step leaves a record of the
  // undo.
  if (!resumed) writePackUndo(files, dataDirectory, plan.folder.path);
  for (std::size_t i = renamesDone; i < plan.renamesBack.size(); ++i) {
    const RenumberedFile& file = plan.renamesBack[i];
    console.writeLine("  rename " + file.to + " back to " + file.from);
    // The first rename not noted may have happened just before a crash.
    const bool done = i == renamesDone && !isThere(files, dataDirectory + file.to) &&
                      isThere(files, dataDirectory + file.from);
    if (!done) renameFile(files, dataDirectory + file.to, dataDirectory + file.from);
    // A rename found already done is noted too, or the count would lag behind. With renamesDone 2
    // and a crash between the third rename and its note, index 2 finds `to` gone and `from` there,
    // skips the rename and notes it.
    notePackUndoRename(files, dataDirectory);
  }
  for (const KeptFile& file : plan.restores) {
    console.writeLine("  copy " + file.name + " back from the archive folder");
    // Copies are not counted: a resumed run makes all of them again.
    copyFile(files, plan.folder.pathOf(file.name), dataDirectory + file.name);
  }
  for (const std::string& name : plan.removals) {
    console.writeLine("  delete " + name);
    // A run that stopped during the removals may have deleted this one already.
    if (isThere(files, dataDirectory + name)) deleteFile(files, dataDirectory + name);
  }
  console.writeLine("  flush the data directory, then mark the folder undone");
  // The order of the flushes matters: the restored files come before the mark that calls the
  // folder undone, and the mark before the work file goes, since without that file the undo could
  // not be taken up again.
  flushDirectory(files, dataDirectory);
  writeWholeFile(files, plan.folder.pathOf(kUndoneMarkName), "undone\n");
  carryOwner(files, plan.folder.pathOf(kManifestName), plan.folder.pathOf(kUndoneMarkName));
  flushDirectory(files, plan.folder.path);
  deletePackUndo(files, dataDirectory);
  flushDirectory(files, dataDirectory);
}

}  // namespace voziza::repair
