// voziza-bench-stat LIST: asks the file system once for every host path of
// LIST, one stat() each, as the least that a file base pack's test for
// missing files must do. A path that does not exist is an answer too; any
// other failure ends the program with exit code 1, as it ends a pack.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>

#include "plan_files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: voziza-bench-stat LIST\n";
    return 64;
  }
  try {
    for (const std::string& path : voziza::bench::readPathList(argv[1])) {
      struct stat info {};
      if (::stat(path.c_str(), &info) != 0 && errno != ENOENT && errno != ENOTDIR) {
        std::cerr << "voziza-bench-stat: cannot look at " << path << ": " << std::strerror(errno)
                  << "\n";
        return 1;
      }
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "voziza-bench-stat: " << error.what() << "\n";
    return 1;
  }
}
