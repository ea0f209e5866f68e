#include "store/journal_file.h"

#include "store/file_operations.h"
#include "store/record_file.h"

namespace voziza {

void writeJournal(FileSystem& files, const std::string& dataDirectory, JournalKind kind,
                  std::uint16_t baseNumber, std::uint8_t stage, int stageWidth) {
  RecordFile journal = RecordFile::create(files, dataDirectory + kJournalName);
  journal.writeInteger(static_cast<std::uint8_t>(kind), 0, 1);
  journal.writeInteger(baseNumber, 1, 2);
  journal.writeInteger(stage, 3, stageWidth);
  // The journal must outlive a crash of the work it marks: on the disk, in
  // its directory, before the first file of the pack is touched.
  journal.flushToDisk();
  journal.close();
  flushDirectory(files, dataDirectory);
}

void deleteJournal(FileSystem& files, const std::string& dataDirectory) {
  deleteFile(files, dataDirectory + kJournalName);
}

bool journalExists(FileSystem& files, const std::string& dataDirectory) {
  return fileExists(files, dataDirectory + kJournalName);
}

}  // namespace voziza
