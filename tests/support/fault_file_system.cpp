/*
 * Puts a numbered checkpoint in front of each file operation and keeps a small model of what a
 * crash would leave on the disk. Calls on the file system and on the FaultFile objects it hands
 * out first go through count(), which logs, runs the hook, and may throw or return a failure; only
 * then does the wrapped target act. Successful opens, creates, truncations, syncs, renames and
 * removals update `files_`, and loseWhatWasNotFlushed applies that map to the host files when a
 * crash is due.
 */
#include "fault_file_system.h"

#include <algorithm>
#include <filesystem>

namespace voziza::testing {
namespace {

// An open file that reports to its FaultFileSystem before each call, so file and directory
// operations share one numbering. It holds a reference to the owner, which must outlive it, and
// the host path under which the owner keeps its crash state.
class FaultFile final : public ForwardingFile {
 public:
  FaultFile(FaultFileSystem& owner, std::unique_ptr<File> inner, std::string hostPath)
      : ForwardingFile(std::move(inner)), owner_(owner), hostPath_(std::move(hostPath)) {}

  Result<std::size_t> readAt(std::uint64_t offset, std::uint8_t* data, std::size_t count) override {
    if (Status s = owner_.count("read " + path()); !s.isOk()) return s;
    return target().readAt(offset, data, count);
  }
  Result<std::size_t> writeAt(std::uint64_t offset, const std::uint8_t* data,
                              std::size_t count) override {
    if (Status s = owner_.count("write " + path()); !s.isOk()) return s;
    // Has to follow count(): shortensThisWrite compares the number that count() has just given
    // out.
    std::size_t allowed = owner_.shortensThisWrite() ? count / 2 : count;
    if (std::int64_t* room = owner_.diskRoom()) {
      // Asked of the wrapped file directly, so this look at the size takes no operation number.
      Result<std::uint64_t> size = target().size();
      std::uint64_t end = size.isOk() ? size.value() : 0;
      // Only bytes past the current end use up room. With end 100, offset 90, count 50 and room
      // 20, growth is 40, which is 20 too many, so 30 bytes are allowed; the file then grows by 20
      // and the room drops to 0. Overwriting inside the file costs nothing.
      std::uint64_t growth = offset + count > end ? offset + count - end : 0;
      if (growth > static_cast<std::uint64_t>(*room)) {
        std::uint64_t shortBy = growth - static_cast<std::uint64_t>(*room);
        allowed = shortBy >= count ? 0 : count - static_cast<std::size_t>(shortBy);
      }
      // Worked out again from `allowed`, because a shortened write grows the file by less than was
      // asked.
      std::uint64_t grown = offset + allowed > end ? offset + allowed - end : 0;
      *room -= static_cast<std::int64_t>(grown);
    }
    return target().writeAt(offset, data, allowed);
  }
  Result<std::uint64_t> size() override {
    if (Status s = owner_.count("size " + path()); !s.isOk()) return s;
    return target().size();
  }
  Status truncate(std::uint64_t length) override {
    if (Status s = owner_.count("truncate " + path()); !s.isOk()) return s;
    Status cut = target().truncate(length);
    if (cut.isOk()) owner_.noteTruncated(hostPath_, length);
    return cut;
  }
  Status sync() override {
    if (Status s = owner_.count("sync " + path()); !s.isOk()) return s;
    Status synced = target().sync();
    Result<std::uint64_t> size = target().size();
    // The flushed length moves only when the sync succeeded and the size is known; otherwise a
    // crash still cuts back to the older length.
    if (synced.isOk() && size.isOk()) owner_.noteSynced(hostPath_, size.value());
    return synced;
  }
  Status close() override {
    if (Status s = owner_.count("close " + path()); !s.isOk()) {
      // An injected failure still closes the wrapped file, so the host descriptor is not left
      // open; the caller sees the injected error.
      target().close();
      return s;
    }
    return target().close();
  }

