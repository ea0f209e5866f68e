/*
 * Parses a data directory file name into the kind of board file it stands for and answers from
 * that kind alone. Backups, new files, the old list, the journal and the mail index undo count as
 * work files.
 */
#include "work_files.h"

#include <optional>

#include "store/board_files.h"

namespace voziza::fuzz {

bool isWorkFile(const std::string& dataFileName) {
  const std::optional<BoardFileName> parsed = parseBoardFileName(dataFileName);
  // A name that parses to no board file is never a work file.
  if (!parsed) return false;
  switch (parsed->file) {
    case BoardFile::kUserBackup:
    case BoardFile::kMailIndexBackup:
    case BoardFile::kHeaderBackup:
    case BoardFile::kTextBackup:
    case BoardFile::kIndexBackup:
    case BoardFile::kNewHeaders:
    case BoardFile::kNewTexts:
    case BoardFile::kFileEntriesBackup:
    case BoardFile::kNewFileEntries:
    case BoardFile::kOldList:
    case BoardFile::kJournal:
    case BoardFile::kMailIndexUndo:
      return true;
    default:
      return false;
  }
}

}  // namespace voziza::fuzz
