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
  std::int32_t readInteger(std::uint64_t position, int width);
  // Writes the value's low `width` bytes there; the file grows as needed.
  void writeInteger(std::int32_t value, std::uint64_t position, int width);
  // The record count: the unsigned 16-bit integer in bytes 0-1.
  std::uint16_t readRecordCount() { return static_cast<std::uint16_t>(readInteger(0, 2)); }
  void writeRecordCount(std::int32_t count) { writeInteger(count, 0, 2); }

  // Exactly `count` bytes at the position, or error 100. A count of 0 reads
  // nothing and needs no buffer.
  void read(std::uint64_t position, std::uint8_t* data, std::size_t count);
  void write(std::uint64_t position, const std::uint8_t* data, std::size_t count);
  // Record n of a file of `recordSize`-byte records, whole.
  void readRecord(std::uint64_t recordNumber, std::size_t recordSize, RecordBuffer& buffer);
  void writeRecord(std::uint64_t recordNumber, std::size_t recordSize, const RecordBuffer& buffer);

  // The file's length, pending writes included.
  std::uint64_t size() const;
  // Writes what is pending and flushes the file's data to the disk.
  void flushToDisk();
  void close();
  bool isOpen() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }

 private:
  RecordFile(std::unique_ptr<File> file, std::string path, std::uint64_t size);
  void flushWindow();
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
};

}  // namespace voziza
