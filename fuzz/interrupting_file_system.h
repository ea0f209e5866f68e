// A file system that interrupts a run at its k-th operation: the operations
// of the seam and of the files it opened are counted, and the k-th fails, or
// (cut off) it and every one after it fail, as when a machine stops with what
// it had written on the disk. With k = 0 nothing fails: a run that counts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forwarding_file_system.h"

namespace voziza::fuzz {

class InterruptingFileSystem final : public ForwardingFileSystem {
 public:
  InterruptingFileSystem(FileSystem& target, int at, bool cutOff)
      : ForwardingFileSystem(target), at_(at), cutOff_(cutOff) {}

  int operations() const { return count_; }
  // Counts an operation; whether it fails.
  bool fails() {
    ++count_;
    return at_ > 0 && (count_ == at_ || (cutOff_ && count_ > at_));
  }
  static Status failure() { return Status::error(5, "the fuzzer interrupted the run here"); }

  EntryKind entryKind(const std::string& dosPath) override;
  Result<std::unique_ptr<File>> open(const std::string& dosPath, OpenMode mode) override;
  Result<std::unique_ptr<File>> create(const std::string& dosPath) override;
  Status rename(const std::string& fromDosPath, const std::string& toDosPath) override;
  Status remove(const std::string& dosPath) override;
  Result<std::vector<std::string>> list(const std::string& dosDirectory) override;
  Result<std::int64_t> freeSpace(const std::string& dosDirectory) override;
  Status syncDirectory(const std::string& dosDirectory) override;
  Result<std::unique_ptr<DirectoryLock>> lockDirectory(const std::string& dosDirectory,
                                                       LockMode mode) override;
  Result<EntryKind> lookUp(const std::string& dosPath) override;
  Result<std::int64_t> blockSize(const std::string& dosDirectory) override;
  Result<OwnerCarried> carryOwner(const std::string& modelDosPath,
                                  const std::string& dosPath) override;

 private:
  int at_;
  bool cutOff_;
  int count_ = 0;
};

}  // namespace voziza::fuzz
