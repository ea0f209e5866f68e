/*
 * Overrides the changing operations of the forwarding view so that they return an access-denied
 * error without calling the file system below. Opening for reading and taking a shared directory
 * lock are what this code still hands on to target(). A file opened that way comes back wrapped in
 * ReadOnlyFile, so a write is refused at the open file too, whatever the layer below would have
 * allowed.
 */
#include "check/read_only_file_system.h"

#include "platform/dos_error.h"

namespace voziza {
namespace {

// The first argument is a verb phrase that completes the sentence before the path, as in "it does
// not create" and then the path. The returned Status also serves where a Result is expected, since
// it converts to a failed one.
Status refused(const std::string& what, const std::string& dosPath) {
  return Status::error(dos::kAccessDenied,
                       "voziza-check only reads: it does not " + what + " " + dosPath);
}

// A file open for reading, whose writes are refused.
class ReadOnlyFile final : public ForwardingFile {
 public:
  explicit ReadOnlyFile(std::unique_ptr<File> inner) : ForwardingFile(std::move(inner)) {}

  Result<std::size_t> writeAt(std::uint64_t, const std::uint8_t*, std::size_t) override {
    return refused("write to", path());
  }
  Status truncate(std::uint64_t) override { return refused("cut", path()); }
  // Refused although there is never anything to flush here: code that asks for it expects to have
  // written, and should learn that it did not.
  Status sync() override { return refused("flush", path()); }
};

}  // namespace

Result<std::unique_ptr<File>> ReadOnlyFileSystem::open(const std::string& dosPath, OpenMode mode) {
  // Tested before target() is reached, so a refused open has no effect below, and any mode other
  // than kReadOnly is caught.
  if (mode != OpenMode::kReadOnly) return refused("open for writing", dosPath);
  Result<std::unique_ptr<File>> opened = target().open(dosPath, OpenMode::kReadOnly);
  if (!opened.isOk()) return opened.status();
  // The wrapper takes ownership of the opened file, and the pointer is turned into one to File
  // here so that the Result receives the type it holds.
  return std::unique_ptr<File>(std::make_unique<ReadOnlyFile>(std::move(opened.value())));
}

Result<std::unique_ptr<File>> ReadOnlyFileSystem::create(const std::string& dosPath) {
  return refused("create", dosPath);
}

Status ReadOnlyFileSystem::rename(const std::string& fromDosPath, const std::string&) {
  return refused("rename", fromDosPath);
}

Status ReadOnlyFileSystem::remove(const std::string& dosPath) {
  return refused("delete", dosPath);
}

Status ReadOnlyFileSystem::syncDirectory(const std::string& dosDirectory) {
  return refused("flush the directory", dosDirectory);
}

Result<std::unique_ptr<DirectoryLock>> ReadOnlyFileSystem::lockDirectory(
    const std::string& dosDirectory, LockMode mode) {
  if (mode != LockMode::kShared) return refused("take the exclusive lock on", dosDirectory);
  return target().lockDirectory(dosDirectory, mode);
}

Result<OwnerCarried> ReadOnlyFileSystem::carryOwner(const std::string&,
                                                    const std::string& dosPath) {
  return refused("give an owner to", dosPath);
}

Status ReadOnlyFileSystem::createDirectory(const std::string& dosPath) {
  return refused("create the directory", dosPath);
}

Status ReadOnlyFileSystem::removeDirectory(const std::string& dosPath) {
  return refused("remove the directory", dosPath);
}

}  // namespace voziza
