// PACKUNDO.DAT, the work file of an undo from the archive, in the data
// directory. The undo writes it before its first change and deletes it after
// its last; while it exists voziza refuses to run, as for the repair journal,
// and the repair program takes the undo to its end.
//
// Layout: the line "voziza undo 1", the host path of the archive folder
// being undone, the line "end"; then one "+" for every base file that the
// undo has renamed back, flushed after each rename. A file without its
// "end" line was being written when the run stopped, before any change.
#pragma once

#include <cstddef>
#include <string>

#include "platform/file_system.h"

namespace voziza {

struct PackUndoReading {
  // kForeign: bytes after the end line that the undo does not write.
  enum class State { kAbsent, kTorn, kForeign, kReadable };
  State state = State::kAbsent;
  std::string folderPath;
  std::size_t renamesDone = 0;
};

// Writes it anew and flushes it and the data directory.
void writePackUndo(FileSystem& files, const std::string& dataDirectory,
                   const std::string& folderPath);
// Adds one rename done, flushed.
void notePackUndoRename(FileSystem& files, const std::string& dataDirectory);
PackUndoReading readPackUndo(FileSystem& files, const std::string& dataDirectory);
bool packUndoExists(FileSystem& files, const std::string& dataDirectory);
void deletePackUndo(FileSystem& files, const std::string& dataDirectory);

}  // namespace voziza
