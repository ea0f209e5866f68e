// The real file system: DOS paths mapped onto host directories (drive_map.h),
// names looked up as DOS looks them up, and POSIX calls underneath.
#pragma once

#include <string>

#include "platform/drive_map.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/folded_names.h"

namespace voziza {

class PosixFileSystem final : public FileSystem {
 public:
  // `workingDirectory` is the host directory that relative paths start from;
  // empty means the process's working directory.
  explicit PosixFileSystem(const Environment& environment, std::string workingDirectory = {});

  EntryKind entryKind(const std::string& dosPath) override;
  Result<std::unique_ptr<File>> open(const std::string& dosPath, OpenMode mode) override;
  Result<std::unique_ptr<File>> create(const std::string& dosPath) override;
  Status rename(const std::string& fromDosPath, const std::string& toDosPath) override;
  Status remove(const std::string& dosPath) override;
  Result<std::vector<std::string>> list(const std::string& dosDirectory) override;
  Result<std::int64_t> freeSpace(const std::string& dosDirectory) override;
  Status syncDirectory(const std::string& dosDirectory) override;
  std::string currentDirectory() override;
  std::string hostPath(const std::string& dosPath) override;
  std::string driveVariable(const std::string& dosPath) override;
  Result<std::unique_ptr<DirectoryLock>> lockDirectory(const std::string& dosDirectory,
                                                       LockMode mode) override;
  Result<EntryKind> lookUp(const std::string& dosPath) override;
  Result<std::int64_t> blockSize(const std::string& dosDirectory) override;
  Result<OwnerCarried> carryOwner(const std::string& modelDosPath,
                                  const std::string& dosPath) override;
  Result<bool> mayChangeEntries(const std::string& dosDirectory) override;
  Status createDirectory(const std::string& dosPath) override;
  Status removeDirectory(const std::string& dosPath) override;
  void letGoOfKeptNames() override { foldedNames_.letGo(); }

  // For tests: renames as on a file system that refuses no-replace renames
  // (renameat2 failing with EINVAL), so that the fallback runs on any disk.
  void takeRenameFallback() { renameFallback_ = true; }

 private:
  // Where a DOS path lands: the host path of the entry found (or of the name
  // as written, when there is none) and whether the entry and its directory
  // exist. noDrive is set when the path names a drive that is not mapped.
  // lookupError is the errno of a failure that left it unknown whether the
  // entry exists (kind is kNone then), and failedAt the host path it met.
  struct Resolved {
    std::string host;
    EntryKind kind = EntryKind::kNone;
    bool directoryExists = false;
    bool noDrive = false;
    int lookupError = 0;
    std::string failedAt;
  };
  Resolved resolve(const std::string& dosPath);
  // The host path of a DOS path before any lookup, and its drive letter (0 for none).
  bool absoluteComponents(const std::string& dosPath, std::string& hostBase,
                          std::vector<std::string>& components, char& drive);
  std::string hostWorkingDirectory() const;
  // For a path from a drive's root or the host's whose last component is a
  // name: the host directory of the rest as written (valid until the next
  // call), and that name; nullptr for any other path.
  const std::string* lastDirectoryOf(const std::string& dosPath, std::string& name);
  Status failure(int hostErrno, const std::string& what, const std::string& dosPath,
                 const Resolved& resolved) const;
  Status notFound(const std::string& what, const std::string& dosPath,
                  const Resolved& resolved) const;

  Status renameWithoutNoReplace(const std::string& fromDosPath, const Resolved& from,
                                const std::string& toDosPath, const Resolved& to);

  DriveMap drives_;
  std::string workingDirectory_;
  FoldedNames foldedNames_;
  // The directory part of the last such path (up to its last separator) and
  // its host directory, which depend only on the drive map.
  struct LastDirectory {
    bool valid = false;
    std::string dosText;
    std::string host;
  };
  LastDirectory lastDirectory_;
  bool renameFallback_ = false;
};

}  // namespace voziza
