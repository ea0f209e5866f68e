#include "pack/file/file_base_checks.h"

#include <cstdint>

#include "pack/stop.h"
#include "pack/twin_names.h"
#include "platform/kit_text.h"
#include "store/board_files.h"
#include "store/file_entry_file.h"
#include "store/file_operations.h"
#include "store/record_file.h"

namespace voziza {
namespace {

std::string counted(std::uint64_t number, std::string_view word) {
  return numberText(static_cast<std::int64_t>(number)) + " " + std::string(word) +
         (number == 1 ? "" : "s");
}

void refuseLeftover(PackContext& context, const std::string& name) {
  if (fileExists(context.files(), context.settings.dataFile(name))) {
    stopPack(Stop::refused(name + " is left over from an earlier pack and is in the way"));
  }
}

}  // namespace

void checkFileBasesBeforeChange(PackContext& context) {
  const unsigned selected = context.settings.selectedFileBase;
  if (selected != 0) {
    checkFileBaseNumber(selected);
    if (!fileExists(context.files(), context.settings.dataFile(fileEntriesName(selected))))
      stopPack(Stop::noSuchBase(Stop::BaseList::kFileBases, selected));
    return;
  }
  checkFileBaseCount(context);
  for (unsigned base = 1; base <= context.settings.fileBaseCount; ++base) {
    if (fileExists(context.files(), context.settings.dataFile(fileEntriesName(base))))
      checkFileBaseBeforeChange(context, base);
  }
}

void checkFileBaseCount(PackContext& context) {
  const unsigned count = context.settings.fileBaseCount;
  if (count > kMostBases) {
    stopPack(Stop::refused(std::string(kFileBaseListName) + " counts " + std::to_string(count) +
                           " file bases, more than the " + numberText(kMostBases) +
                           " that DOS file names allow"));
  }
}

void checkFileBaseNumber(unsigned base) {
  if (base > kMostBases) {
    stopPack(Stop::refused(fileEntriesName(base) + " is no DOS file name: a board has at most " +
                           numberText(kMostBases) + " file bases"));
  }
}

void checkFileBaseExists(PackContext& context, unsigned base) {
  const std::string name = fileEntriesName(base);
  if (!fileExists(context.files(), context.settings.dataFile(name)))
    stopPack(Stop::missingFile(name));
}

void checkFileBaseBeforeChange(PackContext& context, unsigned base) {
  const std::string name = fileEntriesName(base);
  refuseLeftover(context, kFileEntriesBackupName);
  refuseLeftover(context, newFileEntriesName(base));
  refuseTwinNames(context, {name});

  RecordFile file =
      RecordFile::open(context.files(), context.settings.dataFile(name), OpenMode::kReadOnly);
  std::uint64_t size = file.size();
  if (size < 2) {
    stopPack(Stop::refused(name + " is " + counted(size, "byte") +
                           " long, too short for its record count"));
  }
  std::uint16_t count = file.readRecordCount();
  if (count > kMostRecords) {
    stopPack(Stop::refused(name + " counts " + numberText(count) + " records, more than the " +
                           numberText(kMostRecords) + " a file base can hold"));
  }
  if (isShorterThanItsCount(size, count, kFileEntrySize)) {
    stopPack(Stop::refused(name + " is " + counted(size, "byte") + " long, too short for its " +
                           counted(count, "record")));
  }
  file.close();
}

}  // namespace voziza
