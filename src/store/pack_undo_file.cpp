/*
 * Keeps the progress of an archive undo in a small text file that grows by appending.
 * writePackUndo lays down the head with the folder path, notePackUndoRename adds one mark per
 * call, and readPackUndo tells from the same text how far things got. Each append is synced before
 * the call returns, so marks already noted survive a crash. Failures of the file calls made here
 * are thrown as RuntimeError.
 */
#include "store/pack_undo_file.h"

#include <vector>

#include "platform/dos_error.h"
#include "platform/termination.h"
#include "store/board_files.h"
#include "store/file_operations.h"

namespace voziza {
namespace {

constexpr std::string_view kFirstLine = "voziza undo 1\n";
constexpr std::string_view kEndLine = "end\n";

void check(const Status& status) {
  if (!status.isOk()) throw RuntimeError{status.dosError(), status.detail()};
}

std::string pathOf(const std::string& dataDirectory) {
  return dataDirectory + kPackUndoName;
}

// The position is the file's present size, so the same function writes the head of a new file at 0
// and adds marks to an existing one.
void writeAtEnd(File& file, std::string_view text, const std::string& path) {
  Result<std::uint64_t> size = file.size();
  check(size.status());
  Result<std::size_t> put =
      file.writeAt(size.value(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  check(put.status());
  // writeAt can succeed and still take fewer bytes than given; that is reported as a full disk.
  if (put.value() != text.size())
    throw RuntimeError{dos::kShortWrite, "cannot write " + path + ": No space left on device"};
  check(file.sync());
}

}  // namespace

void writePackUndo(FileSystem& files, const std::string& dataDirectory,
                   const std::string& folderPath) {
  const std::string path = pathOf(dataDirectory);
  Result<std::unique_ptr<File>> created = files.create(path);
  check(created.status());
  // The path has no escaping and the reader ends it at the first newline, so folderPath must not
  // contain one.
  writeAtEnd(*created.value(), std::string(kFirstLine) + folderPath + "\n" + std::string(kEndLine),
             path);
  check(created.value()->close());
  // The sync above covers the file's contents; this makes its new directory entry last too. Adding
  // a mark creates no entry and needs no such step.
  flushDirectory(files, dataDirectory);
}

void notePackUndoRename(FileSystem& files, const std::string& dataDirectory) {
  const std::string path = pathOf(dataDirectory);
  Result<std::unique_ptr<File>> opened = files.open(path, OpenMode::kReadWrite);
  check(opened.status());
  writeAtEnd(*opened.value(), "+", path);
  check(opened.value()->close());
}

PackUndoReading readPackUndo(FileSystem& files, const std::string& dataDirectory) {
  PackUndoReading reading;
  const std::string path = pathOf(dataDirectory);
  if (!fileExists(files, path)) return reading;
  Result<std::unique_ptr<File>> opened = files.open(path, OpenMode::kReadOnly);
  check(opened.status());
  std::string text;
  std::vector<std::uint8_t> buffer(4096);
  for (;;) {
    // Each read starts where the text so far ends, so a short read is simply continued; zero bytes
    // mark the end of the file.
    Result<std::size_t> got = opened.value()->readAt(text.size(), buffer.data(), buffer.size());
    check(got.status());
    if (got.value() == 0) break;
    text.append(reinterpret_cast<const char*>(buffer.data()), got.value());
  }
  check(opened.value()->close());
  // Holds for each early return below: a cut first line, a path without its newline, or a partial
  // end line such as "en".
  reading.state = PackUndoReading::State::kTorn;
  if (!text.starts_with(kFirstLine)) return reading;
  const std::size_t pathEnd = text.find('\n', kFirstLine.size());
  if (pathEnd == std::string::npos) return reading;
  const std::size_t endLine = pathEnd + 1;
  if (text.compare(endLine, kEndLine.size(), kEndLine) != 0) return reading;
  const std::string marks = text.substr(endLine + kEndLine.size());
  // No marks at all is readable with 0 renames, "++" is readable with 2, and "+x" is foreign. The
  // path is filled in for a foreign file as well, but renamesDone then counts all bytes after the
  // end line, so it is a number of renames just for kReadable.
  reading.state = marks.find_first_not_of('+') == std::string::npos
                      ? PackUndoReading::State::kReadable
                      : PackUndoReading::State::kForeign;
  reading.folderPath = text.substr(kFirstLine.size(), pathEnd - kFirstLine.size());
  reading.renamesDone = marks.size();
  return reading;
}

bool packUndoExists(FileSystem& files, const std::string& dataDirectory) {
  return fileExists(files, pathOf(dataDirectory));
}

void deletePackUndo(FileSystem& files, const std::string& dataDirectory) {
  deleteFile(files, pathOf(dataDirectory));
}

}  // namespace voziza
