// A file system over another that counts every operation and can fail,
// stop or crash the program at a chosen one, the way LevelDB's
// fault-injection Env does for its tests.
//
// Operations are the calls of the seam: entryKind, open, create, rename,
// remove, list, freeSpace, syncDirectory, lockDirectory, lookUp, blockSize,
// carryOwner, createDirectory, removeDirectory, and readAt, writeAt, size, truncate, sync and close
// on an open file. They are numbered from 1 in the order they happen. The lock counts as one, so
// that the sweeps over every operation also fail and crash a program where it takes its lock.
//
// A crash is a stop at which the disk loses what was not flushed: every file
// is cut back to the length it had when it was last flushed (or first seen),
// and every file created since the last flush of its directory is removed
// (a file keeps that mark when it is renamed). Renames and deletions of
// files the disk already held stay done, and so does cutting a file short.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forwarding_file_system.h"

namespace voziza::testing {

// Thrown at the chosen operation by stopAt: the program ends there, as when
// the machine stops. It is no ending the program knows; run() catches it.
struct SimulatedStop {
  int operation;
  bool crashed = false;
};

class FaultFileSystem final : public ForwardingFileSystem {
 public:
  explicit FaultFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

  // Operation k fails with this DOS error number (a write: writes nothing).
  void failAt(int operation, int dosError) {
    failAt_ = operation;
    failError_ = dosError;
  }
  // Operation k, a write, takes only the first half of its bytes and says
  // so: a disk that fills up in the middle of that write (a short write).
  void shortWriteAt(int operation) { shortWriteAt_ = operation; }
  // Operation k does not happen: SimulatedStop is thrown instead.
  void stopAt(int operation) { stopAt_ = operation; }
  // As stopAt, and the disk then loses what was not flushed.
  void crashAt(int operation) {
    stopAt_ = operation;
    crash_ = true;
  }
  // Called at every operation, with its number and log line, before the
  // operation happens (and before it fails or stops): a test looks at the
  // board there, or a child process waits for its parent to let it go on.
  void onOperation(std::function<void(int operation, const std::string& what)> hook) {
    hook_ = std::move(hook);
  }
  // Free space reported for every directory, instead of the real one.
  void setFreeSpace(std::int64_t bytes) { freeSpace_ = bytes; }
  // The block size reported for every directory, instead of the real one.
  void setBlockSize(std::int64_t bytes) { blockSize_ = bytes; }
  // Writes stop fitting once the files written hold this many bytes past
  // their old ends: a disk that fills up (a short write).
  void setDiskRoom(std::int64_t bytes) { diskRoom_ = bytes; }

  int operations() const { return count_; }
  bool stopped() const { return stopped_; }

  // What the crash model knows of an open file (kept by host path).
  void noteOpened(const std::string& hostPath, std::uint64_t size);
  void noteSynced(const std::string& hostPath, std::uint64_t size);
  void noteTruncated(const std::string& hostPath, std::uint64_t length);
  // A line per operation, "12 rename C:\...\ZPUSER.DAT C:\...\USER.REP".
  const std::vector<std::string>& log() const { return log_; }

  // Counts an operation; returns a failure when this is the one to fail.
  Status count(const std::string& what);
  std::int64_t* diskRoom() { return diskRoom_ >= 0 ? &diskRoom_ : nullptr; }
  // Whether the operation just counted is the write to cut short.
  bool shortensThisWrite() const { return count_ == shortWriteAt_; }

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
  Status createDirectory(const std::string& dosPath) override;
  Status removeDirectory(const std::string& dosPath) override;

 private:
  int count_ = 0;
  int failAt_ = 0;
  int failError_ = 0;
  int shortWriteAt_ = 0;
  int stopAt_ = 0;
  bool stopped_ = false;  // after the stop nothing reaches the disk any more
  bool crash_ = false;
  struct FileState {
    std::uint64_t flushedLength = 0;
    bool createdSinceDirectoryFlush = false;
  };
  std::map<std::string, FileState> files_;  // by host path
  void loseWhatWasNotFlushed();
  std::int64_t freeSpace_ = -1;
  std::int64_t blockSize_ = -1;
  std::int64_t diskRoom_ = -1;
  std::vector<std::string> log_;
  std::function<void(int, const std::string&)> hook_;
};

// The number of the first operation after `after` whose log line holds
// `what`, or 0 when there is none.
int firstOperation(const std::vector<std::string>& log, const std::string& what, int after = 0);

}  // namespace voziza::testing
