// voziza-bench-move DIR LIST: renames and erases the base files of LIST in
// the directory DIR, in the list's order, one renameat2() or unlinkat() each:
// the least that a list pack which renumbers bases must do. A rename never
// replaces a file, as the pack's renames never do.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "plan_files.h"

namespace {

// Where the file system has no no-replace rename, a plain one: the list
// never names a target that exists.
int renameNoReplace(int directory, const std::string& from, const std::string& to) {
  int result = ::renameat2(directory, from.c_str(), directory, to.c_str(), RENAME_NOREPLACE);
  if (result != 0 && (errno == EINVAL || errno == ENOSYS))
    result = ::renameat(directory, from.c_str(), directory, to.c_str());
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: voziza-bench-move DIR LIST\n";
    return 64;
  }
  try {
    const auto moves = voziza::bench::readMoveList(argv[2]);
    const int directory = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) {
      std::cerr << "voziza-bench-move: cannot open " << argv[1] << ": " << std::strerror(errno)
                << "\n";
      return 1;
    }
    for (const voziza::bench::BaseFileMove& move : moves) {
      const int result = move.to.empty() ? ::unlinkat(directory, move.from.c_str(), 0)
                                         : renameNoReplace(directory, move.from, move.to);
      if (result != 0) {
        std::cerr << "voziza-bench-move: cannot " << (move.to.empty() ? "erase " : "rename ")
                  << move.from << ": " << std::strerror(errno) << "\n";
        return 1;
      }
    }
    ::close(directory);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "voziza-bench-move: " << error.what() << "\n";
    return 1;
  }
}
