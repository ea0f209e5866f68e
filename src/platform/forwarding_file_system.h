// A file system that hands every call to another one, and a file that hands
// every call to another open file: the base of a file system that changes
// only some of what the one below it does (a view that refuses writes, one
// that counts and fails operations for tests). A class derived from it
// overrides what it changes and leaves the rest as it is, so that a call
// added to the seam reaches the file system below by itself.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace voziza {

class ForwardingFile : public File {
 public:
  explicit ForwardingFile(std::unique_ptr<File> target) : target_(std::move(target)) {}

  Result<std::size_t> readAt(std::uint64_t offset, std::uint8_t* data, std::size_t count) override {
    return target_->readAt(offset, data, count);
  }
  Result<std::size_t> writeAt(std::uint64_t offset, const std::uint8_t* data,
                              std::size_t count) override {
    return target_->writeAt(offset, data, count);
  }
  Result<std::uint64_t> size() override { return target_->size(); }
  Status truncate(std::uint64_t length) override { return target_->truncate(length); }
  Status sync() override { return target_->sync(); }
  Status startSync() override { return target_->startSync(); }
  Status close() override { return target_->close(); }
  const std::string& path() const override { return target_->path(); }

 protected:
  File& target() { return *target_; }

 private:
  std::unique_ptr<File> target_;
};

class ForwardingFileSystem : public FileSystem {
 public:
  // `target` outlives this file system.
  explicit ForwardingFileSystem(FileSystem& target) : target_(target) {}

  EntryKind entryKind(const std::string& dosPath) override { return target_.entryKind(dosPath); }
  Result<std::unique_ptr<File>> open(const std::string& dosPath, OpenMode mode) override {
    return target_.open(dosPath, mode);
  }
  Result<std::unique_ptr<File>> create(const std::string& dosPath) override {
    return target_.create(dosPath);
  }
  Status rename(const std::string& fromDosPath, const std::string& toDosPath) override {
    return target_.rename(fromDosPath, toDosPath);
  }
  Status remove(const std::string& dosPath) override { return target_.remove(dosPath); }
  Result<std::vector<std::string>> list(const std::string& dosDirectory) override {
    return target_.list(dosDirectory);
  }
  Result<std::int64_t> freeSpace(const std::string& dosDirectory) override {
    return target_.freeSpace(dosDirectory);
  }
  Status syncDirectory(const std::string& dosDirectory) override {
    return target_.syncDirectory(dosDirectory);
  }
  std::string currentDirectory() override { return target_.currentDirectory(); }
  std::string hostPath(const std::string& dosPath) override { return target_.hostPath(dosPath); }
  std::string driveVariable(const std::string& dosPath) override {
    return target_.driveVariable(dosPath);
  }
  Result<std::unique_ptr<DirectoryLock>> lockDirectory(const std::string& dosDirectory,
                                                       LockMode mode) override {
    return target_.lockDirectory(dosDirectory, mode);
  }
  void letGoOfKeptNames() override { target_.letGoOfKeptNames(); }
  Result<EntryKind> lookUp(const std::string& dosPath) override { return target_.lookUp(dosPath); }
  Result<std::int64_t> blockSize(const std::string& dosDirectory) override {
    return target_.blockSize(dosDirectory);
  }
  Result<OwnerCarried> carryOwner(const std::string& modelDosPath,
                                  const std::string& dosPath) override {
    return target_.carryOwner(modelDosPath, dosPath);
  }
  Result<bool> mayChangeEntries(const std::string& dosDirectory) override {
    return target_.mayChangeEntries(dosDirectory);
  }
  Status createDirectory(const std::string& dosPath) override {
    return target_.createDirectory(dosPath);
  }
  Status removeDirectory(const std::string& dosPath) override {
    return target_.removeDirectory(dosPath);
  }

 protected:
  FileSystem& target() { return target_; }

 private:
  FileSystem& target_;
};

}  // namespace voziza
