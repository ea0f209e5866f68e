#include "store/record_file.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_error.h"
#include "platform/termination.h"

namespace voziza {
namespace {

constexpr std::size_t kWindowSize = 64 * 1024;
// A read that does not follow the window loads only a little more than it
// asks for, so that reading records in a sorted order does not read whole
// windows for one record each.
constexpr std::size_t kScatteredReadSize = 1024;

}  // namespace

RecordFile RecordFile::open(FileSystem& files, const std::string& dosPath, OpenMode mode) {
  Result<std::unique_ptr<File>> opened = files.open(dosPath, mode);
  if (!opened.isOk()) throw RuntimeError{opened.status().dosError(), opened.status().detail()};
  Result<std::uint64_t> size = opened.value()->size();
  if (!size.isOk()) throw RuntimeError{size.status().dosError(), size.status().detail()};
  return RecordFile(std::move(opened.value()), dosPath, size.value());
}

RecordFile RecordFile::create(FileSystem& files, const std::string& dosPath) {
  Result<std::unique_ptr<File>> created = files.create(dosPath);
  if (!created.isOk()) throw RuntimeError{created.status().dosError(), created.status().detail()};
  return RecordFile(std::move(created.value()), dosPath, 0);
}

RecordFile::RecordFile(std::unique_ptr<File> file, std::string path, std::uint64_t size)
    : file_(std::move(file)), path_(std::move(path)), diskSize_(size) {}

RecordFile::RecordFile(RecordFile&& other) noexcept {
  *this = std::move(other);
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this == &other) return *this;
  if (file_ != nullptr) {
    try {
      close();
    } catch (...) {
    }
  }
  file_ = std::move(other.file_);
  path_ = std::move(other.path_);
  diskSize_ = other.diskSize_;
  window_ = std::move(other.window_);
  windowStart_ = other.windowStart_;
  windowLength_ = other.windowLength_;
  dirtyFrom_ = other.dirtyFrom_;
  dirtyTo_ = other.dirtyTo_;
  other.windowLength_ = 0;
  other.dirtyFrom_ = other.dirtyTo_ = 0;
  return *this;
}

RecordFile::~RecordFile() {
  if (file_ == nullptr) return;
  try {
    flushWindow();
  } catch (...) {
  }
  file_->close();
}

void RecordFile::fail(const Status& status) const {
  throw RuntimeError{status.dosError(), status.detail()};
}

void RecordFile::failShort(int errorNumber, const char* what, std::uint64_t position,
                           std::size_t count) const {
  throw RuntimeError{errorNumber, std::string(what) + " " + std::to_string(count) +
                                      " bytes at byte " + std::to_string(position) + " of " +
                                      path_ + ", which is " + std::to_string(size()) +
                                      " bytes long"};
}

std::uint64_t RecordFile::size() const {
  return std::max<std::uint64_t>(diskSize_, windowStart_ + windowLength_);
}

void RecordFile::flushWindow() {
  if (dirtyFrom_ == dirtyTo_) return;
  std::size_t count = dirtyTo_ - dirtyFrom_;
  std::uint64_t position = windowStart_ + dirtyFrom_;
  dirtyFrom_ = dirtyTo_ = 0;
  Result<std::size_t> written =
      file_->writeAt(position, window_.data() + (position - windowStart_), count);
  if (!written.isOk()) fail(written.status());
  if (written.value() < count)
    failShort(dos::kShortWrite, "the disk took not all of", position, count);
  diskSize_ = std::max<std::uint64_t>(diskSize_, position + count);
}

void RecordFile::read(std::uint64_t position, std::uint8_t* data, std::size_t count) {
  if (position + count > size()) failShort(dos::kShortRead, "cannot read", position, count);
  if (position >= windowStart_ && position + count <= windowStart_ + windowLength_) {
    std::memcpy(data, window_.data() + (position - windowStart_), count);
    return;
  }
  bool sequential = position >= windowStart_ && position <= windowStart_ + windowLength_;
  flushWindow();
  if (count > kWindowSize) {
    windowLength_ = 0;
    Result<std::size_t> got = file_->readAt(position, data, count);
    if (!got.isOk()) fail(got.status());
    if (got.value() < count) failShort(dos::kShortRead, "cannot read", position, count);
    return;
  }
  window_.resize(kWindowSize);
  std::size_t wanted = sequential ? kWindowSize : std::max(count, kScatteredReadSize);
  windowStart_ = position;
  windowLength_ = 0;
  Result<std::size_t> got = file_->readAt(position, window_.data(), wanted);
  if (!got.isOk()) fail(got.status());
  windowLength_ = got.value();
  if (windowLength_ < count) failShort(dos::kShortRead, "cannot read", position, count);
  std::memcpy(data, window_.data(), count);
}

void RecordFile::write(std::uint64_t position, const std::uint8_t* data, std::size_t count) {
  bool fits = position >= windowStart_ && position <= windowStart_ + windowLength_ &&
              position + count <= windowStart_ + kWindowSize;
  if (!fits) {
    flushWindow();
    if (count > kWindowSize) {
      windowLength_ = 0;
      Result<std::size_t> written = file_->writeAt(position, data, count);
      if (!written.isOk()) fail(written.status());
      if (written.value() < count) {
        failShort(dos::kShortWrite, "the disk took not all of", position, count);
      }
      diskSize_ = std::max<std::uint64_t>(diskSize_, position + count);
      return;
    }
    windowStart_ = position;
    windowLength_ = 0;
  }
  window_.resize(kWindowSize);
  std::size_t offset = position - windowStart_;
  std::memcpy(window_.data() + offset, data, count);
  windowLength_ = std::max(windowLength_, offset + count);
  if (dirtyFrom_ == dirtyTo_) {
    dirtyFrom_ = offset;
    dirtyTo_ = offset + count;
  } else {
    dirtyFrom_ = std::min(dirtyFrom_, offset);
    dirtyTo_ = std::max(dirtyTo_, offset + count);
  }
}

std::int32_t RecordFile::readInteger(std::uint64_t position, int width) {
  RecordBuffer buffer;
  read(position, buffer.bytes.data(), static_cast<std::size_t>(width));
  return decodeIntegerValue(buffer, 0, width);
}

void RecordFile::writeInteger(std::int32_t value, std::uint64_t position, int width) {
  RecordBuffer buffer;
  encodeIntegerValue(value, buffer, 0, width);
  write(position, buffer.bytes.data(), static_cast<std::size_t>(width));
}

void RecordFile::readRecord(std::uint64_t recordNumber, std::size_t recordSize,
                            RecordBuffer& buffer) {
  buffer.clear();
  read(recordNumber * recordSize, buffer.bytes.data(), recordSize);
}

void RecordFile::writeRecord(std::uint64_t recordNumber, std::size_t recordSize,
                             const RecordBuffer& buffer) {
  write(recordNumber * recordSize, buffer.bytes.data(), recordSize);
}

void RecordFile::flushToDisk() {
  flushWindow();
  Status synced = file_->sync();
  if (!synced.isOk()) fail(synced);
}

void RecordFile::close() {
  if (file_ == nullptr) return;
  try {
    flushWindow();
  } catch (...) {
    file_->close();
    file_.reset();
    throw;
  }
  std::unique_ptr<File> file = std::move(file_);
  Status closed = file->close();
  if (!closed.isOk()) fail(closed);
}

}  // namespace voziza
