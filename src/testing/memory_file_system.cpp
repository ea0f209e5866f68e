#include "testing/memory_file_system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dos_error.h"
#include "platform/dos_path.h"

namespace voziza {

// What the disk holds in all: shared by the tree and its open files, which
// outlive their names.
struct MemoryDisk {
  std::uint64_t used = 0;
  std::optional<std::uint64_t> capacity;
  int openFiles = 0;
  // The process: new entries are its own.
  std::uint32_t user = 0;
  std::uint32_t group = 0;
  bool mayGiveAway = true;

  // The bytes that a file may still grow by.
  std::uint64_t room() const {
    if (!capacity) return UINT64_MAX;
    return *capacity > used ? *capacity - used : 0;
  }
};

struct MemoryNode {
  explicit MemoryNode(std::shared_ptr<MemoryDisk> onDisk, bool isDirectory)
      : disk(std::move(onDisk)), directory(isDirectory) {
    owner.user = this->disk->user;
    owner.group = this->disk->group;
  }
  ~MemoryNode() { disk->used -= data.size(); }
  MemoryNode(const MemoryNode&) = delete;
  MemoryNode& operator=(const MemoryNode&) = delete;

  void resize(std::uint64_t size) {
    disk->used = disk->used - data.size() + size;
    data.resize(size);
  }