 private:
  FaultFileSystem& owner_;
  std::string hostPath_;
};

}  // namespace

// The order matters: the number and log line exist before the hook runs, and the hook runs before
// a stop or failure. When one number is set for both, the stop wins. Numbers start at 1, so the
// default 0 in the settings matches no operation.
Status FaultFileSystem::count(const std::string& what) {
  // Destructors that run while SimulatedStop unwinds may still call in here. They get an error,
  // and neither the disk nor the log changes after the stop.
  if (stopped_) return Status::error(5, "the program has stopped");
  ++count_;
  log_.push_back(std::to_string(count_) + " " + what);
  if (hook_) hook_(count_, what);
  if (count_ == stopAt_) {
    stopped_ = true;
    // Done before the throw, so cleanup code already meets the disk as the crash left it.
    if (crash_) loseWhatWasNotFlushed();
    throw SimulatedStop{count_, crash_};
  }
  if (count_ == failAt_) return Status::error(failError_, "injected failure of " + what);
  return Status::ok();
}

EntryKind FaultFileSystem::entryKind(const std::string& dosPath) {
  // A failed look-up reads as "no such entry", as DOS's does.
  if (!count("exists " + dosPath).isOk()) return EntryKind::kNone;
  return target().entryKind(dosPath);
}

// try_emplace leaves a known entry alone: a file created in this run, grown to 300 bytes without a
// sync and reopened keeps its flushed length of 0.
void FaultFileSystem::noteOpened(const std::string& hostPath, std::uint64_t size) {
  // A file the crash model has not met yet was on the disk before the run.
  files_.try_emplace(hostPath, FileState{size, false});
}

void FaultFileSystem::noteSynced(const std::string& hostPath, std::uint64_t size) {
  files_[hostPath].flushedLength = size;
}

void FaultFileSystem::noteTruncated(const std::string& hostPath, std::uint64_t length) {
  // A shorter length reaches the disk at once, as emptying a file does.
  FileState& state = files_[hostPath];
  // The smaller value wins: with 100 bytes flushed, truncating to 40 gives 40, while lengthening
  // to 500 leaves 100, as the added part was never flushed.
  state.flushedLength = std::min(state.flushedLength, length);
}

// Works on lengths alone: bytes overwritten within the flushed length keep their new values. Host
// errors are ignored so that the caller still gets to throw SimulatedStop.
void FaultFileSystem::loseWhatWasNotFlushed() {
  for (const auto& [hostPath, state] : files_) {
    std::error_code ignored;
    if (state.createdSinceDirectoryFlush) {
      std::filesystem::remove(hostPath, ignored);
    } else if (std::filesystem::exists(hostPath, ignored) &&
               std::filesystem::file_size(hostPath, ignored) > state.flushedLength) {
      std::filesystem::resize_file(hostPath, state.flushedLength, ignored);
    }
  }
}

Result<std::unique_ptr<File>> FaultFileSystem::open(const std::string& dosPath, OpenMode mode) {
  if (Status s = count("open " + dosPath); !s.isOk()) return s;
  Result<std::unique_ptr<File>> opened = target().open(dosPath, mode);
  if (!opened.isOk()) return opened;
  std::string host = target().hostPath(dosPath);
  Result<std::uint64_t> size = opened.value()->size();
  noteOpened(host, size.isOk() ? size.value() : 0);
  return std::unique_ptr<File>(
      std::make_unique<FaultFile>(*this, std::move(opened.value()), std::move(host)));
}

Result<std::unique_ptr<File>> FaultFileSystem::create(const std::string& dosPath) {
  if (Status s = count("create " + dosPath); !s.isOk()) return s;
  // Must be asked before create, after which the entry exists in either case.
  bool existed = target().entryKind(dosPath) != EntryKind::kNone;
  Result<std::unique_ptr<File>> created = target().create(dosPath);
  if (!created.isOk()) return created;
  std::string host = target().hostPath(dosPath);
  // Emptying a file the disk holds reaches the disk at once, as a length of 0.
  auto found = files_.find(host);
  // Emptying an existing file does not make its directory entry durable: one created earlier in
  // this run, with no directory flush since, still counts as new and is removed by a crash.
  bool isNew = !existed || (found != files_.end() && found->second.createdSinceDirectoryFlush);
  files_[host] = FileState{0, isNew};
  return std::unique_ptr<File>(
      std::make_unique<FaultFile>(*this, std::move(created.value()), std::move(host)));
}

Status FaultFileSystem::rename(const std::string& fromDosPath, const std::string& toDosPath) {
  if (Status s = count("rename " + fromDosPath + " " + toDosPath); !s.isOk()) return s;
  std::string from = target().hostPath(fromDosPath);
  Status renamed = target().rename(fromDosPath, toDosPath);
  if (!renamed.isOk()) return renamed;
  std::string to = target().hostPath(toDosPath);
  auto found = files_.find(from);
  if (found != files_.end()) {
    // Copied before the erase, which invalidates `found`. The state then replaces whatever was
    // known of the target name.
    FileState state = found->second;
    files_.erase(found);
    files_[to] = state;
  } else {
    std::error_code ignored;
    // A file not met before was on the disk before the run, so its whole length counts as flushed.
    files_[to] = FileState{std::filesystem::file_size(to, ignored), false};
  }
  return renamed;
}

Status FaultFileSystem::remove(const std::string& dosPath) {
  if (Status s = count("remove " + dosPath); !s.isOk()) return s;
  std::string host = target().hostPath(dosPath);
  Status removed = target().remove(dosPath);
  // Forgotten only on success, so that a crash does not act on a stale entry for this path.
  if (removed.isOk()) files_.erase(host);
  return removed;
}

// Directories have no entry in `files_`, so one made here survives a simulated crash.
Status FaultFileSystem::createDirectory(const std::string& dosPath) {
  if (Status s = count("mkdir " + dosPath); !s.isOk()) return s;
  return target().createDirectory(dosPath);
}

Status FaultFileSystem::removeDirectory(const std::string& dosPath) {
  if (Status s = count("rmdir " + dosPath); !s.isOk()) return s;
  return target().removeDirectory(dosPath);
}

Result<std::vector<std::string>> FaultFileSystem::list(const std::string& dosDirectory) {
  if (Status s = count("list " + dosDirectory); !s.isOk()) return s;
  return target().list(dosDirectory);
}

Result<std::int64_t> FaultFileSystem::freeSpace(const std::string& dosDirectory) {
  if (Status s = count("free " + dosDirectory); !s.isOk()) return s;
  // Zero is a usable setting, a full disk; a negative value means that the real figure is asked
  // for.
  if (freeSpace_ >= 0) return freeSpace_;
  return target().freeSpace(dosDirectory);
}

Status FaultFileSystem::syncDirectory(const std::string& dosDirectory) {
  if (Status s = count("syncdir " + dosDirectory); !s.isOk()) return s;
  Status synced = target().syncDirectory(dosDirectory);
  if (!synced.isOk()) return synced;
  std::filesystem::path directory =
      std::filesystem::path(target().hostPath(dosDirectory)).lexically_normal();
  for (auto& [hostPath, state] : files_) {
    std::filesystem::path parent = std::filesystem::path(hostPath).parent_path().lexically_normal();
    // Clears the mark for direct children only, and the second comparison matches a directory path
    // that ends in a separator. Lengths are untouched: a new file whose directory was flushed but
    // which was never synced survives a crash with 0 bytes.
    if (parent == directory || parent / "" == directory) state.createdSinceDirectoryFlush = false;
  }
  return synced;
}

Result<std::unique_ptr<DirectoryLock>> FaultFileSystem::lockDirectory(
    const std::string& dosDirectory, LockMode mode) {
  const char* how = mode == LockMode::kShared ? " shared" : " exclusive";
  if (Status s = count("lock " + dosDirectory + how); !s.isOk()) return s;
  return target().lockDirectory(dosDirectory, mode);
}

int firstOperation(const std::vector<std::string>& log, const std::string& what, int after) {
  for (const std::string& line : log) {
    // stoi reads the leading number and stops at the space. For lines "3 open A" and "7 open A",
    // searching "open A" after 3 gives 7. The search covers the whole line, its number included.
    const int number = std::stoi(line);
    if (number > after && line.find(what) != std::string::npos) return number;
  }
  return 0;
}

// Unlike entryKind, passes an injected failure on to the caller as an error.
Result<EntryKind> FaultFileSystem::lookUp(const std::string& dosPath) {
  if (Status s = count("lookup " + dosPath); !s.isOk()) return s;
  return target().lookUp(dosPath);
}

Result<std::int64_t> FaultFileSystem::blockSize(const std::string& dosDirectory) {
  if (Status s = count("blocks " + dosDirectory); !s.isOk()) return s;
  if (blockSize_ > 0) return blockSize_;
  return target().blockSize(dosDirectory);
}

Result<OwnerCarried> FaultFileSystem::carryOwner(const std::string& modelDosPath,
                                                 const std::string& dosPath) {
  if (Status s = count("own " + modelDosPath + " " + dosPath); !s.isOk()) return s;
  return target().carryOwner(modelDosPath, dosPath);
}

}  // namespace voziza::testing
