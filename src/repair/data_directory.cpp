/*
 * Answers questions about the data directory from a single listing, read on first use, and goes to
 * the files themselves for kinds, sizes, contents and record counts. Names are put in upper case
 * before they are stored or looked up, so case does not matter. The listing is not read again, so
 * an object keeps the names as they were then; afterSteps makes a second object with the names
 * that planned steps would leave.
 */
#include "repair/data_directory.h"

#include <algorithm>

#include "platform/kit_text.h"
#include "platform/termination.h"
#include "store/file_operations.h"
#include "store/record_file.h"

namespace voziza::repair {

DataDirectory::DataDirectory(FileSystem& files, std::string dosDirectory)
    : files_(files), directory_(std::move(dosDirectory)) {}

bool DataDirectory::exists(const std::string& name) {
  return names().count(upperCase(name)) != 0;
}

EntryKind DataDirectory::kindOf(const std::string& name) {
  if (!exists(name)) return EntryKind::kNone;
  EntryKind kind = files_.entryKind(path(name));
  // Listed but not found is a contradiction, and answering "none" would let a repair take the file
  // for absent.
  if (kind == EntryKind::kNone) {
    throw RuntimeError{5, "the data directory lists " + name + ", but it cannot be looked up"};
  }
  return kind;
}

const std::set<std::string>& DataDirectory::names() {
  if (!names_) {
    Result<std::vector<std::string>> listed = files_.list(directory_);
    if (!listed.isOk()) throw RuntimeError{listed.status().dosError(), listed.status().detail()};
    names_.emplace();
    for (const std::string& name : listed.value())
      names_->insert(upperCase(name));
  }
  return *names_;
}

DataDirectory DataDirectory::afterSteps(const std::vector<RepairStep>& steps) {
  DataDirectory after(files_, directory_);
  // Only names are played forward, in step order: deleting X and then renaming Y to X leaves X
  // there and Y gone. Sizes and contents still come from the disk as it is.
  after.names_ = names();
  for (const RepairStep& step : steps) {
    if (step.kind == RepairStep::Kind::kDelete || step.kind == RepairStep::Kind::kRename)
      after.names_->erase(upperCase(step.name));
    if (step.kind == RepairStep::Kind::kRename) after.names_->insert(upperCase(step.target));
  }
  return after;
}

std::vector<unsigned> DataDirectory::baseNumbersOf(BoardFile file) {
  std::vector<unsigned> numbers;
  for (const std::string& name : names()) {
    const std::optional<BoardFileName> parsed = parseBoardFileName(name);
    if (parsed && parsed->file == file && parsed->base) numbers.push_back(*parsed->base);
  }
  // The set is in text order, in which 10 can come before 2.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::vector<unsigned> DataDirectory::listedBaseNumbersOf(BoardFile file) {
  std::vector<unsigned> numbers = baseNumbersOf(file);
  std::erase_if(numbers, [&](unsigned number) { return !mayBeListed(file, number); });
  return numbers;
}

std::vector<std::string> DataDirectory::unlistedWorkFiles() {
  std::vector<std::string> unlisted;
  for (const std::string& name : names()) {
    const std::optional<BoardFileName> parsed = parseBoardFileName(name);
    if (!parsed || !parsed->base) continue;
    if (parsed->file != BoardFile::kMailIndexBackup && parsed->file != BoardFile::kNewFileEntries)
      continue;
    if (!mayBeListed(parsed->file, *parsed->base)) unlisted.push_back(name);
  }
  return unlisted;
}

// A number passes if the current list's count reaches it, or if that count cannot be read and
// oldListOf_ is not this list. Otherwise the old list decides: absent, it fails the number;
// unreadable, it passes it. With counts of 5 and 7, number 6 fails the first test but passes the
// second, and 8 fails both.
bool DataDirectory::mayBeListed(BoardFile file, unsigned number) {
  const char* list = file == BoardFile::kMailIndexBackup ? kMessageBaseListName : kFileBaseListName;
  const std::optional<std::uint16_t> count = recordCountOf(list);
  if (count ? number <= *count : oldListOf_ != list) return true;
  if (!exists(kOldListName)) return false;
  const std::optional<std::uint16_t> oldCount = recordCountOf(kOldListName);
  return !oldCount || number <= *oldCount;
}

std::uint64_t DataDirectory::sizeOf(const std::string& name) {
  return fileSize(files_, path(name));
}

std::vector<std::uint8_t> DataDirectory::contentsOf(const std::string& name) {
  RecordFile file = RecordFile::open(files_, path(name), OpenMode::kReadOnly);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size()));
  if (!bytes.empty()) file.read(0, bytes.data(), bytes.size());
  file.close();
  return bytes;
}

std::optional<std::uint16_t> DataDirectory::recordCountOf(const std::string& name) {
  if (kindOf(name) != EntryKind::kFile) return std::nullopt;
  RecordFile file = RecordFile::open(files_, path(name), OpenMode::kReadOnly);
  std::optional<std::uint16_t> count;
  // A file too short for the two-byte count gives nothing, as an absent one does, and mayBeListed
  // takes that as unknown. A count of 0 is a real answer: that list names no base.
  if (file.size() >= 2) count = file.readRecordCount();
  file.close();
  return count;
}

}  // namespace voziza::repair