  std::shared_ptr<MemoryDisk> disk;
  bool directory;
  bool readable = true;
  bool writable = true;
  MemoryFileSystem::Owner owner;
  // A directory's lock: how many hold it shared, or whether one holds it alone.
  int sharedLocks = 0;
  bool lockedAlone = false;
  std::vector<std::uint8_t> data;
  // By name; std::string orders bytes as unsigned values, DOS's byte order.
  std::map<std::string, std::shared_ptr<MemoryNode>> children;
};

namespace {

constexpr std::int64_t kLargestFreeSpace = 2147483647;

std::string join(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

std::vector<std::string> treeComponents(const std::string& treePath) {
  std::vector<std::string> components;
  std::string current;
  for (char c : treePath) {
    if (c == '/') {
      if (!current.empty()) components.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) components.push_back(current);
  return components;
}

std::string folded(const std::string& name) {
  std::string upper = name;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// The entry of that name in a directory: the exact name, else (when the
// directory can be listed) the first in byte order that matches folded.
std::map<std::string, std::shared_ptr<MemoryNode>>::const_iterator findChild(
    const MemoryNode& directory, const std::string& name) {
  auto exact = directory.children.find(name);
  if (exact != directory.children.end() || !directory.readable) return exact;
  const std::string wanted = folded(name);
  return std::find_if(directory.children.begin(), directory.children.end(),
                      [&](const auto& entry) { return folded(entry.first) == wanted; });
}

Status badHandle(const std::string& path) {
  return Status::error(dos::kInvalidHandle, "cannot use " + path + ": Bad file descriptor");
}

class MemoryFile final : public File {
 public:
  MemoryFile(std::shared_ptr<MemoryNode> node, OpenMode mode, std::string path)
      : node_(std::move(node)), mode_(mode), path_(std::move(path)) {
    ++node_->disk->openFiles;
  }
  ~MemoryFile() override {
    if (!closed_) --node_->disk->openFiles;
  }

  Result<std::size_t> readAt(std::uint64_t offset, std::uint8_t* data, std::size_t count) override {
    if (closed_) return badHandle(path_);
    const std::vector<std::uint8_t>& bytes = node_->data;
    if (offset >= bytes.size()) return std::size_t{0};
    std::size_t got =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes.size() - offset));
    if (got > 0) std::memcpy(data, bytes.data() + offset, got);
    return got;
  }

  // As on the host: as much as fits, and a full disk only when nothing does.
  Result<std::size_t> writeAt(std::uint64_t offset, const std::uint8_t* data,
                              std::size_t count) override {
    if (closed_ || mode_ == OpenMode::kReadOnly) return badHandle(path_);
    if (count == 0) return std::size_t{0};
    const std::uint64_t size = node_->data.size();
    const std::uint64_t room = node_->disk->room();
    std::uint64_t end = offset + count;
    if (end > size && end - size > room) {
      const std::uint64_t last = size + room;
      if (last <= offset) {
        return Status::error(dos::kShortWrite,
                             "cannot write " + path_ + ": No space left on device");
      }
      end = last;
    }
    if (end > size) node_->resize(end);
    const std::size_t put = static_cast<std::size_t>(end - offset);
    std::memcpy(node_->data.data() + offset, data, put);
    return put;
  }

  Result<std::uint64_t> size() override {
    if (closed_) return badHandle(path_);
    return static_cast<std::uint64_t>(node_->data.size());
  }

  Status truncate(std::uint64_t length) override {
    if (closed_ || mode_ == OpenMode::kReadOnly) return badHandle(path_);
    const std::uint64_t size = node_->data.size();
    if (length > size && length - size > node_->disk->room()) {
      return Status::error(dos::kShortWrite,
                           "cannot lengthen " + path_ + ": No space left on device");
    }
    node_->resize(length);
    return Status::ok();
  }

  Status sync() override {
    if (closed_) return badHandle(path_);
    return Status::ok();
  }

  Status close() override {
    if (closed_) return badHandle(path_);
    closed_ = true;
    --node_->disk->openFiles;
    return Status::ok();
  }

  const std::string& path() const override { return path_; }

 private:
  std::shared_ptr<MemoryNode> node_;
  OpenMode mode_;
  std::string path_;
  bool closed_ = false;
};

}  // namespace

MemoryFileSystem::MemoryFileSystem(const Environment& environment, std::string workingDirectory)
    : drives_(environment),
      workingDirectory_(std::move(workingDirectory)),
      disk_(std::make_shared<MemoryDisk>()),
      root_(std::make_shared<MemoryNode>(disk_, true)) {}

MemoryFileSystem::~MemoryFileSystem() = default;

// Set-up and inspection.

std::shared_ptr<MemoryNode> MemoryFileSystem::nodeAt(const std::string& treePath) const {
  std::shared_ptr<MemoryNode> node = root_;
  for (const std::string& name : treeComponents(treePath)) {
    auto child = node->children.find(name);
    if (child == node->children.end()) return nullptr;
    node = child->second;
  }
  return node;
}

std::shared_ptr<MemoryNode> MemoryFileSystem::directoryAt(
    const std::vector<std::string>& components) {
  std::shared_ptr<MemoryNode> node = root_;
  for (const std::string& name : components) {
    std::shared_ptr<MemoryNode>& child = node->children[name];
    if (!child || !child->directory) child = std::make_shared<MemoryNode>(disk_, true);
    node = child;
  }
  return node;
}

void MemoryFileSystem::makeDirectory(const std::string& treePath) {
  directoryAt(treeComponents(treePath));
}

void MemoryFileSystem::writeFile(const std::string& treePath, const Bytes& bytes) {
  std::vector<std::string> components = treeComponents(treePath);
  if (components.empty()) return;
  const std::string name = components.back();
  components.pop_back();
  auto file = std::make_shared<MemoryNode>(disk_, false);
  file->resize(bytes.size());
  std::copy(bytes.begin(), bytes.end(), file->data.begin());
  directoryAt(components)->children[name] = file;
}

void MemoryFileSystem::removeEntry(const std::string& treePath) {
  std::vector<std::string> components = treeComponents(treePath);
  if (components.empty()) return;
  std::string name = components.back();
  components.pop_back();
  std::shared_ptr<MemoryNode> parent = root_;
  for (const std::string& component : components) {
    auto child = parent->children.find(component);
    if (child == parent->children.end()) return;
    parent = child->second;
  }
  parent->children.erase(name);
}

std::optional<MemoryFileSystem::Bytes> MemoryFileSystem::readFile(
    const std::string& treePath) const {
  std::shared_ptr<MemoryNode> node = nodeAt(treePath);
  if (!node || node->directory) return std::nullopt;
  return node->data;
}

EntryKind MemoryFileSystem::kindAt(const std::string& treePath) const {
  std::shared_ptr<MemoryNode> node = nodeAt(treePath);
  if (!node) return EntryKind::kNone;
  return node->directory ? EntryKind::kDirectory : EntryKind::kFile;
}

MemoryFileSystem::Snapshot MemoryFileSystem::snapshot(const std::string& treeDirectory) const {
  Snapshot files;
  std::shared_ptr<MemoryNode> top = nodeAt(treeDirectory);
  if (!top || !top->directory) return files;
  auto walk = [&](auto& self, const MemoryNode& directory, const std::string& prefix) -> void {
    for (const auto& [name, node] : directory.children) {
      if (node->directory) {
        files[prefix + name + "/"] = {};
        self(self, *node, prefix + name + "/");
      } else {
        files[prefix + name] = node->data;
      }
    }
  };
  walk(walk, *top, "");
  return files;
}

void MemoryFileSystem::setReadable(const std::string& treePath, bool readable) {
  if (std::shared_ptr<MemoryNode> node = nodeAt(treePath)) node->readable = readable;
}

void MemoryFileSystem::setWritable(const std::string& treePath, bool writable) {
  if (std::shared_ptr<MemoryNode> node = nodeAt(treePath)) node->writable = writable;
}

void MemoryFileSystem::setCapacity(std::optional<std::uint64_t> bytes) {
  disk_->capacity = bytes;
}

std::uint64_t MemoryFileSystem::usedBytes() const {
  return disk_->used;
}

int MemoryFileSystem::openFiles() const {
  return disk_->openFiles;
}

void MemoryFileSystem::setBlockSize(std::int64_t bytes) {
  blockSize_ = bytes;
}

void MemoryFileSystem::setOwner(const std::string& treePath, const Owner& owner) {
  if (std::shared_ptr<MemoryNode> node = nodeAt(treePath)) node->owner = owner;
}

std::optional<MemoryFileSystem::Owner> MemoryFileSystem::ownerAt(
    const std::string& treePath) const {
  std::shared_ptr<MemoryNode> node = nodeAt(treePath);
  if (!node) return std::nullopt;
  return node->owner;
}

void MemoryFileSystem::setProcessOwner(std::uint32_t user, std::uint32_t group, bool mayGiveAway) {
  disk_->user = user;
  disk_->group = group;
  disk_->mayGiveAway = mayGiveAway;
}

// Where DOS paths land: as the real file system finds them.

std::string MemoryFileSystem::currentDirectory() {
  return dosWorkingDirectory();
}

std::string MemoryFileSystem::dosWorkingDirectory() const {
  // The drive whose root contains the working directory, the longest root
  // winning; the tree path itself when no drive does.
  int bestLetter = -1;
  std::size_t bestLength = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::optional<std::string> root = drives_.root(letter);
    if (!root) continue;
    bool contains = *root == "/"
                        ? true
                        : workingDirectory_ == *root ||
                              workingDirectory_.compare(0, root->size() + 1, *root + "/") == 0;
    std::size_t length = *root == "/" ? 0 : root->size();
    if (contains && (bestLetter < 0 || length > bestLength)) {
      bestLetter = letter;
      bestLength = length;
    }
  }
  if (bestLetter < 0) return workingDirectory_;
  std::string rest = workingDirectory_.substr(std::min(bestLength, workingDirectory_.size()));
  while (rest.size() > 1 && rest.back() == '/')
    rest.pop_back();
  for (char& c : rest) {
    if (c == '/') c = '\\';
  }
  if (rest.empty()) rest.push_back('\\');
  std::string dosForm(1, static_cast<char>(bestLetter));
  dosForm += ':';
  dosForm += rest;
  return dosForm;
}

MemoryFileSystem::Resolved MemoryFileSystem::resolve(const std::string& dosPath) const {
  Resolved resolved;
  DosPath parsed = parseDosPath(dosPath);
  std::string base = "/";
  std::vector<std::string> components;
  auto onDriveOf = [&](const std::string& dosDirectory) {
    DosPath current = parseDosPath(dosDirectory);
    if (current.base == DosPath::Base::kDriveRoot) base = drives_.root(current.drive).value_or("/");
    return current.components;
  };
  switch (parsed.base) {
    case DosPath::Base::kHostRoot:
      break;
    case DosPath::Base::kDriveRoot: {
      std::optional<std::string> root = drives_.root(parsed.drive);
      if (!root) {
        resolved.noDrive = true;
        resolved.treePath = dosPath;
        return resolved;
      }
      base = *root;
      break;
    }
    case DosPath::Base::kCurrentDriveRoot:
      onDriveOf(dosWorkingDirectory());
      break;
    case DosPath::Base::kCurrentDirectory:
      components = onDriveOf(dosWorkingDirectory());
      break;
  }
  components.insert(components.end(), parsed.components.begin(), parsed.components.end());
  components = normalizeComponents(components);

  // The drive's root is taken as it stands, as a host directory is.
  std::shared_ptr<MemoryNode> node = nodeAt(base);
  std::string current = base;
  std::shared_ptr<MemoryNode> parent;
  std::string name;
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (node && node->directory) {
      auto found = findChild(*node, components[i]);
      if (found != node->children.end()) {
        parent = node;
        name = found->first;
        node = found->second;
        current = join(current, name);
        continue;
      }
      if (!node->readable) resolved.unreadableAt = current;
    }
    // Not there: the rest of the path as written.
    const bool last = i + 1 == components.size();
    resolved.directoryExists = last && node && node->directory;
    if (resolved.directoryExists) {
      resolved.parent = node;
      resolved.name = components[i];
    }
    for (std::size_t j = i; j < components.size(); ++j)
      current = join(current, components[j]);
    resolved.treePath = current;
    return resolved;
  }
  resolved.treePath = current;
  resolved.node = node;
  resolved.parent = parent;
  resolved.name = name;
  resolved.directoryExists = true;
  return resolved;
}

