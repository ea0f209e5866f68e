/*
 * Lists the archive folders of one board and undoes the pack that one of them recorded. An undo
 * passes through three stages: refuseUnfinishedWork() checks the data directory, chosenFolder()
 * picks the folder, and planUndo() makes the plan that is then printed or carried out. A request
 * that cannot be met leaves as a thrown Refusal, before carryOutUndo() is reached. Listing skips
 * these checks and also shows folders that are not complete.
 */
#include "repair/archive_commands.h"

#include "pack/archive/archive_folders.h"
#include "platform/kit_text.h"
#include "repair/archive_undo.h"
#include "repair/repair_plan.h"
#include "repair/repair_program.h"
#include "store/board_files.h"
#include "store/file_operations.h"
#include "store/pack_undo_file.h"

namespace voziza::repair {
namespace {

// "1 file", "2 files".
std::string counted(std::uint64_t count, const char* noun) {
  // Only exactly 1 is singular, so an empty archive reads "0 folders".
  return numberText(static_cast<std::int64_t>(count)) + " " + noun + (count == 1 ? "" : "s");
}

std::size_t keptFiles(const ArchiveManifest& manifest) {
  std::size_t count = 0;
  for (const ArchiveSection& section : manifest.sections)
    count += section.kept.size();
  return count;
}

// An undo goes only onto a data directory that no pack, repair or undo has
// left unfinished: their repair comes first.
void refuseUnfinishedWork(FileSystem& files, const std::string& dataDirectory) {
  // The first name found ends the check, so the message names one file even when several are
  // there.
  for (const char* name : {kJournalName, kMailIndexUndoName, kOldListName, kPackUndoName}) {
    if (fileExists(files, dataDirectory + name)) {
      throw Refusal{std::string(name) +
                    " is there: a pack, a repair or an undo is unfinished. Run vurozuri first"};
    }
  }
}

// Goes through the whole list for half-written folders before it looks at the name, so one of them
// can block the undo of a different, complete folder. An empty name asks for the last folder that
// can be undone.
ArchiveFolder chosenFolder(FileSystem& files, const ArchiveSettings& archive,
                           const std::string& dataDirectory, const std::string& name) {
  std::vector<ArchiveFolder> folders = readArchiveFolders(files, archive);
  for (const ArchiveFolder& folder : folders) {
    // Half-written folders of other boards do not stand in the way.
    if (folder.state != ArchiveFolder::State::kHalfWritten || !folder.belongsTo(dataDirectory))
      continue;
    // A stranded folder is one that the repair leaves as it is: it is no
    // pack's unfinished work, and waiting for it would block every undo.
    // The undo of an older folder is still held to the files as its
    // manifest has them, which the stranded folder's pack rewrote.
    const std::string stranded = strandedSections(files, folder, dataDirectory);
    if (!stranded.empty()) {
      if (folder.name == name) {
        throw Refusal{"the archive folder " + name + " holds only a part of what its pack kept (" +
                      stranded + "), and cannot be undone"};
      }
      continue;
    }
    throw Refusal{"the archive folder " + folder.name +
                  " is half-written. Run vurozuri first, which finishes or drops it"};
  }
  if (name.empty()) {
    // Searches from the end of the list and passes over folders in other states: with a complete,
    // an undone and a damaged folder in that order, the first is taken.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
      if (folder->state == ArchiveFolder::State::kComplete && folder->belongsTo(dataDirectory))
        return *folder;
    }
    throw Refusal{"the archive holds no folder of this board that is not undone yet"};
  }
  for (const ArchiveFolder& folder : folders) {
    if (folder.name != name) continue;
    // Ownership is checked before the state. The message gives the other board's directory when
    // there is a manifest, and otherwise the problem met in reading it.
    if (!folder.belongsTo(dataDirectory)) {
      throw Refusal{"the archive folder " + name + " is not this board's" +
                    (folder.manifest() ? " (it is of " + folder.manifest()->dataDirectory + ")"
                                       : std::string(": ") + folder.reading.problem)};
    }
    if (folder.state == ArchiveFolder::State::kUndone)
      throw Refusal{"the archive folder " + name + " is undone already"};
    // A half-written folder of this board cannot get here under its name, because the first loop
    // has already thrown for it, stranded or not.
    if (folder.state != ArchiveFolder::State::kComplete)
      throw Refusal{"the archive folder " + name + " is damaged: " + folder.reading.problem};
    return folder;
  }
  throw Refusal{"the archive holds no folder " + name};
}

}  // namespace

int listArchive(FileSystem& files, const ArchiveSettings& archive, const std::string& dataDirectory,
                Console& console) {
  std::uint64_t total = 0;
  std::size_t count = 0;
  console.writeLine("Archive " + archive.directory + ":");
  for (const ArchiveFolder& folder : readArchiveFolders(files, archive)) {
    // Must come before the manifest is dereferenced below, which relies on a folder of this board
    // having one.
    if (!folder.belongsTo(dataDirectory)) continue;
    ++count;
    // Undone and half-written folders count towards the total too, as they are listed with their
    // state.
    total += folder.bytes;
    const ArchiveManifest& manifest = *folder.manifest();
    std::string line = "  " + folder.name + "  " + manifest.commandText() + "  " +
                       counted(keptFiles(manifest), "file") + ", " + counted(folder.bytes, "byte");
    if (folder.state != ArchiveFolder::State::kComplete)
      line += std::string("  (") + archiveFolderStateName(folder.state) + ")";
    console.writeLine(line);
  }
  console.writeLine(counted(count, "folder") + " of this board, " + counted(total, "byte") +
                    " in all.");
  return kRepairedExitCode;
}

int undoPack(FileSystem& files, const ArchiveSettings& archive, const std::string& dataDirectory,
             const RepairOptions& options, Console& console) {
  refuseUnfinishedWork(files, dataDirectory);
  // The caller must have set undoFolder, since it is dereferenced unchecked; an empty string in it
  // is valid and leaves the choice to chosenFolder().
  ArchiveFolder folder = chosenFolder(files, archive, dataDirectory, *options.undoFolder);
  // Printed before planning because the folder is moved into the plan on the next line and must
  // not be read afterwards.
  console.writeLine("Archive folder " + folder.name + ": " + folder.manifest()->commandText());
  UndoPlan plan = planUndo(files, dataDirectory, std::move(folder));
  console.writeLine(
      "Every file the pack wrote is as it left it: putting back the files as they "
      "were before the pack.");
  // The dry run branches off only here, so it meets the same refusals as a real undo and lists the
  // steps of the very plan that would be carried out.
  if (options.dryRun) {
    console.writeLine("Would do, in this order:");
    for (const std::string& line : plan.stepLines())
      console.writeLine("  " + line);
    console.writeLine("Dry run: nothing was changed.");
    return kRepairedExitCode;
  }
  carryOutUndo(files, dataDirectory, plan, false, 0, console);
  console.writeLine("Done: the data directory is as it was before the pack.");
  return kRepairedExitCode;
}

}  // namespace voziza::repair
