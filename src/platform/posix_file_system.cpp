/*
 * Carries out file operations on DOS-style paths through POSIX calls. Most operations first pass
 * their path through resolve(), which finds the host root, tries the names as written and then in
 * other letter cases, and returns the host path, the entry's kind and what went wrong. The
 * operation then acts on that host path and turns a failing errno into a Status with a DOS error
 * code and a message. Two caches live on between calls: the host path of the last directory, and
 * the folded names of directories. Open files and directory locks are objects that own their
 * descriptor.
 */
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/directory_names.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"

namespace voziza {
namespace {

// The largest signed 32-bit value: freeSpace() reports no more than this, however much room the
// disk has.
constexpr std::int64_t kLargestFreeSpace = 2147483647;

// A root already ends in a separator, so "/" and "data" give "/data", not "//data". An empty
// directory gives the bare name.
std::string join(const std::string& directory, const std::string& name) {
  std::string path;
  path.reserve(directory.size() + 1 + name.size());
  path += directory;
  if (!directory.empty() && directory.back() != '/') path += '/';
  path += name;
  return path;
}

// Whatever is not a directory counts as a file, devices and pipes included.
EntryKind kindOf(const struct stat& info) {
  return S_ISDIR(info.st_mode) ? EntryKind::kDirectory : EntryKind::kFile;
}

// Whether a failed lookup means that the entry is not there, rather than
// that nobody can tell.
bool isAbsence(int hostErrno) {
  // ENOTDIR means that a name on the way is a file, so nothing can exist below it.
  return hostErrno == ENOENT || hostErrno == ENOTDIR;
}

// What stat() says of a host path: the entry's kind, kNone when it is not
// there, or the errno of a failure that leaves that unknown.
struct Lookup {
  EntryKind kind = EntryKind::kNone;
  int error = 0;
};

// stat() follows symbolic links: a link counts as what it points to, and a dangling one as absent.
Lookup lookAt(const std::string& hostPath) {
  struct stat info;
  if (::stat(hostPath.c_str(), &info) == 0) return {kindOf(info), 0};
  const int error = errno;
  return {EntryKind::kNone, isAbsence(error) ? 0 : error};
}

// "sysop:users, mode 0660": by name where the host has one, else by number.
std::string ownerText(const struct stat& info) {
  std::string user = std::to_string(info.st_uid);
  std::string group = std::to_string(info.st_gid);
  // Both lookups share this buffer, which works because the user name is copied into its string
  // before the group lookup overwrites it. A lookup that fails leaves the number in place.
  std::vector<char> buffer(16384);
  struct passwd account;
  struct passwd* foundAccount = nullptr;
  if (::getpwuid_r(info.st_uid, &account, buffer.data(), buffer.size(), &foundAccount) == 0 &&
      foundAccount != nullptr) {
    user = foundAccount->pw_name;
  }
  struct group entry;
  struct group* foundGroup = nullptr;
  if (::getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &foundGroup) == 0 &&
      foundGroup != nullptr) {
    group = foundGroup->gr_name;
  }
  char mode[8];
  // The mask leaves at most four octal digits, so the text and its terminator fit the array.
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
  return user + ":" + group + ", mode " + mode;
}

// A change of owner or mode that this process may not make, or that the
// file system cannot keep (a FAT disk, where every file has the mount's).
bool isRefusedOwnership(int hostErrno) {
  return hostErrno == EPERM || hostErrno == EINVAL || hostErrno == EOPNOTSUPP;
}

// Owns the descriptor and closes it in close() or else in the destructor. Reads and writes name
// their own offset, so there is no file position to keep between calls. The path serves for
// messages and is the DOS path that the caller gave.
class PosixFile final : public File {
 public:
  PosixFile(int descriptor, std::string path) : descriptor_(descriptor), path_(std::move(path)) {}
  ~PosixFile() override {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  // Loops because pread() may deliver less than was asked for. A short count means that the file
  // ended: 100 bytes asked for at offset 450 of a 512-byte file give 62.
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
        // When the disk or quota fills up half way, the short count tells the caller how much went
        // in. With nothing written yet, the same errno is reported as an error.
        if (done > 0 && (errno == ENOSPC || errno == EDQUOT)) break;
        return error("cannot write");
      }
      // A write that takes nothing would otherwise keep the loop running for ever.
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
    // A length beyond the present end makes the file longer, with zero bytes in the new part.
    while (::ftruncate(descriptor_, static_cast<off_t>(length)) != 0) {
      if (errno != EINTR) return error("cannot set the length of");
    }
    return Status::ok();
  }