Status MemoryFileSystem::notFound(const std::string& what, const std::string& dosPath,
                                  const Resolved& resolved) const {
  if (!resolved.unreadableAt.empty()) {
    return refused(what, dosPath, resolved,
                   ("cannot look into " + resolved.unreadableAt + ": Permission denied").c_str());
  }
  if (resolved.noDrive) {
    return Status::error(dos::kPathNotFound, what + " " + dosPath + ": its drive is not mapped");
  }
  int code = resolved.directoryExists ? dos::kFileNotFound : dos::kPathNotFound;
  const char* reason = resolved.directoryExists ? "no such file" : "no such directory";
  return Status::error(code, what + " " + dosPath + " (" + resolved.treePath + "): " + reason);
}

Status MemoryFileSystem::refused(const std::string& what, const std::string& dosPath,
                                 const Resolved& resolved, const char* reason) const {
  return Status::error(dos::kAccessDenied,
                       what + " " + dosPath + " (" + resolved.treePath + "): " + reason);
}

EntryKind MemoryFileSystem::entryKind(const std::string& dosPath) {
  Resolved resolved = resolve(dosPath);
  if (!resolved.node) return EntryKind::kNone;
  return resolved.node->directory ? EntryKind::kDirectory : EntryKind::kFile;
}

Result<std::unique_ptr<File>> MemoryFileSystem::open(const std::string& dosPath, OpenMode mode) {
  Resolved resolved = resolve(dosPath);
  if (!resolved.node) return notFound("cannot open", dosPath, resolved);
  if (resolved.node->directory) return refused("cannot open", dosPath, resolved, "Is a directory");
  if (!resolved.node->readable || (mode == OpenMode::kReadWrite && !resolved.node->writable)) {
    return refused("cannot open", dosPath, resolved, "Permission denied");
  }
  return std::unique_ptr<File>(std::make_unique<MemoryFile>(resolved.node, mode, dosPath));
}

