#include "pack/list/list_pack_check.h"

#include <map>
#include <string>
#include <vector>

#include "pack/stop.h"
#include "pack/twin_names.h"
#include "platform/kit_text.h"
#include "platform/termination.h"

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

// The base data files of the data directory as the loop of packList leaves
// them, step by step, with nothing changed on disk. Each step refuses the
// pack where the real step would fail.
//
// A name that a step moves or erases has not been met earlier in the loop
// (earlier steps meet only lower numbers), so the file system still shows it
// as it is. A rename target has been met before: what counts for it is
// whether an entry still matches it as DOS matches names, and on the host a
// second entry in other letter cases (zpfiles.2 beside ZPFILES.2) outlives
// the erase of the first. So the entries are counted by their folded names.
class BaseFilesInPlay {
 public:
  BaseFilesInPlay(PackContext& context, const ListDescription& list)
      : context_(context), list_(list) {
    Result<std::vector<std::string>> names = context.files().list(context.settings.dataDirectory);
    if (!names.isOk()) throw RuntimeError{names.status().dosError(), names.status().detail()};
    for (const std::string& name : names.value())
      ++entries_[upperCase(name)];
  }

  void erase(unsigned number) {
    for (std::string_view word : list_.baseFileWords) {
      std::string name = baseFileName(word, number);
      EntryKind kind = kindOf(name);
      if (kind != EntryKind::kFile) {
        stopPack(Stop::refused(notAFile(name, kind) + ", but deleted " +
                               std::string(list_.itemKind) + " " + numberText(number) +
                               " must be erased"));
      }
      --entries_[name];
    }
  }

  void move(unsigned from, unsigned to) {
    std::string why = ", but " + std::string(list_.itemKind) + " " + numberText(from) +
                      " must become " + std::string(list_.itemKind) + " " + numberText(to);
    for (std::string_view word : list_.baseFileWords) {
      std::string source = baseFileName(word, from);
      std::string target = baseFileName(word, to);
      EntryKind kind = kindOf(source);
      if (kind != EntryKind::kFile) stopPack(Stop::refused(notAFile(source, kind) + why));
      if (entries_[target] > 0) stopPack(Stop::refused(target + " already exists" + why));
      --entries_[source];
      ++entries_[target];
    }
  }

 private:
  EntryKind kindOf(const std::string& name) {
    return context_.files().entryKind(context_.settings.dataFile(name));
  }

  PackContext& context_;
  const ListDescription& list_;
  std::map<std::string, int> entries_;  // by name with a-z folded to A-Z
};

// The count of a list that can be read whole, or a refusal.
std::uint16_t checkedListCount(const ListDescription& list, RecordFile& listFile) {
  std::string name(list.fileName);
  std::uint64_t size = listFile.size();
  if (size < 2) {
    stopPack(Stop::refused(name + " is " + counted(size, "byte") +
                           " long, too short for its record count"));
  }
  std::uint16_t count = listFile.readRecordCount();
  if (count > kMostRecords) {
    stopPack(Stop::refused(name + " counts " + counted(count, "record") + ", more than the " +
                           numberText(kMostRecords) + " a list can hold"));
  }
  if (isShorterThanItsCount(size, count, list.recordSize)) {
    stopPack(Stop::refused(name + " is " + counted(size, "byte") + " long, too short for its " +
                           counted(count, "record")));
  }
  return count;
}

// Plays the loop of packList over the names of the base data files.
void checkBaseFiles(PackContext& context, const ListDescription& list, RecordFile& listFile,
                    std::uint16_t count) {
  BaseFilesInPlay baseFiles(context, list);
  unsigned newCount = 0;
  for (unsigned i = 1; i <= count; ++i) {
    if (list.isLive(listFile, i)) {
      ++newCount;
      if (newCount != i) baseFiles.move(i, newCount);
    } else {
      baseFiles.erase(i);
    }
  }
}

}  // namespace

void checkListBeforeChange(PackContext& context, const ListDescription& list) {
  FileSystem& files = context.files();
  const Settings& settings = context.settings;
  std::string listPath = settings.dataFile(list.fileName);

  EntryKind kind = files.entryKind(listPath);
  if (kind != EntryKind::kFile) stopPack(Stop::refused(notAFile(list.fileName, kind)));
  if (files.entryKind(settings.dataFile(kOldListName)) != EntryKind::kNone) {
    stopPack(Stop::refused(std::string(kOldListName) +
                           " already exists and may hold the only copy of a list"));
  }
  refuseTwinNames(context, {std::string(list.fileName)});

  RecordFile listFile = RecordFile::open(files, listPath, OpenMode::kReadOnly);
  std::uint16_t count = checkedListCount(list, listFile);
  if (!list.baseFileWords.empty()) checkBaseFiles(context, list, listFile, count);
  listFile.close();
}

}  // namespace voziza
