// Reading the names of a host directory, for the file system seam: one loop
// that tells the end of a directory from a read that failed half way.
#pragma once

#include <dirent.h>

#include <cerrno>
#include <string_view>

namespace voziza {

// Calls eachName for every entry but "." and ".." with its name and the
// type readdir() gives it; 0 when the directory was read to its end, else
// the errno of the read that failed.
template <typename EachName>
int readNames(DIR* listing, EachName eachName) {
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (entry == nullptr) return errno;
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    eachName(std::string_view(name), entry->d_type);
  }
}

}  // namespace voziza