Result<std::unique_ptr<File>> MemoryFileSystem::create(const std::string& dosPath) {
  Resolved resolved = resolve(dosPath);
  if (resolved.node && resolved.node->directory) {
    return refused("cannot create", dosPath, resolved, "Is a directory");
  }
  if (!resolved.node && (!resolved.parent || !resolved.unreadableAt.empty()))
    return notFound("cannot create", dosPath, resolved);
  std::shared_ptr<MemoryNode> file = resolved.node;
  if (file) {
    if (!file->readable || !file->writable)
      return refused("cannot create", dosPath, resolved, "Permission denied");
    file->resize(0);
  } else {
    if (!resolved.parent->writable)
      return refused("cannot create", dosPath, resolved, "Permission denied");
    file = std::make_shared<MemoryNode>(disk_, false);
    resolved.parent->children[resolved.name] = file;
  }
  return std::unique_ptr<File>(std::make_unique<MemoryFile>(file, OpenMode::kReadWrite, dosPath));
}

Status MemoryFileSystem::rename(const std::string& fromDosPath, const std::string& toDosPath) {
  Resolved from = resolve(fromDosPath);
  if (!from.node) return notFound("cannot rename", fromDosPath, from);
  Resolved to = resolve(toDosPath);
  if (to.node) {
    return Status::error(dos::kAccessDenied, "cannot rename " + fromDosPath + " to " + toDosPath +
                                                 ": " + toDosPath + " exists (" + to.treePath +
                                                 ")");
  }
  if (!to.parent || !to.unreadableAt.empty()) return notFound("cannot rename to", toDosPath, to);
  if (!from.parent || !from.parent->writable || !to.parent->writable) {
    return refused("cannot rename", fromDosPath, from, "Permission denied");
  }
  if (deviceOf(from.treePath) != deviceOf(to.treePath)) {
    return Status::error(dos::kNotSameDevice, "cannot rename " + fromDosPath + " to " + toDosPath +
                                                  ": Invalid cross-device link");
  }
  // A directory cannot move into itself.
  if (to.treePath.compare(0, from.treePath.size() + 1, from.treePath + "/") == 0) {
    return refused("cannot rename", fromDosPath, from, "Invalid argument");
  }
  std::shared_ptr<MemoryNode> moved = from.node;
  from.parent->children.erase(from.name);
  to.parent->children[to.name] = moved;
  return Status::ok();
}

