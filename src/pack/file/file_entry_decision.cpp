/*
 * Decides the fate of one record, testing the deletion mark first so that a deleted entry costs no
 * lookup and cannot end the run through a failed one.
 */
#include "pack/file/file_entry_decision.h"

#include <string>

#include "platform/termination.h"

namespace voziza {

FileEntryDecision decideFileEntry(const FileEntryRecord& entry, bool dropMissingFiles,
                                  FileSystem& files) {
  return decideFileEntry(isDeleted(entry), entry.filePath, dropMissingFiles, files);
}

FileEntryDecision decideFileEntry(bool deleted, std::string_view filePath, bool dropMissingFiles,
                                  FileSystem& files) {
  if (deleted) return FileEntryDecision::kDeleted;
  if (dropMissingFiles && !entryFileExists(files, filePath)) return FileEntryDecision::kNotFound;
  return FileEntryDecision::kKept;
}

bool entryFileExists(FileSystem& files, std::string_view filePath) {
  // The empty test must come first, as back() needs a character.
  if (filePath.empty() || std::string_view("\\/:").find(filePath.back()) != std::string_view::npos)
    return false;
  Result<EntryKind> kind = files.lookUp(std::string(filePath));
  // kNone is a successful answer, so only a failed lookup throws.
  if (!kind.isOk()) throw RuntimeError{kind.status().dosError(), kind.status().detail()};
  return kind.value() != EntryKind::kNone;
}

}  // namespace voziza
