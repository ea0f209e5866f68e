// Record I/O: an open data file, read and written at byte positions.
//
// Every failure ends the run: a RuntimeError with the DOS error number (the
// file system's own for a failed open, create, close, rename or delete; 100
// for a read past the end of the file; 101 for a write the disk did not
// take). No partly read record is ever used.
//
// Within one open file the reads and writes go through a buffer of our own,
// so that a record costs no system call per field. Reads see every earlier
// write; a read past the end is detected from the file's size; pending writes
// reach the file system at the latest when the file is closed or flushed,
// and a write the disk refuses is still error 101 then.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "store/field_codec.h"

namespace voziza {

class RecordFile {
 public:
  // Opens an existing file without truncating it. Files that are only read
  // are opened read-only.
  static RecordFile open(FileSystem& files, const std::string& dosPath, OpenMode mode);
  // Creates the file empty (an existing one is emptied), for reading and writing.
  static RecordFile create(FileSystem& files, const std::string& dosPath);

  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  // Closes a file that is still open, writing what is pending; errors are
  // not reported then (the run is already ending).
  ~RecordFile();

  // The integer field of that width (1 to 4) at that byte position.
  std::int32_t readInteger(std::uint64_t position, int width) {
    // Mail index entries are read one integer at a time: those in the
    // window cost no call.
    if (readAhead_ == nullptr && windowHolds(position, static_cast<std::size_t>(width))) {
      const std::uint8_t* bytes = window_.data() + (position - windowStart_);
      std::uint32_t value = 0;
      for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
      return static_cast<std::int32_t>(value);
    }
    return readIntegerThroughWindow(position, width);
  }
  // Writes the value's low `width` bytes there; the file grows as needed.
  void writeInteger(std::int32_t value, std::uint64_t position, int width) {
    if (readAhead_ == nullptr && !window_.empty() && position >= windowStart_ &&
        position <= windowStart_ + windowLength_ &&
        position + static_cast<std::uint64_t>(width) <= windowStart_ + window_.size()) {
      const std::size_t offset = position - windowStart_;
      auto bits = static_cast<std::uint32_t>(value);
      for (int i = 0; i < width; ++i) {
        window_[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits & 0xFF);
        bits >>= 8;
      }
      markWritten(offset, static_cast<std::size_t>(width));
      return;
    }
    writeIntegerThroughWindow(value, position, width);
  }
  // The record count: the unsigned 16-bit integer in bytes 0-1.
  std::uint16_t readRecordCount() { return static_cast<std::uint16_t>(readInteger(0, 2)); }
  void writeRecordCount(std::int32_t count) { writeInteger(count, 0, 2); }

  // Exactly `count` bytes at the position, or error 100. A count of 0 reads
  // nothing and needs no buffer.
  void read(std::uint64_t position, std::uint8_t* data, std::size_t count);
  // The same bytes as read() gives, and the same errors, where they lie in
  // the file's window: no copy for a loop that only looks at each record
  // once. Valid until the next call on this file.
  const std::uint8_t* bytesAt(std::uint64_t position, std::size_t count) {
    if (readAhead_ == nullptr && windowHolds(position, count))
      return window_.data() + (position - windowStart_);
    return bytesThroughWindow(position, count);
  }
  void write(std::uint64_t position, const std::uint8_t* data, std::size_t count);
  // Record n of a file of `recordSize`-byte records, whole.
  void readRecord(std::uint64_t recordNumber, std::size_t recordSize, RecordBuffer& buffer);
  // Tells the file that these records (of `recordSize` bytes) will be read
  // whole, in this order. They are then read from the disk a stretch at a
  // time in the order of their places in the file, so that a loop over the
  // records of a sorted table costs no system call per record; a read that
  // is not the next one announced is served as any other. What is read
  // ahead is kept until it is read, a write to the file, or the next call
  // (at most about four megabytes at a time); a record that lies beyond the end
  // of the file fails with error 100 when its stretch is read.
  void readAhead(std::vector<std::uint64_t> recordNumbers, std::size_t recordSize);
  void writeRecord(std::uint64_t recordNumber, std::size_t recordSize, const RecordBuffer& buffer);
  // Writes `count` bytes of `source`, read at `sourcePosition`, at
  // `position` of this file, as a read into a buffer of one's own and a
  // write of it would, but read straight into this file's window: one copy
  // of the bytes where the buffer would take two. False, with nothing read
  // or written, when they are more than a window holds (or the two files
  // are one), for the caller to read and write them itself. A read that
  // fails leaves nothing written.
  bool copyFrom(RecordFile& source, std::uint64_t sourcePosition, std::uint64_t position,
                std::size_t count);

