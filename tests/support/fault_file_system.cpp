#include "fault_file_system.h"

#include <algorithm>

namespace voziza::testing {
namespace {

class FaultFile final : public File {
 public:
  FaultFile(FaultFileSystem& owner, std::unique_ptr<File> inner)
      : owner_(owner), inner_(std::move(inner)) {}

  Result<std::size_t> readAt(std::uint64_t offset, std::uint8_t* data, std::size_t count) override {
    if (Status s = owner_.count("read " + path()); !s.isOk())
      return s;
    return inner_->readAt(offset, data, count);
  }
  Result<std::size_t> writeAt(std::uint64_t offset, const std::uint8_t* data,
                              std::size_t count) override {
    if (Status s = owner_.count("write " + path()); !s.isOk())
      return s;
    std::size_t allowed = count;
    if (std::int64_t* room = owner_.diskRoom()) {
      Result<std::uint64_t> size = inner_->size();
      std::uint64_t end = size.isOk() ? size.value() : 0;
      std::uint64_t growth = offset + count > end ? offset + count - end : 0;
      if (growth > static_cast<std::uint64_t>(*room)) {
        std::uint64_t shortBy = growth - static_cast<std::uint64_t>(*room);
        allowed = shortBy >= count ? 0 : count - static_cast<std::size_t>(shortBy);
      }
      std::uint64_t grown = offset + allowed > end ? offset + allowed - end : 0;
      *room -= static_cast<std::int64_t>(grown);
    }
    return inner_->writeAt(offset, data, allowed);
  }
  Result<std::uint64_t> size() override {
    if (Status s = owner_.count("size " + path()); !s.isOk())
      return s;
    return inner_->size();
  }
  Status sync() override {
    if (Status s = owner_.count("sync " + path()); !s.isOk())
      return s;
    return inner_->sync();
  }
  Status close() override {
    if (Status s = owner_.count("close " + path()); !s.isOk()) {
      inner_->close();
      return s;
    }
    return inner_->close();
  }
  const std::string& path() const override { return inner_->path(); }

 private:
  FaultFileSystem& owner_;
  std::unique_ptr<File> inner_;
};

}  // namespace

Status FaultFileSystem::count(const std::string& what) {
  if (stopped_)
    return Status::error(5, "the program has stopped");
  ++count_;
  log_.push_back(std::to_string(count_) + " " + what);
  if (count_ == stopAt_) {
    stopped_ = true;
    throw SimulatedStop{count_};
  }
  if (count_ == failAt_)
    return Status::error(failError_, "injected failure of " + what);
  return Status::ok();
}

EntryKind FaultFileSystem::entryKind(const std::string& dosPath) {
  // A failed look-up reads as "no such entry", as DOS's does.
  if (!count("exists " + dosPath).isOk())
    return EntryKind::kNone;
  return inner_.entryKind(dosPath);
}

Result<std::unique_ptr<File>> FaultFileSystem::open(const std::string& dosPath, OpenMode mode) {
  if (Status s = count("open " + dosPath); !s.isOk())
    return s;
  Result<std::unique_ptr<File>> opened = inner_.open(dosPath, mode);
  if (!opened.isOk())
    return opened;
  return std::unique_ptr<File>(std::make_unique<FaultFile>(*this, std::move(opened.value())));
}

Result<std::unique_ptr<File>> FaultFileSystem::create(const std::string& dosPath) {
  if (Status s = count("create " + dosPath); !s.isOk())
    return s;
  Result<std::unique_ptr<File>> created = inner_.create(dosPath);
  if (!created.isOk())
    return created;
  return std::unique_ptr<File>(std::make_unique<FaultFile>(*this, std::move(created.value())));
}

Status FaultFileSystem::rename(const std::string& fromDosPath, const std::string& toDosPath) {
  if (Status s = count("rename " + fromDosPath + " " + toDosPath); !s.isOk())
    return s;
  return inner_.rename(fromDosPath, toDosPath);
}

Status FaultFileSystem::remove(const std::string& dosPath) {
  if (Status s = count("remove " + dosPath); !s.isOk())
    return s;
  return inner_.remove(dosPath);
}

Result<std::vector<std::string>> FaultFileSystem::list(const std::string& dosDirectory) {
  if (Status s = count("list " + dosDirectory); !s.isOk())
    return s;
  return inner_.list(dosDirectory);
}

Result<std::int64_t> FaultFileSystem::freeSpace(const std::string& dosDirectory) {
  if (Status s = count("free " + dosDirectory); !s.isOk())
    return s;
  if (freeSpace_ >= 0)
    return freeSpace_;
  return inner_.freeSpace(dosDirectory);
}

Status FaultFileSystem::syncDirectory(const std::string& dosDirectory) {
  if (Status s = count("syncdir " + dosDirectory); !s.isOk())
    return s;
  return inner_.syncDirectory(dosDirectory);
}

}  // namespace voziza::testing
