// A file system over another that counts every operation and can fail or
// stop the program at a chosen one, the way LevelDB's fault-injection Env
// does for its tests.
//
// Operations are the calls of the seam: entryKind, open, create, rename,
// remove, list, freeSpace, syncDirectory, and readAt, writeAt, size, sync and
// close on an open file. They are numbered from 1 in the order they happen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace voziza::testing {

// Thrown at the chosen operation by stopAt: the program ends there, as when
// the machine stops. It is no ending the program knows; run() catches it.
struct SimulatedStop {
  int operation;
};

class FaultFileSystem final : public FileSystem {
 public:
  explicit FaultFileSystem(FileSystem& inner) : inner_(inner) {}

  // Operation k fails with this DOS error number (a write: writes nothing).
  void failAt(int operation, int dosError) {
    failAt_ = operation;
    failError_ = dosError;
  }
  // Operation k does not happen: SimulatedStop is thrown instead.
  void stopAt(int operation) { stopAt_ = operation; }
  // Free space reported for every directory, instead of the real one.
  void setFreeSpace(std::int64_t bytes) { freeSpace_ = bytes; }
  // Writes stop fitting once the files written hold this many bytes past
  // their old ends: a disk that fills up (a short write).
  void setDiskRoom(std::int64_t bytes) { diskRoom_ = bytes; }

  int operations() const { return count_; }
  // A line per operation, "12 rename C:\...\ZPUSER.DAT C:\...\USER.REP".
  const std::vector<std::string>& log() const { return log_; }

  // Counts an operation; returns a failure when this is the one to fail.
  Status count(const std::string& what);
  std::int64_t* diskRoom() { return diskRoom_ >= 0 ? &diskRoom_ : nullptr; }

  EntryKind entryKind(const std::string& dosPath) override;
  Result<std::unique_ptr<File>> open(const std::string& dosPath, OpenMode mode) override;
  Result<std::unique_ptr<File>> create(const std::string& dosPath) override;
  Status rename(const std::string& fromDosPath, const std::string& toDosPath) override;
  Status remove(const std::string& dosPath) override;
  Result<std::vector<std::string>> list(const std::string& dosDirectory) override;
  Result<std::int64_t> freeSpace(const std::string& dosDirectory) override;
  Status syncDirectory(const std::string& dosDirectory) override;
  std::string currentDirectory() override { return inner_.currentDirectory(); }
  std::string hostPath(const std::string& dosPath) override { return inner_.hostPath(dosPath); }
  std::string driveVariable(const std::string& dosPath) override {
    return inner_.driveVariable(dosPath);
  }

 private:
  FileSystem& inner_;
  int count_ = 0;
  int failAt_ = 0;
  int failError_ = 0;
  int stopAt_ = 0;
  bool stopped_ = false;  // after the stop nothing reaches the disk any more
  std::int64_t freeSpace_ = -1;
  std::int64_t diskRoom_ = -1;
  std::vector<std::string> log_;
};

}  // namespace voziza::testing
