// The file-system seam: every file operation of the program goes through it.
//
// Paths are DOS paths as the board writes them (C:\ZEPH\DATA\ZPUSER.DAT); the
// real implementation maps them onto host directories (posix_file_system.h).
// Calls are plain system calls: buffering is the record layer's business, so a
// fault-injecting implementation sees, counts and can fail each real I/O.
//
// Contracts that every implementation keeps:
//  - names are matched as DOS matches them: an exact match first, else the
//    first directory entry in byte order that is equal with a-z folded to A-Z;
//  - create keeps the spelling of an existing entry that matches that way;
//  - rename never replaces: a target that exists in any letter case fails
//    with DOS error 5;
//  - failures carry DOS error numbers (dos_error.h).
//
// Only the lookUp below tells an entry that is absent from one that cannot
// be looked for; entryKind reads both as "no such entry", as DOS's test does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/status.h"

namespace voziza {

enum class EntryKind { kNone, kFile, kDirectory };

enum class OpenMode { kReadOnly, kReadWrite };

// Shared locks go together; an exclusive one goes alone.
enum class LockMode { kShared, kExclusive };

// An advisory lock on a directory, held until this object is destroyed or
// its process ends: a crash leaves nothing to clean up. It keeps out only
// the programs that ask for the same lock; nobody else is stopped.
class DirectoryLock {
 public:
  virtual ~DirectoryLock() = default;
};

// What became of a file's owner when another file's was carried over to it.
struct OwnerCarried {
  // The file has the owner, group and permission bits asked for. When this
  // process may not give it that owner or group (only root gives files
  // away), it keeps what it may; `now` and `wanted` then say what it has and
  // what it was to have, as "sysop:users, mode 0660".
  bool complete = true;
  std::string now;
  std::string wanted;
};

// An open file. Offsets are byte offsets; nothing is buffered.
class File {
 public:
  virtual ~File() = default;
  // Reads up to `count` bytes at `offset`; fewer only at the end of the file.
  virtual Result<std::size_t> readAt(std::uint64_t offset, std::uint8_t* data,
                                     std::size_t count) = 0;
  // Writes `count` bytes at `offset`, growing the file as needed; a count
  // below `count` means the disk is full.
  virtual Result<std::size_t> writeAt(std::uint64_t offset, const std::uint8_t* data,
                                      std::size_t count) = 0;
  virtual Result<std::uint64_t> size() = 0;
  // Sets the file's length: the bytes from `length` on are gone (a larger
  // length adds zero bytes).
  virtual Status truncate(std::uint64_t length) = 0;
  // Flushes the file's data to the disk.
  virtual Status sync() = 0;
  // Has the system start writing the file's data to the disk and returns
  // without waiting, so that the sync() that must follow waits less. It
  // promises nothing: only sync() tells that the data is on the disk.
  virtual Status startSync() { return Status::ok(); }
  virtual Status close() = 0;
  // The DOS path the file was opened under, for messages.
  virtual const std::string& path() const = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // What the entry of that name is, if any ("file exists" of the kit counts
  // any entry, directories included).
  virtual EntryKind entryKind(const std::string& dosPath) = 0;
  virtual Result<std::unique_ptr<File>> open(const std::string& dosPath, OpenMode mode) = 0;
  // Creates the file empty, or empties an existing one, open for reading and writing.
  virtual Result<std::unique_ptr<File>> create(const std::string& dosPath) = 0;
  virtual Status rename(const std::string& fromDosPath, const std::string& toDosPath) = 0;
  virtual Status remove(const std::string& dosPath) = 0;
  // The names in a directory, in byte order.
  virtual Result<std::vector<std::string>> list(const std::string& dosDirectory) = 0;
  // Free bytes on the file system that holds the directory, as DOS reports
  // them: clamped to 2,147,483,647 so that signed 32-bit comparisons hold.
  virtual Result<std::int64_t> freeSpace(const std::string& dosDirectory) = 0;
  // Flushes the directory's entries (creations, renames, deletions) to disk.
  virtual Status syncDirectory(const std::string& dosDirectory) = 0;

  // The current drive and directory in DOS form (C:\HOME\SYSOP, C:\ for the
  // root), or the host path itself when no drive holds it.
  virtual std::string currentDirectory() = 0;
  // Where a DOS path lands on the host and which variable maps its drive,
  // for the lines that tell a sysop where the program looked.
  virtual std::string hostPath(const std::string& dosPath) = 0;
  virtual std::string driveVariable(const std::string& dosPath) = 0;

  // Takes an advisory lock on the directory without waiting. It puts no
  // file in the directory. When another holder keeps it from being had, the
  // failure is dos::kLockViolation; any other failure has its own number (a
  // missing directory, or a file in its place, is dos::kPathNotFound).
  virtual Result<std::unique_ptr<DirectoryLock>> lockDirectory(const std::string& dosDirectory,
                                                               LockMode mode) = 0;
  // What the entry of that name is, as entryKind says, except that a lookup
  // that cannot tell fails with its DOS error: a directory on the way that
  // cannot be searched or read, a failing disk, no descriptor left. kNone
  // means that the entry is not there (ENOENT, ENOTDIR) or that its drive is
  // not mapped.
  virtual Result<EntryKind> lookUp(const std::string& dosPath) = 0;
  // The block size of the file system that holds the directory: files take
  // its free space in whole blocks.
  virtual Result<std::int64_t> blockSize(const std::string& dosDirectory) = 0;
  // Gives the file `dosPath` the owner, group and permission bits (read,
  // write and execute for owner, group and others) of the file
  // `modelDosPath`. Fails only when either file cannot be looked at or
  // changed; an owner or group that this process may not give is no failure
  // (see OwnerCarried).
  virtual Result<OwnerCarried> carryOwner(const std::string& modelDosPath,
                                          const std::string& dosPath) = 0;
  // Whether this process may create, rename and delete entries in the
  // directory, as the system's own permission check answers it (root passes
  // it whatever the mode bits say; a read-only mount fails it for everyone).
  // Fails only when the directory cannot be found or looked at.
  virtual Result<bool> mayChangeEntries(const std::string& dosDirectory) = 0;
  // Creates an empty directory. An entry of that name (in any letter case)
  // fails with DOS error 5, as rename's target does, so that two programs
  // never take the same new directory.
  virtual Status createDirectory(const std::string& dosPath) = 0;
  // Removes an empty directory; one that holds anything fails with error 5.
  virtual Status removeDirectory(const std::string& dosPath) = 0;
  // Lets go of what is kept to look names up fast (directories' names and
  // what watches them), for a program that looks up no more names for a
  // while: let go early, it costs nothing when the program ends. Later
  // lookups are as right as ever, but slower until they have read a
  // directory often enough for its names to be kept again.
  virtual void letGoOfKeptNames() {}
};

}  // namespace voziza
