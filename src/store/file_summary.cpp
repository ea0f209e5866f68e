/*
 * Computes a file's length and CRC-32 in one pass, alone or while copying. A shared read loop
 * hands chunks to a lambda, which extends the running checksum and, in a copy, writes the chunk
 * first. Failed statuses are thrown as RuntimeError, so a summary is returned only after the file
 * was read to its end.
 */
#include "store/file_summary.h"

#include <zlib.h>

#include <vector>

#include "platform/dos_error.h"
#include "platform/termination.h"

namespace voziza {
namespace {

constexpr std::size_t kChunk = 1 << 16;

void check(const Status& status) {
  if (!status.isOk()) throw RuntimeError{status.dosError(), status.detail()};
}

std::unique_ptr<File> openFile(FileSystem& files, const std::string& path, OpenMode mode) {
  Result<std::unique_ptr<File>> opened = files.open(path, mode);
  check(opened.status());
  return std::move(opened.value());
}

// The cast to uInt loses nothing, as count is at most one chunk of 65536 bytes.
std::uint32_t crcOf(std::uint32_t crc, const std::uint8_t* data, std::size_t count) {
  return static_cast<std::uint32_t>(::crc32(crc, data, static_cast<uInt>(count)));
}

// Reads `file` front to back in chunks, handing each to `take`.
template <typename Take>
std::uint64_t readThrough(File& file, Take take) {
  std::vector<std::uint8_t> buffer(kChunk);
  std::uint64_t offset = 0;
  for (;;) {
    Result<std::size_t> got = file.readAt(offset, buffer.data(), buffer.size());
    check(got.status());
    // Only a read of zero bytes ends the loop, and offset is then the length. With full reads,
    // 100000 bytes come as 65536, 34464 and 0.
    if (got.value() == 0) return offset;
    take(buffer.data(), got.value());
    offset += got.value();
  }
}

}  // namespace

FileSummary summarizeFile(FileSystem& files, const std::string& path) {
  std::unique_ptr<File> file = openFile(files, path, OpenMode::kReadOnly);
  std::uint32_t crc = crcOf(0, nullptr, 0);
  const std::uint64_t size = readThrough(
      *file, [&](const std::uint8_t* data, std::size_t n) { crc = crcOf(crc, data, n); });
  check(file->close());
  return FileSummary{size, crc};
}

std::optional<FileSummary> summarizeIfPresent(FileSystem& files, const std::string& path) {
  Result<EntryKind> kind = files.lookUp(path);
  // A failed lookup ends the run instead of passing for an absent file.
  check(kind.status());
  if (kind.value() == EntryKind::kNone) return std::nullopt;
  return summarizeFile(files, path);
}

FileSummary copyFile(FileSystem& files, const std::string& from, const std::string& to) {
  std::unique_ptr<File> source = openFile(files, from, OpenMode::kReadOnly);
  Result<std::unique_ptr<File>> created = files.create(to);
  check(created.status());
  std::unique_ptr<File> copy = std::move(created.value());
  std::uint32_t crc = crcOf(0, nullptr, 0);
  std::uint64_t written = 0;
  const std::uint64_t size = readThrough(*source, [&](const std::uint8_t* data, std::size_t n) {
    Result<std::size_t> put = copy->writeAt(written, data, n);
    check(put.status());
    // An ok status alone does not prove that all n bytes were written. Past this test the bytes
    // read and written agree in number, so size holds for the copy too.
    if (put.value() != n)
      throw RuntimeError{dos::kShortWrite, "cannot write " + to + ": No space left on device"};
    written += n;
    crc = crcOf(crc, data, n);
  });
  check(source->close());
  // The sync needs the handle still open; the owner is then carried over by path.
  check(copy->sync());
  check(copy->close());
  Result<OwnerCarried> carried = files.carryOwner(from, to);
  check(carried.status());
  return FileSummary{size, crc};
}

}  // namespace voziza
