/*
 * Looks for reasons why file bases could not be packed and refuses the run while nothing has been
 * changed. For one selected base, checkFileBasesBeforeChange tests the number and the file's
 * presence; for a full run it tests the count and then each base whose file exists. Base files are
 * opened for reading only. The checks build on each other, so they count on a refusal not
 * returning: the record count, for example, is read only once the size has been found sufficient.
 */
#include "pack/file_base_checks.h"

#include <cstdint>

#include "pack/stop_reports.h"
#include "pack/twin_names.h"
#include "platform/kit_text.h"
#include "store/file_entry_file.h"
#include "store/file_operations.h"
#include "store/record_file.h"

namespace voziza {
namespace {

// Gives "1 byte" but "0 bytes" and "2 records".
std::string counted(std::uint64_t number, std::string_view word) {
  return numberText(static_cast<std::int64_t>(number)) + " " + std::string(word) +
         (number == 1 ? "" : "s");
}

void refuseLeftover(PackContext& context, const std::string& name) {
  if (fileExists(context.files(), context.settings.dataFile(name))) {
    refuseDamagedBase(context, name + " is left over from an earlier pack and is in the way");
  }
}

// The bytes the pack reads: the count, and every record up to the last one
// the count claims.
std::uint64_t bytesNeeded(std::uint16_t count) {
  // Records are numbered from 1 and the count sits at the start of slot 0, so record n begins at n
  // times the entry size. A count of 3 therefore needs four entry lengths, while an empty base
  // needs just the two count bytes.
  return count == 0 ? 2 : (static_cast<std::uint64_t>(count) + 1) * kFileEntrySize;
}

}  // namespace

void checkFileBasesBeforeChange(PackContext& context) {
  const unsigned selected = context.settings.selectedFileBase;
  if (selected != 0) {
    // The number is tested before the file is looked for, so that one above the limit is reported
    // as impossible and not as a missing base.
    checkFileBaseNumber(context, selected);
    if (!fileExists(context.files(), context.settings.dataFile(baseFileName("ZPFILES", selected))))
      refuseDamagedBase(context, "there is no file base " + numberText(selected));
    return;
  }
  checkFileBaseCount(context);
  for (unsigned base = 1; base <= context.settings.fileBaseCount; ++base) {
    // A counted base without a file is passed over here, not refused.
    if (fileExists(context.files(), context.settings.dataFile(baseFileName("ZPFILES", base))))
      checkFileBaseBeforeChange(context, base);
  }
}

void checkFileBaseCount(PackContext& context) {
  const unsigned count = context.settings.fileBaseCount;
  if (count > kLargestFileBase) {
    refuseDamagedBase(context, "ZPFBASE.DAT counts " + std::to_string(count) +
                                   " file bases, more than the 999 that DOS file names allow");
  }
}

// Only the upper end is tested; checkFileBasesBeforeChange treats 0 as every base and does not
// pass it on.
void checkFileBaseNumber(PackContext& context, unsigned base) {
  if (base > kLargestFileBase) {
    refuseDamagedBase(context, baseFileName("ZPFILES", base) +
                                   " is no DOS file name: a board has at most 999 file bases");
  }
}

void checkFileBaseExists(PackContext& context, unsigned base) {
  const std::string name = baseFileName("ZPFILES", base);
  if (!fileExists(context.files(), context.settings.dataFile(name)))
    stopForMissingFile(context, name);
}

void checkFileBaseBeforeChange(PackContext& context, unsigned base) {
  const std::string name = baseFileName("ZPFILES", base);
  // The pack needs both names free: the old file is renamed to the first and the new one is
  // written under the second.
  refuseLeftover(context, "FILES.REP");
  refuseLeftover(context, baseFileName("ZPFILESN", base));
  refuseTwinNames(context, {name});

  RecordFile file =
      RecordFile::open(context.files(), context.settings.dataFile(name), OpenMode::kReadOnly);
  std::uint64_t size = file.size();
  // Has to come before readRecordCount, which needs these two bytes.
  if (size < 2) {
    refuseDamagedBase(
        context, name + " is " + counted(size, "byte") + " long, too short for its record count");
  }
  std::uint16_t count = file.readRecordCount();
  // The count is an unsigned 16-bit number and could claim up to 65535.
  if (count > kLargestFileEntryCount) {
    refuseDamagedBase(context, name + " counts " + numberText(count) +
                                   " records, more than the 32767 a file base can hold");
  }
  // Only a file that is too short is refused; extra bytes after the last counted record are
  // accepted.
  if (size < bytesNeeded(count)) {
    refuseDamagedBase(context, name + " is " + counted(size, "byte") + " long, too short for its " +
                                   counted(count, "record"));
  }
  file.close();
}

}  // namespace voziza
