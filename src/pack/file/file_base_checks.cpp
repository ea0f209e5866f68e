/*
 * Decides, without changing a file, whether a pack of file bases may go ahead. Each check returns
 * a Stop with its message, or nothing when it finds no objection, and the first Stop ends the
 * chain. The run check covers either one selected base or all the counted ones; the check of a
 * single base looks for files in the way before it opens the entries file and compares its length
 * with its record count.
 */
#include "pack/file/file_base_checks.h"

#include "pack/twin_names.h"
#include "platform/kit_text.h"
#include "store/board_files.h"
#include "store/file_entry_file.h"
#include "store/file_operations.h"
#include "store/record_file.h"

namespace voziza {
namespace {

// Adds a plain "s" for anything but 1: "1 byte", "0 bytes", "2 records".
std::string counted(std::uint64_t number, std::string_view word) {
  return numberText(static_cast<std::int64_t>(number)) + " " + std::string(word) +
         (number == 1 ? "" : "s");
}

std::optional<Stop> leftoverStop(FileSystem& files, const std::string& dataDirectory,
                                 const std::string& name) {
  if (!fileExists(files, dataDirectory + name)) return std::nullopt;
  return Stop::refused(name + " is left over from an earlier pack and is in the way");
}

std::optional<Stop> fileBaseCountStop(unsigned count) {
  if (count <= kMostBases) return std::nullopt;
  return Stop::refused(std::string(kFileBaseListName) + " counts " + std::to_string(count) +
                       " file bases, more than the " + numberText(kMostBases) +
                       " that DOS file names allow");
}

}  // namespace

std::optional<Stop> fileBaseRunStop(FileSystem& files, const std::string& dataDirectory,
                                    unsigned selectedBase, unsigned fileBaseCount) {
  // Zero means all bases. For a selected base only its number and the presence of its file are
  // tested here; fileBaseStop is not run.
  if (selectedBase != 0) {
    if (std::optional<Stop> stop = fileBaseNumberStop(selectedBase)) return stop;
    if (!fileExists(files, dataDirectory + fileEntriesName(selectedBase)))
      return Stop::noSuchBase(Stop::BaseList::kFileBases, selectedBase);
    return std::nullopt;
  }
  // Tested before the loop, so no name is built for a number beyond the limit.
  if (std::optional<Stop> stop = fileBaseCountStop(fileBaseCount)) return stop;
  for (unsigned base = 1; base <= fileBaseCount; ++base) {
    // A gap in the numbering is passed over here, while a selected base without a file is a stop.
    if (!fileExists(files, dataDirectory + fileEntriesName(base))) continue;
    if (std::optional<Stop> stop = fileBaseStop(files, dataDirectory, base)) return stop;
  }
  return std::nullopt;
}

std::optional<Stop> fileBaseNumberStop(unsigned base) {
  // Only the upper bound is tested, so 0 passes; fileBaseRunStop treats 0 as "all" before it gets
  // here.
  if (base <= kMostBases) return std::nullopt;
  return Stop::refused(fileEntriesName(base) + " is no DOS file name: a board has at most " +
                       numberText(kMostBases) + " file bases");
}

// Both leftover names are tried before the twin names. The backup name does not depend on the
// base, so one leftover backup stops every base.
std::optional<Stop> fileBaseLeftoverStop(FileSystem& files, const std::string& dataDirectory,
                                         unsigned base) {
  if (std::optional<Stop> stop = leftoverStop(files, dataDirectory, kFileEntriesBackupName))
    return stop;
  if (std::optional<Stop> stop = leftoverStop(files, dataDirectory, newFileEntriesName(base)))
    return stop;
  return twinNamesStop(files, dataDirectory, {fileEntriesName(base)});
}

std::optional<Stop> fileEntriesShapeStop(unsigned base, std::uint64_t bytes,
                                         std::optional<std::uint16_t> count) {
  const std::string name = fileEntriesName(base);
  // An absent count stands for a file under two bytes. It has to be handled first, as the tests
  // below read the count.
  if (!count) {
    return Stop::refused(name + " is " + counted(bytes, "byte") +
                         " long, too short for its record count");
  }
  // The limit comes before the length, so an oversized count is reported as such even when the
  // file is also too short for it.
  if (*count > kMostRecords) {
    return Stop::refused(name + " counts " + numberText(*count) + " records, more than the " +
                         numberText(kMostRecords) + " a file base can hold");
  }
  if (isShorterThanItsCount(bytes, *count, kFileEntrySize)) {
    return Stop::refused(name + " is " + counted(bytes, "byte") + " long, too short for its " +
                         counted(*count, "record"));
  }
  return std::nullopt;
}

std::optional<Stop> fileBaseStop(FileSystem& files, const std::string& dataDirectory,
                                 unsigned base) {
  if (std::optional<Stop> stop = fileBaseLeftoverStop(files, dataDirectory, base)) return stop;
  RecordFile file =
      RecordFile::open(files, dataDirectory + fileEntriesName(base), OpenMode::kReadOnly);
  const std::uint64_t bytes = file.size();
  std::optional<std::uint16_t> count;
  // The count takes two bytes; a shorter file leaves it empty and becomes a Stop with a message
  // instead of a read past the end.
  if (bytes >= 2) count = file.readRecordCount();
  // Closed before the verdict, which needs only the two numbers, so a Stop leaves no file open.
  file.close();
  return fileEntriesShapeStop(base, bytes, count);
}

}  // namespace voziza
