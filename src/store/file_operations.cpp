/*
 * Wraps file-system calls so that callers need not test a status: a refusal becomes a RuntimeError
 * carrying the status's DOS error and detail. The existence test differs, as it gets a plain entry
 * kind and no status to check.
 */
#include "store/file_operations.h"

#include "platform/termination.h"
#include "store/record_file.h"

namespace voziza {
namespace {

void check(const Status& status) {
  if (!status.isOk()) throw RuntimeError{status.dosError(), status.detail()};
}

}  // namespace

void renameFile(FileSystem& files, const std::string& from, const std::string& to) {
  check(files.rename(from, to));
}

void deleteFile(FileSystem& files, const std::string& path) {
  check(files.remove(path));
}

bool fileExists(FileSystem& files, const std::string& path) {
  // Whatever is not kNone counts, a directory included.
  return files.entryKind(path) != EntryKind::kNone;
}

std::uint64_t fileSize(FileSystem& files, const std::string& path) {
  RecordFile file = RecordFile::open(files, path, OpenMode::kReadOnly);
  std::uint64_t size = file.size();
  file.close();
  return size;
}

void flushDirectory(FileSystem& files, const std::string& directory) {
  check(files.syncDirectory(directory));
}

OwnerCarried carryOwner(FileSystem& files, const std::string& replacedPath,
                        const std::string& freshPath) {
  Result<OwnerCarried> carried = files.carryOwner(replacedPath, freshPath);
  // The status is checked first, so value() is reached only after a success.
  check(carried.status());
  return carried.value();
}

std::string ownerNotCarriedLine(const std::string& path, const OwnerCarried& carried) {
  return path + " now belongs to " + carried.now + ", not to " + carried.wanted +
         " as the file it replaces: this user may not give files away";
}

}  // namespace voziza