Status MemoryFileSystem::remove(const std::string& dosPath) {
  Resolved resolved = resolve(dosPath);
  if (!resolved.node) return notFound("cannot delete", dosPath, resolved);
  if (resolved.node->directory)
    return refused("cannot delete", dosPath, resolved, "Is a directory");
  if (!resolved.parent || !resolved.parent->writable) {
    return refused("cannot delete", dosPath, resolved, "Permission denied");
  }
  resolved.parent->children.erase(resolved.name);
  return Status::ok();
}

Result<std::vector<std::string>> MemoryFileSystem::list(const std::string& dosDirectory) {
  Resolved resolved = resolve(dosDirectory);
  if (!resolved.node || !resolved.node->directory)
    return notFound("cannot list", dosDirectory, resolved);
  if (!resolved.node->readable)
    return refused("cannot list", dosDirectory, resolved, "Permission denied");
  std::vector<std::string> names;
  for (const auto& entry : resolved.node->children)
    names.push_back(entry.first);
  return names;
}

Result<std::int64_t> MemoryFileSystem::freeSpace(const std::string& dosDirectory) {
  Resolved resolved = resolve(dosDirectory);
  if (!resolved.node || !resolved.node->directory) {
    return notFound("cannot measure free space of", dosDirectory, resolved);
  }
  return static_cast<std::int64_t>(
      std::min<std::uint64_t>(disk_->room(), static_cast<std::uint64_t>(kLargestFreeSpace)));
}

Status MemoryFileSystem::syncDirectory(const std::string& dosDirectory) {
  Resolved resolved = resolve(dosDirectory);
  if (!resolved.node || !resolved.node->directory)
    return notFound("cannot flush", dosDirectory, resolved);
  return Status::ok();
}

std::string MemoryFileSystem::hostPath(const std::string& dosPath) {
  return resolve(dosPath).treePath;
}

std::string MemoryFileSystem::driveVariable(const std::string& dosPath) {
  return DriveMap::variableForPath(dosPath, currentDirectory());
}

namespace {

// The lock lives on the directory's node, as the host's lives on its inode,
// so it follows the directory through a rename.
class MemoryDirectoryLock final : public DirectoryLock {
 public:
  MemoryDirectoryLock(std::shared_ptr<MemoryNode> directory, LockMode mode)
      : directory_(std::move(directory)), mode_(mode) {
    if (mode_ == LockMode::kShared) {
      ++directory_->sharedLocks;
    } else {
      directory_->lockedAlone = true;
    }
  }
  ~MemoryDirectoryLock() override {
    if (mode_ == LockMode::kShared) {
      --directory_->sharedLocks;
    } else {
      directory_->lockedAlone = false;
    }
  }
  MemoryDirectoryLock(const MemoryDirectoryLock&) = delete;
  MemoryDirectoryLock& operator=(const MemoryDirectoryLock&) = delete;

 private:
  std::shared_ptr<MemoryNode> directory_;
  LockMode mode_;
};

}  // namespace

Result<std::unique_ptr<DirectoryLock>> MemoryFileSystem::lockDirectory(
    const std::string& dosDirectory, LockMode mode) {
  Resolved resolved = resolve(dosDirectory);
  if (resolved.noDrive) return notFound("cannot lock", dosDirectory, resolved);
  if (!resolved.node || !resolved.node->directory) {
    const char* reason = resolved.node ? "a file, not a directory" : "no such directory";
    return Status::error(dos::kPathNotFound,
                         "cannot lock " + dosDirectory + " (" + resolved.treePath + "): " + reason);
  }
  // The host opens the directory for reading to lock it.
  if (!resolved.node->readable)
    return refused("cannot lock", dosDirectory, resolved, "Permission denied");
  const MemoryNode& directory = *resolved.node;
  if (directory.lockedAlone || (mode == LockMode::kExclusive && directory.sharedLocks > 0)) {
    return Status::error(dos::kLockViolation, "cannot lock " + dosDirectory + " (" +
                                                  resolved.treePath +
                                                  "): another program holds its lock");
  }
  return std::unique_ptr<DirectoryLock>(std::make_unique<MemoryDirectoryLock>(resolved.node, mode));
}