  // The file's length, pending writes included.
  std::uint64_t size() const;
  // Writes what is pending and flushes the file's data to the disk.
  void flushToDisk();
  // Writes what is pending and has the system start writing the file's data
  // to the disk, without waiting for it: the flushToDisk() that must follow
  // then waits less, and the disk works while the program does. Whether the
  // system took the hint shows only then.
  void startFlushToDisk();
  // Writes what is pending, then sets the file's length: the bytes from
  // `length` on are gone.
  void truncate(std::uint64_t length);
  void close();
  bool isOpen() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }

 private:
  RecordFile(std::unique_ptr<File> file, std::string path, std::uint64_t size);
  void flushWindow();
  std::int32_t readIntegerThroughWindow(std::uint64_t position, int width);
  void writeIntegerThroughWindow(std::int32_t value, std::uint64_t position, int width);
  // Bytes [offset, offset + count) of the window now hold data to be written.
  void markWritten(std::size_t offset, std::size_t count) {
    windowLength_ = std::max(windowLength_, offset + count);
    if (dirtyFrom_ == dirtyTo_) {
      dirtyFrom_ = offset;
      dirtyTo_ = offset + count;
    } else {
      dirtyFrom_ = std::min(dirtyFrom_, offset);
      dirtyTo_ = std::max(dirtyTo_, offset + count);
    }
  }
  // Whether bytes [position, position + count) of the file are in the window.
  bool windowHolds(std::uint64_t position, std::size_t count) const {
    return position >= windowStart_ && position + count <= windowStart_ + windowLength_;
  }
  void readThroughWindow(std::uint64_t position, std::uint8_t* data, std::size_t count);
  const std::uint8_t* bytesThroughWindow(std::uint64_t position, std::size_t count);
  bool readAnnounced(std::uint64_t position, std::uint8_t* data, std::size_t count);
  void loadNextStretch();
  void loadWindow(std::uint64_t position, std::size_t count);
  void fail(const Status& status) const;
  void failShort(int errorNumber, const char* what, std::uint64_t position,
                 std::size_t count) const;

  std::unique_ptr<File> file_;
  std::string path_;
  std::uint64_t diskSize_ = 0;  // the length the file system has seen
  // The buffered window: bytes [windowStart_, windowStart_ + windowLength_)
  // of the file; [dirtyFrom_, dirtyTo_) of it are not written yet.
  std::vector<std::uint8_t> window_;
  std::uint64_t windowStart_ = 0;
  std::size_t windowLength_ = 0;
  std::size_t dirtyFrom_ = 0;
  std::size_t dirtyTo_ = 0;
  // What bytesAt() gives when the bytes cannot lie in the window.
  std::vector<std::uint8_t> bytesRead_;

  // The records announced by readAhead: their positions in the order they
  // will be read; those of [stretchBegin, stretchEnd) are in `bytes`.
  struct ReadAhead {
    std::vector<std::uint64_t> positions;
    std::size_t recordSize = 0;
    std::size_t next = 0;
    std::size_t stretchBegin = 0;
    std::size_t stretchEnd = 0;
    std::vector<std::uint8_t> bytes;
  };
  std::unique_ptr<ReadAhead> readAhead_;
};

}  // namespace voziza
