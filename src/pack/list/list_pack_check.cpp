#include "pack/list/list_pack_check.h"

#include <map>

#include "platform/kit_text.h"
#include "store/board_files.h"

namespace voziza {
namespace {

std::string counted(std::uint64_t count, std::string_view unit) {
  return numberText(static_cast<std::int64_t>(count)) + " " + std::string(unit) +
         (count == 1 ? "" : "s");
}

std::string notAFile(std::string_view name, EntryKind kind) {
  return std::string(name) +
         (kind == EntryKind::kDirectory ? " is a directory" : " does not exist");
}

// Why a step must touch the base's files, for the end of its refusal.
std::string reasonOf(const BaseStep& step, const ListDescription& list) {
  const std::string item(list.itemKind);
  if (step.erases())
    return ", but deleted " + item + " " + numberText(step.base) + " must be erased";
  return ", but " + item + " " + numberText(step.base) + " must become " + item + " " +
         numberText(step.newNumber);
}

}  // namespace

std::optional<Stop> checkListEntry(std::string_view listName, EntryKind list) {
  if (list != EntryKind::kFile) return Stop::refused(notAFile(listName, list));
  return std::nullopt;
}

std::optional<Stop> checkNoOldList(EntryKind oldList) {
  if (oldList != EntryKind::kNone) {
    return Stop::refused(std::string(kOldListName) +
                         " already exists and may hold the only copy of a list");
  }
  return std::nullopt;
}

ListCount checkListCount(const ListDescription& list, RecordFile& file) {
  const std::string name(list.fileName);
  const std::uint64_t size = file.size();
  if (size < 2) {
    return {0, Stop::refused(name + " is " + counted(size, "byte") +
                             " long, too short for its record count")};
  }
  const std::uint16_t count = file.readRecordCount();
  if (count > kMostRecords) {
    return {count, Stop::refused(name + " counts " + counted(count, "record") + ", more than the " +
                                 numberText(kMostRecords) + " a list can hold")};
  }
  if (isShorterThanItsCount(size, count, list.recordSize)) {
    return {count, Stop::refused(name + " is " + counted(size, "byte") +
                                 " long, too short for its " + counted(count, "record"))};
  }
  return {count, std::nullopt};
}

// A name that a step moves or erases has not been met earlier in the loop
// (earlier steps meet only lower numbers), so the file system still shows it
// as it is. A rename target has been met before: what counts for it is
// whether an entry still matches it as DOS matches names, and on the host a
// second entry in other letter cases (zpfiles.2 beside ZPFILES.2) outlives
// the erase of the first. So the entries are counted by their folded names.
std::optional<Stop> checkBaseSteps(FileSystem& files, const std::string& dataDirectory,
                                   const std::vector<std::string>& entries,
                                   const ListDescription& list, const ListLoop& loop) {
  if (loop.baseSteps.empty()) return std::nullopt;
  std::map<std::string, int> named;  // entries by name with a-z folded to A-Z
  for (const std::string& entry : entries)
    ++named[upperCase(entry)];
  for (const BaseStep& step : loop.baseSteps) {
    for (const BaseFileOperation& operation : fileOperationsOf(step, list)) {
      const EntryKind kind = files.entryKind(dataDirectory + operation.name);
      if (kind != EntryKind::kFile)
        return Stop::refused(notAFile(operation.name, kind) + reasonOf(step, list));
      if (!operation.erase && named[operation.target] > 0)
        return Stop::refused(operation.target + " already exists" + reasonOf(step, list));
      --named[operation.name];
      if (!operation.erase) ++named[operation.target];
    }
  }
  return std::nullopt;
}

}  // namespace voziza
