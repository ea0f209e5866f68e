// A view of a file system through which nothing can be changed.
//
// voziza-check runs on the files of a board that may be up: everything it
// does goes through this view, which passes looking up, listing, opening for
// reading, reading and measuring through, and refuses creating, renaming,
// deleting, writing, cutting, flushing, opening for writing and giving owners
// with DOS error 5 (access denied). So no code path of the checker can change a byte, even
// by mistake. The shared lock on a directory goes through, so that the
// checker waits for no pack and no pack starts under it; the exclusive one
// is refused, since a reader has no business keeping other readers out.
#pragma once

#include "platform/forwarding_file_system.h"

namespace voziza {

class ReadOnlyFileSystem final : public ForwardingFileSystem {
 public:
  explicit ReadOnlyFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

  // A file opened for reading and writing is refused; one opened for reading
  // refuses every write.
  Result<std::unique_ptr<File>> open(const std::string& dosPath, OpenMode mode) override;
  Result<std::unique_ptr<File>> create(const std::string& dosPath) override;
  Status rename(const std::string& fromDosPath, const std::string& toDosPath) override;
  Status remove(const std::string& dosPath) override;
  Status syncDirectory(const std::string& dosDirectory) override;
  Result<std::unique_ptr<DirectoryLock>> lockDirectory(const std::string& dosDirectory,
                                                       LockMode mode) override;
  Result<OwnerCarried> carryOwner(const std::string& modelDosPath,
                                  const std::string& dosPath) override;
  Status createDirectory(const std::string& dosPath) override;
  Status removeDirectory(const std::string& dosPath) override;
};

}  // namespace voziza
