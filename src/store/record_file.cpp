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
// How much readAhead reads at a time, and the gap between two records up to
// which reading the bytes between them costs less than a read of its own.
constexpr std::size_t kReadAheadBytes = 4 * 1024 * 1024;
constexpr std::uint64_t kCoalescedGap = 8 * 1024;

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
  readAhead_ = std::move(other.readAhead_);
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
  // Reading nothing reads nothing, but not from past the end.
  if (count == 0) {
    if (position > size()) failShort(dos::kShortRead, "cannot read", position, count);
    return;
  }
  if (readAhead_ != nullptr && readAnnounced(position, data, count)) return;
  readThroughWindow(position, data, count);
}

void RecordFile::readThroughWindow(std::uint64_t position, std::uint8_t* data, std::size_t count) {
  // Most reads lie in the window.
  if (windowHolds(position, count)) {
    std::memcpy(data, window_.data() + (position - windowStart_), count);
    return;
  }
  if (position + count > size()) failShort(dos::kShortRead, "cannot read", position, count);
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

const std::uint8_t* RecordFile::bytesThroughWindow(std::uint64_t position, std::size_t count) {
  // Read as any read is, which loads the window when the bytes fit in one:
  // a copy once per window. Bytes that a window cannot hold, or that were
  // read ahead, are given from a buffer of their own.
  bytesRead_.resize(count);
  read(position, bytesRead_.data(), count);
  if (readAhead_ == nullptr && windowHolds(position, count))
    return window_.data() + (position - windowStart_);
  return bytesRead_.data();
}

void RecordFile::readAhead(std::vector<std::uint64_t> recordNumbers, std::size_t recordSize) {
  readAhead_ = std::make_unique<ReadAhead>();
  readAhead_->recordSize = recordSize;
  readAhead_->positions = std::move(recordNumbers);
  for (std::uint64_t& position : readAhead_->positions)
    position *= recordSize;
}

// Serves the read from what was read ahead when it is the next one announced.
bool RecordFile::readAnnounced(std::uint64_t position, std::uint8_t* data, std::size_t count) {
  ReadAhead& ahead = *readAhead_;
  if (count != ahead.recordSize || ahead.next >= ahead.positions.size() ||
      ahead.positions[ahead.next] != position) {
    return false;
  }
  if (ahead.next >= ahead.stretchEnd) loadNextStretch();
  std::memcpy(data, ahead.bytes.data() + (ahead.next - ahead.stretchBegin) * count, count);
  if (++ahead.next == ahead.positions.size()) readAhead_.reset();
  return true;
}

// The next stretch of announced records, read front to back and kept in the
// order they were announced. Records that lie close together come in one
// read of the window.
void RecordFile::loadNextStretch() {
  ReadAhead& ahead = *readAhead_;
  const std::size_t size = ahead.recordSize;
  const std::size_t perStretch = std::max<std::size_t>(1, kReadAheadBytes / size);
  ahead.stretchBegin = ahead.next;
  ahead.stretchEnd = std::min(ahead.positions.size(), ahead.next + perStretch);
  std::vector<std::size_t> inFileOrder(ahead.stretchEnd - ahead.stretchBegin);
  for (std::size_t i = 0; i < inFileOrder.size(); ++i)
    inFileOrder[i] = ahead.stretchBegin + i;
  std::sort(inFileOrder.begin(), inFileOrder.end(),
            [&](std::size_t a, std::size_t b) { return ahead.positions[a] < ahead.positions[b]; });
  ahead.bytes.resize(inFileOrder.size() * size);
  for (std::size_t first = 0; first < inFileOrder.size();) {
    const std::uint64_t begin = ahead.positions[inFileOrder[first]];
    std::uint64_t end = begin + size;
    std::size_t last = first + 1;
    for (; last < inFileOrder.size(); ++last) {
      const std::uint64_t next = ahead.positions[inFileOrder[last]];
      if (next > end + kCoalescedGap || next + size - begin > kWindowSize) break;
      end = std::max<std::uint64_t>(end, next + size);
    }
    loadWindow(begin, end - begin);
    for (; first < last; ++first) {
      const std::size_t announced = inFileOrder[first];
      readThroughWindow(ahead.positions[announced],
                        ahead.bytes.data() + (announced - ahead.stretchBegin) * size, size);
    }
  }
}

// Fills the window with the bytes from `position` on (as many of `count` as
// the file holds), unless it holds them already.
void RecordFile::loadWindow(std::uint64_t position, std::size_t count) {
  if (windowHolds(position, count)) return;
  if (position >= size()) return;
  count = static_cast<std::size_t>(std::min<std::uint64_t>(count, size() - position));
  flushWindow();
  window_.resize(kWindowSize);
  windowStart_ = position;
  windowLength_ = 0;
  Result<std::size_t> got = file_->readAt(position, window_.data(), count);
  if (!got.isOk()) fail(got.status());
  windowLength_ = got.value();
}

void RecordFile::write(std::uint64_t position, const std::uint8_t* data, std::size_t count) {
  // Writing nothing changes nothing, not even the length.
  if (count == 0) return;
  // What was read ahead may no longer be what the file holds.
  readAhead_.reset();
  bool fits = !window_.empty() && position >= windowStart_ &&
              position <= windowStart_ + windowLength_ &&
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
    window_.resize(kWindowSize);
    windowStart_ = position;
    windowLength_ = 0;
  }
  std::size_t offset = position - windowStart_;
  std::memcpy(window_.data() + offset, data, count);
  markWritten(offset, count);
}

bool RecordFile::copyFrom(RecordFile& source, std::uint64_t sourcePosition, std::uint64_t position,
                          std::size_t count) {
  if (count == 0 || count > kWindowSize || &source == this) return false;
  const bool appends = !window_.empty() && position == windowStart_ + windowLength_ &&
                       position + count <= windowStart_ + kWindowSize;
  if (!appends) {
    // A new window starts here, as the write of a buffer would start it.
    flushWindow();
    window_.resize(kWindowSize);
    windowStart_ = position;
    windowLength_ = 0;
  }
  readAhead_.reset();
  const std::size_t offset = position - windowStart_;
  // Past the window's length: a failed read leaves no byte of it in use.
  source.read(sourcePosition, window_.data() + offset, count);
  markWritten(offset, count);
  return true;
}

std::int32_t RecordFile::readIntegerThroughWindow(std::uint64_t position, int width) {
  std::uint8_t bytes[4] = {0, 0, 0, 0};
  read(position, bytes, static_cast<std::size_t>(width));
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = (value << 8) | bytes[i];
  return static_cast<std::int32_t>(value);
}

void RecordFile::writeIntegerThroughWindow(std::int32_t value, std::uint64_t position, int width) {
  std::uint8_t bytes[4];
  auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < width; ++i) {
    bytes[i] = static_cast<std::uint8_t>(bits & 0xFF);
    bits >>= 8;
  }
  write(position, bytes, static_cast<std::size_t>(width));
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

void RecordFile::startFlushToDisk() {
  flushWindow();
  // The hint's own failure is none of the data's: flushToDisk, which must
  // follow, tells whether the data reached the disk.
  file_->startSync();
}

void RecordFile::truncate(std::uint64_t length) {
  flushWindow();
  readAhead_.reset();
  Status cut = file_->truncate(length);
  if (!cut.isOk()) fail(cut);
  diskSize_ = length;
  // The window keeps only what the file still holds.
  if (windowStart_ >= length) {
    windowStart_ = 0;
    windowLength_ = 0;
  } else {
    windowLength_ =
        static_cast<std::size_t>(std::min<std::uint64_t>(windowLength_, length - windowStart_));
  }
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