  Status sync() override {
    if (::fsync(descriptor_) != 0) return error("cannot flush");
    return Status::ok();
  }

  Status startSync() override {
    // Offset 0 with length 0 covers the whole file. The call starts writing changed pages without
    // waiting for them and leaves out the file's metadata, so sync() is still needed before the
    // data can be relied on after a crash.
    if (::sync_file_range(descriptor_, 0, 0, SYNC_FILE_RANGE_WRITE) != 0)
      return error("cannot start flushing");
    return Status::ok();
  }

  Status close() override {
    int descriptor = descriptor_;
    // Cleared before the call so that the destructor does not close the number a second time, even
    // when close() reports an error; by then the number may belong to another file.
    descriptor_ = -1;
    if (::close(descriptor) != 0) return error("cannot close");
    return Status::ok();
  }

  const std::string& path() const override { return path_; }

 private:
  Status error(const char* what) const {
    // Must run right after the failing call. errno is copied first because building the message
    // may change it.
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

// A directory given to the constructor stands in for the process's own, which is asked for afresh
// on each call. When getcwd() fails, for instance because the directory was deleted, the host's
// root is used.
std::string PosixFileSystem::hostWorkingDirectory() const {
  if (!workingDirectory_.empty()) return workingDirectory_;
  char buffer[4096];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return "/";
  return buffer;
}

std::string PosixFileSystem::currentDirectory() {
  return drives_.dosFormOf(hostWorkingDirectory());
}

// Turns a DOS path into a host directory to start from and the names below it, without testing
// whether they exist. `drive` is the drive's letter, or 0 when the path leads to no drive. Returns
// false when the path names a drive that has no root; hostBase and components are then not set.
// With D: mapped to /srv/d, the path D:\A\B gives /srv/d and the names A and B.
bool PosixFileSystem::absoluteComponents(const std::string& dosPath, std::string& hostBase,
                                         std::vector<std::string>& components, char& drive) {
  DosPath parsed = parseDosPath(dosPath);
  std::vector<std::string> all;
  drive = 0;
  // Sets hostBase, and the drive if there is one, from a current directory, and returns the names
  // that lead to it from there.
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
      // Called just to set the drive and its root: the path starts at that root, so the names of
      // the current directory are dropped.
      onDriveOf(currentDirectory());
      break;
    case DosPath::Base::kCurrentDirectory:
      all = onDriveOf(currentDirectory());
      break;
  }
  all.insert(all.end(), parsed.components.begin(), parsed.components.end());
  // Normalized after joining, so that the current directory's names and the path's own are treated
  // as one list.
  components = normalizeComponents(all);
  return true;
}

// Gives the host path of the directory that holds the path's last name, and puts that name into
// `name`; null means that the caller must take the path apart itself. The pointer leads into the
// cache, so a later call for another directory changes what it points to. The path is built from
// text alone, and the caller has to test whether it exists.
const std::string* PosixFileSystem::lastDirectoryOf(const std::string& dosPath, std::string& name) {
  // Only a path from the root of a drive or of the host: the current
  // directory plays no part in its host directory.
  const bool fromRoot =
      !dosPath.empty() && (dosPath[0] == '/' || (dosPath.size() >= 2 && dosPath[1] == ':' &&
                                                 ((dosPath[0] >= 'A' && dosPath[0] <= 'Z') ||
                                                  (dosPath[0] >= 'a' && dosPath[0] <= 'z'))));
  if (!fromRoot) return nullptr;
  // Past the last separator of either kind.
  const auto* backslash = static_cast<const char*>(::memrchr(dosPath.data(), '\\', dosPath.size()));
  const auto* slash = static_cast<const char*>(::memrchr(dosPath.data(), '/', dosPath.size()));
  // The later separator of the two kinds wins: in C:\A/B that is the slash, which leaves B as the
  // name.
  const char* last =
      backslash == nullptr || (slash != nullptr && slash > backslash) ? slash : backslash;
  if (last == nullptr) return nullptr;
  const auto separator = static_cast<std::size_t>(last - dosPath.data()) + 1;
  const std::string_view lastName = std::string_view(dosPath).substr(separator);
  // An empty last name means that the text ends in a separator, and "." or ".." names no entry of
  // its own in that directory. Such paths need all their components.
  if (lastName.empty() || lastName == "." || lastName == "..") return nullptr;
  const std::string_view directoryText = std::string_view(dosPath).substr(0, separator);
  if (!lastDirectory_.valid || lastDirectory_.dosText != directoryText) {
    std::string base;
    std::vector<std::string> components;
    char drive = 0;
    if (!absoluteComponents(dosPath, base, components, drive) || components.empty()) return nullptr;
    for (std::size_t i = 0; i + 1 < components.size(); ++i)
      base = join(base, components[i]);
    lastDirectory_ = {true, std::string(directoryText), std::move(base)};
  }
  name.assign(lastName);
  return &lastDirectory_.host;
}

// An absent entry is not an error here: the kind stays kNone, host is the path the entry would
// have, and directoryExists tells whether its directory is there to create it in. A drive without
// a root sets noDrive, and a failed lookup sets lookupError and failedAt. Callers that need the
// entry hand the result to notFound(), which tells these cases apart.
PosixFileSystem::Resolved PosixFileSystem::resolve(const std::string& dosPath) {
  Resolved resolved;
  std::string current;
  std::vector<std::string> components;
  char drive = 0;
  // A lookup that cannot tell leaves the rest of the path as written.
  auto unknown = [&](const std::string& host, int error, const std::string& failedAt) {
    // The kind stays kNone, which leads callers to notFound(), where the kept errno becomes the
    // reason in the message.
    resolved.host = host;
    resolved.lookupError = error;
    resolved.failedAt = failedAt;
    return resolved;
  };
  // Most names are there as written: then each component matches exactly,
  // which is what the walk below would find, in one system call instead of
  // one per component. Else, when the directory is there as written, only
  // the last name needs the folded lookup. A pack looks up many names in
  // one directory after the other: its host path is made once for them.
  std::string name;
  const std::string* known = lastDirectoryOf(dosPath, name);
  std::string walked;
  bool split = known != nullptr;
  if (!split) {
    if (!absoluteComponents(dosPath, current, components, drive)) {
      resolved.noDrive = true;
      resolved.host = dosPath;
      return resolved;
    }
    // Without components the path is the root itself: there is no last name to split off, and the
    // code after the walk looks at the base directly.
    if (!components.empty()) {
      walked = current;
      for (std::size_t i = 0; i + 1 < components.size(); ++i)
        walked = join(walked, components[i]);
      name = components.back();
      split = true;
    }
  }
  if (split) {
    const std::string& directory = known != nullptr ? *known : walked;
    std::string exact = join(directory, name);
    struct stat info;
    if (::stat(exact.c_str(), &info) == 0) {
      resolved.host = std::move(exact);
      resolved.kind = kindOf(info);
      resolved.directoryExists = true;
      return resolved;
    }
    // An errno such as EACCES leaves open whether the name exists, so no other spelling is tried
    // in its place.
    if (!isAbsence(errno)) return unknown(exact, errno, exact);
    if (::stat(directory.c_str(), &info) == 0) {
      const bool isDirectory = S_ISDIR(info.st_mode);
      const FoldedMatch match =
          isDirectory ? foldedNames_.match(directory, info, name) : FoldedMatch{};
      if (match.error != 0) return unknown(exact, match.error, directory);
      // No spelling of the name is there, so the path as written is where a new entry would go. If
      // the supposed directory is really a file, directoryExists comes out false.
      if (match.name.empty()) {
        resolved.host = exact;
        resolved.directoryExists = isDirectory;
      } else {
        resolved.host = join(directory, match.name);
        // What the directory's listing says needs no stat() of its own.
        const Lookup found = match.kindKnown ? Lookup{match.kind, 0} : lookAt(resolved.host);
        if (found.error != 0) return unknown(resolved.host, found.error, resolved.host);
        resolved.kind = found.kind;
        resolved.directoryExists = true;
      }
      return resolved;
    }
    // The walk below starts from the path's components.
    if (components.empty() && !absoluteComponents(dosPath, current, components, drive)) {
      resolved.noDrive = true;
      resolved.host = dosPath;
      return resolved;
    }
  }
  // Reached for a root, or when the directory is not there as written. Each name is taken as
  // written if it exists so, and by its folded match otherwise; an exact name thus wins over one
  // that differs in case. For DATA\A.TXT below /srv, with /srv/data/a.txt on the disk, DATA leads
  // to data and then A.TXT to a.txt.
  for (std::size_t i = 0; i < components.size(); ++i) {
    bool last = i + 1 == components.size();
    std::string exact = join(current, components[i]);
    const Lookup asWritten = lookAt(exact);
    if (asWritten.error != 0) return unknown(exact, asWritten.error, exact);
    if (asWritten.kind != EntryKind::kNone) {
      current = exact;
      continue;
    }
    const FoldedMatch match = foldedNames_.match(current, components[i]);
    if (match.error != 0) return unknown(exact, match.error, current);
    if (!match.name.empty()) {
      current = join(current, match.name);
      continue;
    }
    // Not there: the rest of the path as written.
    resolved.directoryExists = last && lookAt(current).kind == EntryKind::kDirectory;
    // Up to here `current` has the spelling found on the disk; the missing rest keeps the
    // caller's. If a directory on the way is what is missing, directoryExists is false, and
    // create() reports the directory.
    for (std::size_t j = i; j < components.size(); ++j)
      current = join(current, components[j]);
    resolved.host = current;
    return resolved;
  }
  // The loop keeps the path but not the kind, so the entry found is looked at once more.
  const Lookup found = lookAt(current);
  if (found.error != 0) return unknown(current, found.error, current);
  resolved.host = current;
  resolved.kind = found.kind;
  resolved.directoryExists = true;
  return resolved;
}

// The message shows both the path the caller gave and the host path it led to.
Status PosixFileSystem::failure(int hostErrno, const std::string& what, const std::string& dosPath,
                                const Resolved& resolved) const {
  return Status::error(dosErrorFromErrno(hostErrno), what + " " + dosPath + " (" + resolved.host +
                                                         "): " + std::strerror(hostErrno));
}

// Picks the reason in order: a failed lookup comes first because it leaves absence unproven, then
// a drive without a root, then plain absence. For absence, the code says whether the file or
// already its directory was missing.
Status PosixFileSystem::notFound(const std::string& what, const std::string& dosPath,
                                 const Resolved& resolved) const {
  if (resolved.lookupError != 0) {
    return Status::error(dosErrorFromErrno(resolved.lookupError),
                         what + " " + dosPath + " (" + resolved.host + "): cannot look into " +
                             resolved.failedAt + ": " + std::strerror(resolved.lookupError));
  }
  if (resolved.noDrive) {
    return Status::error(dos::kPathNotFound, what + " " + dosPath + ": its drive is not mapped");
  }
  int code = resolved.directoryExists ? dos::kFileNotFound : dos::kPathNotFound;
  const char* reason = resolved.directoryExists ? "no such file" : "no such directory";
  return Status::error(code, what + " " + dosPath + " (" + resolved.host + "): " + reason);
}

// A failed lookup comes back as kNone, just like an absent entry; lookUp() tells the two apart.
EntryKind PosixFileSystem::entryKind(const std::string& dosPath) {
  return resolve(dosPath).kind;
}

Result<std::unique_ptr<File>> PosixFileSystem::open(const std::string& dosPath, OpenMode mode) {
  Resolved resolved = resolve(dosPath);
  if (resolved.kind == EntryKind::kNone) return notFound("cannot open", dosPath, resolved);
  // Refused here because a read-only open() of a directory would succeed, and the trouble would
  // show up at the first read.
  if (resolved.kind == EntryKind::kDirectory)
    return failure(EISDIR, "cannot open", dosPath, resolved);
  // O_CLOEXEC keeps the descriptor from passing to programs that this process executes.
  int flags = (mode == OpenMode::kReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC;
  int descriptor = ::open(resolved.host.c_str(), flags);
  if (descriptor < 0) return failure(errno, "cannot open", dosPath, resolved);
  return std::unique_ptr<File>(std::make_unique<PosixFile>(descriptor, dosPath));
}

// Empties a file that exists and makes one that does not. A file found in another letter case is
// reused under its name on the disk, so creating A.TXT beside a.txt makes no second file.
Result<std::unique_ptr<File>> PosixFileSystem::create(const std::string& dosPath) {
  Resolved resolved = resolve(dosPath);
  if (resolved.kind == EntryKind::kDirectory) {
    return failure(EISDIR, "cannot create", dosPath, resolved);
  }
  if (resolved.kind == EntryKind::kNone && !resolved.directoryExists) {
    return notFound("cannot create", dosPath, resolved);
  }
  // A new file gets mode 0666 less the process's umask; an existing one keeps its owner and
  // permissions.
  int descriptor = ::open(resolved.host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) return failure(errno, "cannot create", dosPath, resolved);
  return std::unique_ptr<File>(std::make_unique<PosixFile>(descriptor, dosPath));
}

// The new name must be free in every letter case, so changing a.txt to A.TXT is refused: the
// lookup of the new name finds the file itself.
Status PosixFileSystem::rename(const std::string& fromDosPath, const std::string& toDosPath) {
  Resolved from = resolve(fromDosPath);
  if (from.kind == EntryKind::kNone) return notFound("cannot rename", fromDosPath, from);
  Resolved to = resolve(toDosPath);
  if (to.kind != EntryKind::kNone) {
    return Status::error(dos::kAccessDenied, "cannot rename " + fromDosPath + " to " + toDosPath +
                                                 ": " + toDosPath + " exists (" + to.host + ")");
  }
  if (!to.directoryExists) return notFound("cannot rename to", toDosPath, to);
  // With renameFallback_ set, the kernel's no-replace rename is not tried at all.
  if (!renameFallback_) {
    // The kernel tests the target and renames in one step, so a file that appeared after resolve()
    // is not overwritten.
    if (::renameat2(AT_FDCWD, from.host.c_str(), AT_FDCWD, to.host.c_str(), RENAME_NOREPLACE) ==
        0) {
      return Status::ok();
    }
    // These two can mean that the file system or the kernel does not know the flag; after any
    // other errno the fallback is not tried.
    if (errno != EINVAL && errno != ENOSYS)
      return failure(errno, "cannot rename", fromDosPath, from);
  }
  return renameWithoutNoReplace(fromDosPath, from, toDosPath, to);
}

// A file system that refuses no-replace renames (some network and FUSE
// ones): the target, found absent above in any letter case, is looked at
// once more under the very name the rename gives, right before a plain
// rename. That rename is one step on the disk, so a crash leaves the file
// under one name or the other, never under both; and it needs no hard
// links. The lock on the data directory keeps our own programs out of the
// moment between the test and the rename.
Status PosixFileSystem::renameWithoutNoReplace(const std::string& fromDosPath, const Resolved& from,
                                               const std::string& toDosPath, const Resolved& to) {
  // lstat() does not follow links, so a dangling symbolic link, which stat() reports as absent,
  // still counts as an existing target.
  struct stat existing;
  if (::lstat(to.host.c_str(), &existing) == 0) {
    return Status::error(dos::kAccessDenied, "cannot rename " + fromDosPath + " to " + toDosPath +
                                                 ": " + toDosPath + " exists (" + to.host + ")");
  }
  // ENOENT alone shows that the name is free; after another errno a plain rename might replace
  // something.
  if (errno != ENOENT) return failure(errno, "cannot rename to", toDosPath, to);
  if (::rename(from.host.c_str(), to.host.c_str()) != 0)
    return failure(errno, "cannot rename", fromDosPath, from);
  return Status::ok();
}

Status PosixFileSystem::remove(const std::string& dosPath) {
  Resolved resolved = resolve(dosPath);
  if (resolved.kind == EntryKind::kNone) return notFound("cannot delete", dosPath, resolved);
  // Directories are left to removeDirectory() and get the same error code here whatever unlink()
  // would say.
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
  // A large directory whose names are kept, and kept up to date, need not
  // be read again.
  std::vector<std::string> names;
  if (foldedNames_.keptNames(resolved.host, names)) return names;
  DIR* listing = ::opendir(resolved.host.c_str());
  if (listing == nullptr) return failure(errno, "cannot list", dosDirectory, resolved);
  // A read that fails half way is a failure, not a shorter listing: a
  // leftover or a twin name missing from it would go unseen.
  const int error =
      readNames(listing, [&](std::string_view name, unsigned char) { names.emplace_back(name); });
  ::closedir(listing);
  if (error != 0) return failure(error, "cannot list", dosDirectory, resolved);
  // The order in which a directory is read is arbitrary; sorting makes the result repeatable.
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
  // f_bavail leaves out the blocks reserved for the superuser. The product is formed in floating
  // point, where a huge disk cannot wrap it around, and then capped: 1,000,000 fragments of 4,096
  // bytes are 4,096,000,000 bytes and come back as 2,147,483,647.
  long double bytes = static_cast<long double>(info.f_bavail) * info.f_frsize;
  if (bytes > kLargestFreeSpace) return kLargestFreeSpace;
  return static_cast<std::int64_t>(bytes);
}

// A new, renamed or deleted entry is a change to its directory, so flushing the file alone does
// not make its name last through a crash.
Status PosixFileSystem::syncDirectory(const std::string& dosDirectory) {
  Resolved resolved = resolve(dosDirectory);
  if (resolved.kind != EntryKind::kDirectory)
    return notFound("cannot flush", dosDirectory, resolved);
  int descriptor = ::open(resolved.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return failure(errno, "cannot flush", dosDirectory, resolved);
  int result = ::fsync(descriptor);
  // Saved before close(), which may set errno itself.
  int hostErrno = errno;
  ::close(descriptor);
  if (result != 0) return failure(hostErrno, "cannot flush", dosDirectory, resolved);
  return Status::ok();
}

// For a drive without a root this is the DOS path unchanged; for an absent entry it is the path
// the entry would have.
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
  // A copy would close the same descriptor a second time, and the first close would not yet end
  // the lock's other owner.
  PosixDirectoryLock(const PosixDirectoryLock&) = delete;
  PosixDirectoryLock& operator=(const PosixDirectoryLock&) = delete;

 private:
  int descriptor_;
};

}  // namespace

// Does not wait: with LOCK_NB a conflicting holder makes flock() fail at once, which is reported
// as kLockViolation so that callers can tell it from other failures. Shared locks may be held side
// by side, while an exclusive one tolerates no other. The lock is advisory and binds just those
// programs that ask for it.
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

// Fails when the lookup could not tell. A drive without a root is no failure here and gives kNone.
Result<EntryKind> PosixFileSystem::lookUp(const std::string& dosPath) {
  Resolved resolved = resolve(dosPath);
  if (resolved.lookupError != 0) return notFound("cannot look for", dosPath, resolved);
  return resolved.kind;
}

Result<std::int64_t> PosixFileSystem::blockSize(const std::string& dosDirectory) {
  Resolved resolved = resolve(dosDirectory);
  if (resolved.kind != EntryKind::kDirectory) {
    return notFound("cannot measure the blocks of", dosDirectory, resolved);
  }
  struct statvfs info;
  if (::statvfs(resolved.host.c_str(), &info) != 0) {
    return failure(errno, "cannot measure the blocks of", dosDirectory, resolved);
  }
  // Free space is counted in fragments (f_frsize), and so are the files.
  const unsigned long size = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
  // At least 1, so that a caller can divide by it even if the file system reports 0 for both
  // sizes.
  return static_cast<std::int64_t>(std::max(size, 1UL));
}

Result<bool> PosixFileSystem::mayChangeEntries(const std::string& dosDirectory) {
  Resolved resolved = resolve(dosDirectory);
  if (resolved.kind != EntryKind::kDirectory) {
    return notFound("cannot test the permissions of", dosDirectory, resolved);
  }
  // Writing and searching it are what a new, renamed or deleted entry takes;
  // the effective IDs are the ones the kernel will check.
  if (::faccessat(AT_FDCWD, resolved.host.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return true;
  // These are an answer rather than a failure: permission is missing or the file system is
  // read-only.
  if (errno == EACCES || errno == EROFS || errno == EPERM) return false;
  return failure(errno, "cannot test the permissions of", dosDirectory, resolved);
}

// The owner first: a change of owner clears the set-user-ID and set-group-ID
// bits, which are not carried (only the permission bits are), and a user who
// may not give a file away may still give it one of his own groups.
Result<OwnerCarried> PosixFileSystem::carryOwner(const std::string& modelDosPath,
                                                 const std::string& dosPath) {
  const char* taking = "cannot take the owner of";
  const char* giving = "cannot give an owner to";
  Resolved model = resolve(modelDosPath);
  if (model.kind == EntryKind::kNone) return notFound(taking, modelDosPath, model);
  Resolved target = resolve(dosPath);
  if (target.kind == EntryKind::kNone) return notFound(giving, dosPath, target);
  struct stat wanted;
  struct stat now;
  if (::stat(model.host.c_str(), &wanted) != 0) return failure(errno, taking, modelDosPath, model);
  if (::stat(target.host.c_str(), &now) != 0) return failure(errno, giving, dosPath, target);
  // Cleared when a change is refused. That is no error: the result then tells what the file has
  // and what it should have had.
  bool complete = true;
  // When both IDs already agree, no chown() is made that might be refused or clear mode bits.
  if (now.st_uid != wanted.st_uid || now.st_gid != wanted.st_gid) {
    if (::chown(target.host.c_str(), wanted.st_uid, wanted.st_gid) != 0) {
      if (!isRefusedOwnership(errno)) return failure(errno, giving, dosPath, target);
      complete = false;
      // Changing both at once was refused, so the group is tried alone; the user ID -1 leaves the
      // user as it is. A refusal of this too is accepted.
      if (now.st_gid != wanted.st_gid &&
          ::chown(target.host.c_str(), static_cast<uid_t>(-1), wanted.st_gid) != 0 &&
          !isRefusedOwnership(errno)) {
        return failure(errno, giving, dosPath, target);
      }
    }
    // chown() may have changed the mode as well, so it is read again before the comparison below.
    if (::stat(target.host.c_str(), &now) != 0) return failure(errno, giving, dosPath, target);
  }
  const mode_t bits = wanted.st_mode & 0777;
  // The target's set-ID and sticky bits take part in the comparison: a target of 02660 differs
  // from a wanted 0660 and is changed, although the permissions agree.
  if ((now.st_mode & 07777) != bits && ::chmod(target.host.c_str(), bits) != 0) {
    if (!isRefusedOwnership(errno)) return failure(errno, giving, dosPath, target);
    complete = false;
  }
  if (complete) return OwnerCarried{};
  if (::stat(target.host.c_str(), &now) != 0) return failure(errno, giving, dosPath, target);
  struct stat asked = wanted;
  // Leaves the model's special bits out of the report, since they were not asked for.
  asked.st_mode = bits;
  return OwnerCarried{false, ownerText(now), ownerText(asked)};
}

// An entry of this name in any letter case, file or directory, is an error. Missing parent
// directories are not made.
Status PosixFileSystem::createDirectory(const std::string& dosPath) {
  Resolved resolved = resolve(dosPath);
  if (resolved.kind != EntryKind::kNone) {
    return Status::error(dos::kAccessDenied, "cannot create the directory " + dosPath + " (" +
                                                 resolved.host + "): it exists");
  }
  if (!resolved.directoryExists) return notFound("cannot create the directory", dosPath, resolved);
  if (::mkdir(resolved.host.c_str(), 0777) != 0)
    return failure(errno, "cannot create the directory", dosPath, resolved);
  return Status::ok();
}

Status PosixFileSystem::removeDirectory(const std::string& dosPath) {
  Resolved resolved = resolve(dosPath);
  if (resolved.kind == EntryKind::kNone)
    return notFound("cannot remove the directory", dosPath, resolved);
  // rmdir() itself refuses a file and a directory that still has entries, so the kind needs no
  // test beforehand.
  if (::rmdir(resolved.host.c_str()) != 0)
    return failure(errno, "cannot remove the directory", dosPath, resolved);
  return Status::ok();
}

}  // namespace voziza
