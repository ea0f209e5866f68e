// A file system held in memory, with the contracts of the real one.
//
// Whole runs of the program work on it without touching the host: the
// fuzzers build a data directory from their bytes and pack it thousands of
// times a second, and tests give it the host failures that a root account
// never meets (an unreadable file, a read-only directory) or a disk that
// fills up.
//
// It keeps every contract of file_system.h as the real file system keeps
// them: drive letters map as VOZIZA_DRIVE_<L> says (C: is the root "/" when
// its variable is not set, other letters name no drive); names are matched
// exactly first, else by the first entry in byte order that is equal with
// a-z folded to A-Z; create keeps an existing spelling; rename never
// replaces (error 5); errors are the DOS numbers the real one gives for the
// same case (2 no such file, 3 no such directory, 5 access denied or a
// directory where a file is wanted, 6 a closed or read-only handle, 101 a
// full disk). An open file stays usable after a rename or delete of its
// name, as on the host.
//
// The tree is addressed by "tree paths" ("/ZEPH/DATA/ZPUSER.DAT"), which
// play the part of host paths: a DOS path that begins with "/" is one, and
// hostPath() gives the tree path a DOS path lands on. The set-up and
// inspection calls below take tree paths, match them exactly, and are no
// operations of the program.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/drive_map.h"
#include "platform/environment.h"
#include "platform/file_system.h"

namespace voziza {

struct MemoryNode;
struct MemoryDisk;

class MemoryFileSystem final : public FileSystem {
 public:
  using Bytes = std::vector<std::uint8_t>;
  // The files below a directory by their path relative to it ("ZPUSER.DAT",
  // "SUB/X.DAT"); a directory appears as its path and "/" ("SUB/").
  using Snapshot = std::map<std::string, Bytes>;

  // Relative DOS paths start at `workingDirectory`, a tree path.
  explicit MemoryFileSystem(const Environment& environment, std::string workingDirectory = "/");
  ~MemoryFileSystem() override;
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  // Setting up and looking at the tree.
  void makeDirectory(const std::string& treePath);  // with its parents
  // Writes a file anew, with its parent directories; replaces a file there.
  void writeFile(const std::string& treePath, const Bytes& bytes);
  void removeEntry(const std::string& treePath);  // a file or a whole directory
  std::optional<Bytes> readFile(const std::string& treePath) const;
  EntryKind kindAt(const std::string& treePath) const;
  Snapshot snapshot(const std::string& treeDirectory = "/") const;

  // What a host account without the rights meets. A file that is not
  // readable cannot be opened; one that is not writable cannot be opened for
  // writing or emptied. A directory that is not readable cannot be listed,
  // so only exact names are found in it; in one that is not writable nothing
  // can be created, renamed or deleted.
  void setReadable(const std::string& treePath, bool readable);
  void setWritable(const std::string& treePath, bool writable);

  // A disk of this many bytes for all files together: writes past it are
  // short (error 101), and the free space is what is left. Without one the
  // free space is the largest DOS reports and writes always fit.
  void setCapacity(std::optional<std::uint64_t> bytes);
  // The block size the disk reports (1 unless set: it counts bytes).
  void setBlockSize(std::int64_t bytes);

  // Owners, groups and permission bits, as numbers. Every entry belongs to
  // the process's user and group with mode 0644 unless set; the process is
  // root (0:0, which may give files away) unless set.
  struct Owner {
    std::uint32_t user = 0;
    std::uint32_t group = 0;
    std::uint32_t mode = 0644;
    bool operator==(const Owner&) const = default;
  };
  void setOwner(const std::string& treePath, const Owner& owner);
  std::optional<Owner> ownerAt(const std::string& treePath) const;
  // A process that may not give files away can only give them its group.
  void setProcessOwner(std::uint32_t user, std::uint32_t group, bool mayGiveAway);
  std::uint64_t usedBytes() const;
  // Files opened and not yet closed.
  int openFiles() const;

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

  // The directory (a tree path) and everything below it stand on a disk of
  // their own: a rename from one disk to another fails with error 17, as a
  // rename across mounted file systems does on the host.
  void setOtherDevice(const std::string& treePath);

 private:
  // Where a DOS path lands, as the real file system finds it.
  struct Resolved {
    std::string treePath;                // of the entry, or as written past the last one found
    std::shared_ptr<MemoryNode> node;    // the entry; null when there is none
    std::shared_ptr<MemoryNode> parent;  // the directory that holds or would hold it
    std::string name;                    // its name there (an existing spelling wins)
    bool directoryExists = false;        // whether the entry's directory exists
    bool noDrive = false;                // the path names a drive that is not mapped
    // The walk met a directory that cannot be listed and lacks the name as
    // written: whether the entry exists is not known.
    std::string unreadableAt;
  };
  Resolved resolve(const std::string& dosPath) const;
  std::shared_ptr<MemoryNode> nodeAt(const std::string& treePath) const;
  // The directory at these components, made (over a file in the way) where missing.
  std::shared_ptr<MemoryNode> directoryAt(const std::vector<std::string>& components);
  std::string dosWorkingDirectory() const;
  Status notFound(const std::string& what, const std::string& dosPath,
                  const Resolved& resolved) const;
  Status refused(const std::string& what, const std::string& dosPath, const Resolved& resolved,
                 const char* reason) const;

  DriveMap drives_;
  std::string workingDirectory_;
  std::shared_ptr<MemoryDisk> disk_;
  std::shared_ptr<MemoryNode> root_;
  std::int64_t blockSize_ = 1;
  std::vector<std::string> otherDevices_;
  // The other device a tree path lies on, or "" for the main one.
  std::string deviceOf(const std::string& treePath) const;
};

}  // namespace voziza
