#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos_error.h"
#include "platform/dos_path.h"

namespace voziza {
namespace {

constexpr std::int64_t kLargestFreeSpace = 2147483647;

std::string join(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

EntryKind kindOf(const struct stat& info) {
  return S_ISDIR(info.st_mode) ? EntryKind::kDirectory : EntryKind::kFile;
}

EntryKind kindOf(const std::string& hostPath) {
  struct stat info;
  if (::stat(hostPath.c_str(), &info) != 0) return EntryKind::kNone;
  return kindOf(info);
}

class PosixFile final : public File {
 public:
  PosixFile(int descriptor, std::string path) : descriptor_(descriptor), path_(std::move(path)) {}
  ~PosixFile() override {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  Result<std::size_t> readAt(std::uint64_t offset, std::uint8_t* data, std::size_t count) override {
    std::size_t done = 0;
    while (done < count) {
      ssize_t got =
          ::pread(descriptor_, data + done, count - done, static_cast<off_t>(offset + done));
      if (got < 0) {
        if (errno == EINTR) continue;
        return error("cannot read");
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

  Result<std::size_t> writeAt(std::uint64_t offset, const std::uint8_t* data,
                              std::size_t count) override {
    std::size_t done = 0;
    while (done < count) {
      ssize_t put =
          ::pwrite(descriptor_, data + done, count - done, static_cast<off_t>(offset + done));
      if (put < 0) {
        if (errno == EINTR) continue;
        if (done > 0 && (errno == ENOSPC || errno == EDQUOT)) break;
        return error("cannot write");
      }
      if (put == 0) break;
      done += static_cast<std::size_t>(put);
    }
    return done;
  }

  Result<std::uint64_t> size() override {
    struct stat info;
    if (::fstat(descriptor_, &info) != 0) return error("cannot take the size of");
    return static_cast<std::uint64_t>(info.st_size);
  }

  Status truncate(std::uint64_t length) override {
    while (::ftruncate(descriptor_, static_cast<off_t>(length)) != 0) {
      if (errno != EINTR) return error("cannot set the length of");
    }
    return Status::ok();
  }

  Status sync() override {
    if (::fsync(descriptor_) != 0) return error("cannot flush");
    return Status::ok();
  }

  Status close() override {
    int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0) return error("cannot close");
    return Status::ok();
  }

  const std::string& path() const override { return path_; }

 private:
  Status error(const char* what) const {
    int hostErrno = errno;
    return Status::error(dosErrorFromErrno(hostErrno),
                         std::string(what) + " " + path_ + ": " + std::strerror(hostErrno));
  }

  int descriptor_;
  std::string path_;
};

}  // namespace

PosixFileSystem::PosixFileSystem(const Environment& environment, std::string workingDirectory)
    : drives_(environment), workingDirectory_(std::move(workingDirectory)) {}

std::string PosixFileSystem::hostWorkingDirectory() const {
  if (!workingDirectory_.empty()) return workingDirectory_;
  char buffer[4096];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return "/";
  return buffer;
}

std::string PosixFileSystem::currentDirectory() {
  return drives_.dosFormOf(hostWorkingDirectory());
}

bool PosixFileSystem::absoluteComponents(const std::string& dosPath, std::string& hostBase,
                                         std::vector<std::string>& components, char& drive) {
  DosPath parsed = parseDosPath(dosPath);
  std::vector<std::string> all;
  drive = 0;
  auto onDriveOf = [&](const std::string& dosDirectory) {
    DosPath current = parseDosPath(dosDirectory);
    if (current.base == DosPath::Base::kDriveRoot) {
      drive = current.drive;
      hostBase = drives_.root(drive).value_or("/");
    } else {
      hostBase = "/";
    }
    return current.components;
  };
  switch (parsed.base) {
    case DosPath::Base::kHostRoot:
      hostBase = "/";
      break;
    case DosPath::Base::kDriveRoot: {
      drive = parsed.drive;
      std::optional<std::string> root = drives_.root(drive);
      if (!root) return false;
      hostBase = *root;
      break;
    }
    case DosPath::Base::kCurrentDriveRoot:
      onDriveOf(currentDirectory());
      break;
    case DosPath::Base::kCurrentDirectory:
      all = onDriveOf(currentDirectory());
      break;
  }
  all.insert(all.end(), parsed.components.begin(), parsed.components.end());
  components = normalizeComponents(all);
  return true;
}

PosixFileSystem::Resolved PosixFileSystem::resolve(const std::string& dosPath) {
  Resolved resolved;
  std::string current;
  std::vector<std::string> components;
  char drive = 0;
  if (!absoluteComponents(dosPath, current, components, drive)) {
    resolved.noDrive = true;
    resolved.host = dosPath;
    return resolved;
  }
  // Most names are there as written: then each component matches exactly,
  // which is what the walk below would find, in one system call instead of
  // one per component. Else, when the directory is there as written, only
  // the last name needs the folded lookup.
  if (!components.empty()) {
    std::string directory = current;
    for (std::size_t i = 0; i + 1 < components.size(); ++i)
      directory = join(directory, components[i]);
    const std::string exact = join(directory, components.back());
    struct stat info;
    if (::stat(exact.c_str(), &info) == 0) {
      resolved.host = exact;
      resolved.kind = kindOf(info);
      resolved.directoryExists = true;
      return resolved;
    }
    if (::stat(directory.c_str(), &info) == 0) {
      const bool isDirectory = S_ISDIR(info.st_mode);
      const std::string match =
          isDirectory ? foldedNames_.match(directory, info, components.back()) : std::string();
      if (match.empty()) {
        resolved.host = exact;
        resolved.directoryExists = isDirectory;
      } else {
        resolved.host = join(directory, match);
        resolved.kind = kindOf(resolved.host);
        resolved.directoryExists = true;
      }
      return resolved;
    }
  }
  for (std::size_t i = 0; i < components.size(); ++i) {
    bool last = i + 1 == components.size();
    std::string exact = join(current, components[i]);
    if (kindOf(exact) != EntryKind::kNone) {
      current = exact;
      continue;
    }
    std::string match = foldedNames_.match(current, components[i]);
    if (!match.empty()) {
      current = join(current, match);
      continue;
    }
    // Not there: the rest of the path as written.
    resolved.directoryExists = last && kindOf(current) == EntryKind::kDirectory;
    for (std::size_t j = i; j < components.size(); ++j)
      current = join(current, components[j]);
    resolved.host = current;
    return resolved;
  }
  resolved.host = current;
  resolved.kind = kindOf(current);
  resolved.directoryExists = true;
  return resolved;
}

Status PosixFileSystem::failure(int hostErrno, const std::string& what, const std::string& dosPath,
                                const Resolved& resolved) const {
  return Status::error(dosErrorFromErrno(hostErrno), what + " " + dosPath + " (" + resolved.host +
                                                         "): " + std::strerror(hostErrno));
}

Status PosixFileSystem::notFound(const std::string& what, const std::string& dosPath,
                                 const Resolved& resolved) const {
  if (resolved.noDrive) {
    return Status::error(dos::kPathNotFound, what + " " + dosPath + ": its drive is not mapped");
  }
  int code = resolved.directoryExists ? dos::kFileNotFound : dos::kPathNotFound;
  const char* reason = resolved.directoryExists ? "no such file" : "no such directory";
  return Status::error(code, what + " " + dosPath + " (" + resolved.host + "): " + reason);
}

EntryKind PosixFileSystem::entryKind(const std::string& dosPath) {
  return resolve(dosPath).kind;
}

Result<std::unique_ptr<File>> PosixFileSystem::open(const std::string& dosPath, OpenMode mode) {
  Resolved resolved = resolve(dosPath);
  if (resolved.kind == EntryKind::kNone) return notFound("cannot open", dosPath, resolved);
  if (resolved.kind == EntryKind::kDirectory)
    return failure(EISDIR, "cannot open", dosPath, resolved);
  int flags = (mode == OpenMode::kReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC;
  int descriptor = ::open(resolved.host.c_str(), flags);
  if (descriptor < 0) return failure(errno, "cannot open", dosPath, resolved);
  return std::unique_ptr<File>(std::make_unique<PosixFile>(descriptor, dosPath));
}

Result<std::unique_ptr<File>> PosixFileSystem::create(const std::string& dosPath) {
  Resolved resolved = resolve(dosPath);
  if (resolved.kind == EntryKind::kDirectory) {
    return failure(EISDIR, "cannot create", dosPath, resolved);
  }
  if (resolved.kind == EntryKind::kNone && !resolved.directoryExists) {
    return notFound("cannot create", dosPath, resolved);
  }
  int descriptor = ::open(resolved.host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) return failure(errno, "cannot create", dosPath, resolved);
  return std::unique_ptr<File>(std::make_unique<PosixFile>(descriptor, dosPath));
}

Status PosixFileSystem::rename(const std::string& fromDosPath, const std::string& toDosPath) {
  Resolved from = resolve(fromDosPath);
  if (from.kind == EntryKind::kNone) return notFound("cannot rename", fromDosPath, from);
  Resolved to = resolve(toDosPath);
  if (to.kind != EntryKind::kNone) {
    return Status::error(dos::kAccessDenied, "cannot rename " + fromDosPath + " to " + toDosPath +
                                                 ": " + toDosPath + " exists (" + to.host + ")");
  }
  if (!to.directoryExists) return notFound("cannot rename to", toDosPath, to);
  if (::renameat2(AT_FDCWD, from.host.c_str(), AT_FDCWD, to.host.c_str(), RENAME_NOREPLACE) == 0) {
    return Status::ok();
  }
  if (errno != EINVAL && errno != ENOSYS) return failure(errno, "cannot rename", fromDosPath, from);
  // A file system without no-replace renames: a hard link never replaces either.
  if (::link(from.host.c_str(), to.host.c_str()) != 0) {
    return failure(errno, "cannot rename", fromDosPath, from);
  }
  if (::unlink(from.host.c_str()) != 0) return failure(errno, "cannot rename", fromDosPath, from);
  return Status::ok();
}

Status PosixFileSystem::remove(const std::string& dosPath) {
  Resolved resolved = resolve(dosPath);
  if (resolved.kind == EntryKind::kNone) return notFound("cannot delete", dosPath, resolved);
  if (resolved.kind == EntryKind::kDirectory) {
    return failure(EISDIR, "cannot delete", dosPath, resolved);
  }
  if (::unlink(resolved.host.c_str()) != 0)
    return failure(errno, "cannot delete", dosPath, resolved);
  return Status::ok();
}

Result<std::vector<std::string>> PosixFileSystem::list(const std::string& dosDirectory) {
  Resolved resolved = resolve(dosDirectory);
  if (resolved.kind != EntryKind::kDirectory)
    return notFound("cannot list", dosDirectory, resolved);
  DIR* listing = ::opendir(resolved.host.c_str());
  if (listing == nullptr) return failure(errno, "cannot list", dosDirectory, resolved);
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(listing)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

Result<std::int64_t> PosixFileSystem::freeSpace(const std::string& dosDirectory) {
  Resolved resolved = resolve(dosDirectory);
  if (resolved.kind != EntryKind::kDirectory) {
    return notFound("cannot measure free space of", dosDirectory, resolved);
  }
  struct statvfs info;
  if (::statvfs(resolved.host.c_str(), &info) != 0) {
    return failure(errno, "cannot measure free space of", dosDirectory, resolved);
  }
  long double bytes = static_cast<long double>(info.f_bavail) * info.f_frsize;
  if (bytes > kLargestFreeSpace) return kLargestFreeSpace;
  return static_cast<std::int64_t>(bytes);
}

Status PosixFileSystem::syncDirectory(const std::string& dosDirectory) {
  Resolved resolved = resolve(dosDirectory);
  if (resolved.kind != EntryKind::kDirectory)
    return notFound("cannot flush", dosDirectory, resolved);
  int descriptor = ::open(resolved.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return failure(errno, "cannot flush", dosDirectory, resolved);
  int result = ::fsync(descriptor);
  int hostErrno = errno;
  ::close(descriptor);
  if (result != 0) return failure(hostErrno, "cannot flush", dosDirectory, resolved);
  return Status::ok();
}

std::string PosixFileSystem::hostPath(const std::string& dosPath) {
  return resolve(dosPath).host;
}

std::string PosixFileSystem::driveVariable(const std::string& dosPath) {
  return DriveMap::variableForPath(dosPath, currentDirectory());
}

namespace {

// flock() on the directory itself: held by the open descriptor, so it goes
// when the descriptor is closed or the process ends, however it ends.
class PosixDirectoryLock final : public DirectoryLock {
 public:
  explicit PosixDirectoryLock(int descriptor) : descriptor_(descriptor) {}
  ~PosixDirectoryLock() override { ::close(descriptor_); }
  PosixDirectoryLock(const PosixDirectoryLock&) = delete;
  PosixDirectoryLock& operator=(const PosixDirectoryLock&) = delete;

 private:
  int descriptor_;
};

}  // namespace

Result<std::unique_ptr<DirectoryLock>> PosixFileSystem::lockDirectory(
    const std::string& dosDirectory, LockMode mode) {
  Resolved resolved = resolve(dosDirectory);
  if (resolved.noDrive) return notFound("cannot lock", dosDirectory, resolved);
  if (resolved.kind != EntryKind::kDirectory) {
    const char* reason =
        resolved.kind == EntryKind::kFile ? "a file, not a directory" : "no such directory";
    return Status::error(dos::kPathNotFound,
                         "cannot lock " + dosDirectory + " (" + resolved.host + "): " + reason);
  }
  int descriptor = ::open(resolved.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return failure(errno, "cannot lock", dosDirectory, resolved);
  const int operation = (mode == LockMode::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  while (::flock(descriptor, operation) != 0) {
    const int hostErrno = errno;
    if (hostErrno == EINTR) continue;
    ::close(descriptor);
    if (hostErrno == EWOULDBLOCK) {
      return Status::error(dos::kLockViolation, "cannot lock " + dosDirectory + " (" +
                                                    resolved.host +
                                                    "): another program holds its lock");
    }
    return failure(hostErrno, "cannot lock", dosDirectory, resolved);
  }
  return std::unique_ptr<DirectoryLock>(std::make_unique<PosixDirectoryLock>(descriptor));
}

}  // namespace voziza
