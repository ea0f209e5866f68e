/*
 * Collects the old bytes of the mail indexes in memory and brackets a command's writes with a work
 * file on disk. Each stretch must be kept before its index changes and before begin(), which
 * writes out only what has been collected by then.
 */
#include "pack/mail_index/mail_index_rollback.h"

#include <algorithm>
#include <limits>

#include "platform/dos_error.h"
#include "platform/termination.h"
#include "store/file_operations.h"

namespace voziza {

MailIndexRollback::MailIndexRollback(PackContext& context, char command, std::uint16_t base,
                                     std::int16_t limit)
    : context_(context) {
  undo_.command = command;
  if (command != 'H') undo_.base = base;
  if (command == 'X') undo_.limit = limit;
}

void MailIndexRollback::keep(std::uint16_t base, RecordFile& index, std::uint64_t position,
                             std::uint64_t count) {
  // Only the last base is compared, so the calls for one base must follow each other; returning to
  // an earlier base would add a second entry for it.
  if (undo_.indexes.empty() || undo_.indexes.back().base != base) {
    // No mail index of a DOS board comes near this; the work file counts
    // lengths in 32 bits.
    if (index.size() > std::numeric_limits<std::uint32_t>::max()) {
      throw RuntimeError{dos::kAccessDenied,
                         index.path() + " is too long to be changed in place safely"};
    }
    undo_.indexes.push_back({base, static_cast<std::uint32_t>(index.size()), {}});
  }
  OldMailIndex& old = undo_.indexes.back();
  // The stretch is cut at the kept length: in an index of 100 bytes, position 98 with count 6
  // keeps 2 bytes. A stretch wholly past the end keeps none, and the length alone records that
  // nothing was there.
  const std::uint64_t end = std::min<std::uint64_t>(position + count, old.length);
  if (position >= end) return;
  OldBytes stretch{static_cast<std::uint32_t>(position),
                   std::vector<std::uint8_t>(static_cast<std::size_t>(end - position))};
  index.read(position, stretch.bytes.data(), stretch.bytes.size());
  old.stretches.push_back(std::move(stretch));
}

void MailIndexRollback::begin() {
  FileSystem& files = context_.files();
  const std::string& directory = context_.board.dataDirectory;
  try {
    writeMailIndexUndo(files, directory, undo_);
  } catch (const RuntimeError&) {
    // No index was changed: a work file left now would only stop the next run.
    files.remove(directory + kMailIndexUndoName);
    files.syncDirectory(directory);
    // The removal may fail as well; if the work file is still there, the flag is set before the
    // error goes on.
    if (mailIndexUndoExists(files, directory)) context_.run.journalActive = true;
    throw;
  }
  context_.run.journalActive = true;
}

void MailIndexRollback::finish() {
  const std::string& directory = context_.board.dataDirectory;
  deleteMailIndexUndo(context_.files(), directory);
  // Cleared only after the deletion returns, so an exception from it leaves the flag set.
  context_.run.journalActive = false;
  flushDirectory(context_.files(), directory);
}

}  // namespace voziza
