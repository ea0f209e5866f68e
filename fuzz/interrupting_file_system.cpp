/*
 * Passes every operation on to the target file system unless its turn to fail has come. Each
 * method asks fails() exactly once, which counts the operation, and returns failure() instead of
 * calling the target when the answer is yes. Files that are opened or created come back wrapped in
 * InterruptedFile, which asks the same owner, so one count runs through the file system and all
 * its files in the order of the calls.
 */
#include "interrupting_file_system.h"

#include <utility>

namespace voziza::fuzz {
namespace {

class InterruptedFile final : public ForwardingFile {
 public:
  // Takes over the opened file but only refers to the owner, which must outlive every file it
  // handed out.
  InterruptedFile(InterruptingFileSystem& owner, std::unique_ptr<File> target)
      : ForwardingFile(std::move(target)), owner_(owner) {}

  Result<std::size_t> readAt(std::uint64_t offset, std::uint8_t* data, std::size_t count) override {
    if (owner_.fails()) return InterruptingFileSystem::failure();
    return target().readAt(offset, data, count);
  }
  Result<std::size_t> writeAt(std::uint64_t offset, const std::uint8_t* data,
                              std::size_t count) override {
    // An interrupted write stores nothing at all: the check comes before the target sees any byte,
    // so there are no half-written blocks.
    if (owner_.fails()) return InterruptingFileSystem::failure();
    return target().writeAt(offset, data, count);
  }
  Result<std::uint64_t> size() override {
    // Questions count as well as changes, so adding or removing a size() call in the tested code
    // shifts the number of every later operation.
    if (owner_.fails()) return InterruptingFileSystem::failure();
    return target().size();
  }
  Status truncate(std::uint64_t length) override {
    if (owner_.fails()) return InterruptingFileSystem::failure();
    return target().truncate(length);
  }
  Status sync() override {
    if (owner_.fails()) return InterruptingFileSystem::failure();
    return target().sync();
  }
  Status close() override {
    // The file is closed either way, so that no run leaves one open.
    Status closed = target().close();
    // Asked after the real close, unlike in the other methods. An interruption here hides the
    // target's own result.
    if (owner_.fails()) return InterruptingFileSystem::failure();
    return closed;
  }

 private:
  InterruptingFileSystem& owner_;
};

// A failed open has no file to wrap and goes back as it is. The open itself was counted by the
// caller, so nothing is counted here.
Result<std::unique_ptr<File>> wrapped(InterruptingFileSystem& owner,
                                      Result<std::unique_ptr<File>> opened) {
  if (!opened.isOk()) return opened;
  return std::unique_ptr<File>(std::make_unique<InterruptedFile>(owner, std::move(opened.value())));
}

}  // namespace

EntryKind InterruptingFileSystem::entryKind(const std::string& dosPath) {
  // A failed look-up reads as "no such entry", as DOS's does.
  if (fails()) return EntryKind::kNone;
  return ForwardingFileSystem::entryKind(dosPath);
}

Result<std::unique_ptr<File>> InterruptingFileSystem::open(const std::string& dosPath,
                                                           OpenMode mode) {
  if (fails()) return failure();
  return wrapped(*this, ForwardingFileSystem::open(dosPath, mode));
}

Result<std::unique_ptr<File>> InterruptingFileSystem::create(const std::string& dosPath) {
  // Comes before the target is called, so an interrupted create leaves whatever stood at the path
  // untouched.
  if (fails()) return failure();
  return wrapped(*this, ForwardingFileSystem::create(dosPath));
}

Status InterruptingFileSystem::rename(const std::string& fromDosPath,
                                      const std::string& toDosPath) {
  if (fails()) return failure();
  return ForwardingFileSystem::rename(fromDosPath, toDosPath);
}

Status InterruptingFileSystem::remove(const std::string& dosPath) {
  if (fails()) return failure();
  return ForwardingFileSystem::remove(dosPath);
}

Result<std::vector<std::string>> InterruptingFileSystem::list(const std::string& dosDirectory) {
  if (fails()) return failure();
  return ForwardingFileSystem::list(dosDirectory);
}

Result<std::int64_t> InterruptingFileSystem::freeSpace(const std::string& dosDirectory) {
  if (fails()) return failure();
  return ForwardingFileSystem::freeSpace(dosDirectory);
}

Status InterruptingFileSystem::syncDirectory(const std::string& dosDirectory) {
  if (fails()) return failure();
  return ForwardingFileSystem::syncDirectory(dosDirectory);
}

Result<std::unique_ptr<DirectoryLock>> InterruptingFileSystem::lockDirectory(
    const std::string& dosDirectory, LockMode mode) {
  if (fails()) return failure();
  // The lock is returned without a wrapper, so letting go of it is not counted here and cannot be
  // interrupted.
  return ForwardingFileSystem::lockDirectory(dosDirectory, mode);
}

Result<EntryKind> InterruptingFileSystem::lookUp(const std::string& dosPath) {
  // Unlike entryKind, this look-up can return an error, so its caller can tell an interruption
  // from a missing entry.
  if (fails()) return failure();
  return ForwardingFileSystem::lookUp(dosPath);
}

Result<std::int64_t> InterruptingFileSystem::blockSize(const std::string& dosDirectory) {
  if (fails()) return failure();
  return ForwardingFileSystem::blockSize(dosDirectory);
}

Result<OwnerCarried> InterruptingFileSystem::carryOwner(const std::string& modelDosPath,
                                                        const std::string& dosPath) {
  if (fails()) return failure();
  return ForwardingFileSystem::carryOwner(modelDosPath, dosPath);
}

}  // namespace voziza::fuzz