Result<EntryKind> MemoryFileSystem::lookUp(const std::string& dosPath) {
  Resolved resolved = resolve(dosPath);
  if (!resolved.unreadableAt.empty()) return notFound("cannot look for", dosPath, resolved);
  if (!resolved.node) return EntryKind::kNone;
  return resolved.node->directory ? EntryKind::kDirectory : EntryKind::kFile;
}

Result<std::int64_t> MemoryFileSystem::blockSize(const std::string& dosDirectory) {
  Resolved resolved = resolve(dosDirectory);
  if (!resolved.node || !resolved.node->directory) {
    return notFound("cannot measure the blocks of", dosDirectory, resolved);
  }
  return blockSize_;
}

Result<bool> MemoryFileSystem::mayChangeEntries(const std::string& dosDirectory) {
  Resolved resolved = resolve(dosDirectory);
  if (!resolved.node || !resolved.node->directory) {
    return notFound("cannot test the permissions of", dosDirectory, resolved);
  }
  return resolved.node->writable;
}

namespace {

std::string ownerText(const MemoryFileSystem::Owner& owner) {
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(owner.mode & 07777));
  return std::to_string(owner.user) + ":" + std::to_string(owner.group) + ", mode " + mode;
}

}  // namespace

Result<OwnerCarried> MemoryFileSystem::carryOwner(const std::string& modelDosPath,
                                                  const std::string& dosPath) {
  Resolved model = resolve(modelDosPath);
  if (!model.node) return notFound("cannot take the owner of", modelDosPath, model);
  Resolved target = resolve(dosPath);
  if (!target.node) return notFound("cannot give an owner to", dosPath, target);
  Owner wanted = model.node->owner;
  wanted.mode &= 0777;
  Owner& now = target.node->owner;
  if (disk_->mayGiveAway) {
    now.user = wanted.user;
    now.group = wanted.group;
  } else if (wanted.group == disk_->group) {
    now.group = wanted.group;
  }
  now.mode = wanted.mode;
  if (now == wanted) return OwnerCarried{};
  return OwnerCarried{false, ownerText(now), ownerText(wanted)};
}

Status MemoryFileSystem::createDirectory(const std::string& dosPath) {
  Resolved resolved = resolve(dosPath);
  if (resolved.node) {
    return Status::error(dos::kAccessDenied, "cannot create the directory " + dosPath + " (" +
                                                 resolved.treePath + "): it exists");
  }
  if (!resolved.parent || !resolved.unreadableAt.empty())
    return notFound("cannot create the directory", dosPath, resolved);
  if (!resolved.parent->writable)
    return refused("cannot create the directory", dosPath, resolved, "Permission denied");
  resolved.parent->children[resolved.name] = std::make_shared<MemoryNode>(disk_, true);
  return Status::ok();
}

Status MemoryFileSystem::removeDirectory(const std::string& dosPath) {
  Resolved resolved = resolve(dosPath);
  if (!resolved.node) return notFound("cannot remove the directory", dosPath, resolved);
  if (!resolved.node->directory)
    return refused("cannot remove the directory", dosPath, resolved, "Not a directory");
  if (!resolved.node->children.empty())
    return refused("cannot remove the directory", dosPath, resolved, "Directory not empty");
  if (!resolved.parent || !resolved.parent->writable)
    return refused("cannot remove the directory", dosPath, resolved, "Permission denied");
  resolved.parent->children.erase(resolved.name);
  return Status::ok();
}

void MemoryFileSystem::setOtherDevice(const std::string& treePath) {
  otherDevices_.push_back(treePath);
}

std::string MemoryFileSystem::deviceOf(const std::string& treePath) const {
  std::string found;
  for (const std::string& root : otherDevices_) {
    const bool below = treePath == root || treePath.compare(0, root.size() + 1, root + "/") == 0;
    if (below && root.size() > found.size()) found = root;
  }
  return found;
}

}  // namespace voziza
