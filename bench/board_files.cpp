/*
 * Copies and flushes the files of a timed run with POSIX calls, turning a failed one into an
 * exception that carries the errno text. copyAndFlush and removeCopies build the names through the
 * same function, so one finds what the other wrote. Between two copies of the same names in a
 * directory, removeCopies or writeFreshData has to run.
 */
#include "board_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace voziza::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCopyBufferSize = 1 << 20;

[[noreturn]] void fail(const std::string& what, const fs::path& path) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

class Descriptor {
 public:
  Descriptor(const fs::path& path, int flags, mode_t mode = 0)
      : descriptor_(::open(path.c_str(), flags | O_CLOEXEC, mode)) {
    if (descriptor_ < 0) fail("cannot open", path);
  }
  ~Descriptor() { ::close(descriptor_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

void copyFile(const fs::path& from, const fs::path& to, std::uint8_t* buffer) {
  Descriptor source(from, O_RDONLY);
  // O_EXCL makes a leftover copy an error instead of overwriting it, so each copy is written to a
  // new file.
  Descriptor target(to, O_WRONLY | O_CREAT | O_EXCL, 0644);
  for (;;) {
    ssize_t got = ::read(source.get(), buffer, kCopyBufferSize);
    if (got < 0) fail("cannot read", from);
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      ssize_t put = ::write(target.get(), buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0) fail("cannot write", to);
      // write() may take less than asked: if it takes 1000000 of 1048576 bytes, the next call
      // starts at offset 1000000 and asks for 48576.
      done += put;
    }
  }
  if (::fsync(target.get()) != 0) fail("cannot flush", to);
}

fs::path copyName(const fs::path& directory, const std::string& name) {
  return directory / (name + ".CPY");
}

}  // namespace

void writeFreshData(const fs::path& pristine, const fs::path& data) {
  fs::remove_all(data);
  fs::copy(pristine, data, fs::copy_options::recursive);
  flushFileSystem(data);
}

void copyAndFlush(const fs::path& directory, const std::vector<std::string>& names) {
  std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[kCopyBufferSize]);
  for (const std::string& name : names)
    copyFile(directory / name, copyName(directory, name), buffer.get());
  // Flushing a file does not ensure that its name in the directory is on disk, hence this second
  // fsync().
  Descriptor listing(directory, O_RDONLY | O_DIRECTORY);
  if (::fsync(listing.get()) != 0) fail("cannot flush", directory);
}

void removeCopies(const fs::path& directory, const std::vector<std::string>& names) {
  for (const std::string& name : names)
    fs::remove(copyName(directory, name));
}

void flushFileSystem(const fs::path& path) {
  Descriptor any(path, O_RDONLY | O_DIRECTORY);
  if (::syncfs(any.get()) != 0) fail("cannot flush the file system of", path);
}

}  // namespace voziza::bench
