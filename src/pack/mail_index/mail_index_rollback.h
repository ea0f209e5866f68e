// What makes H, A and X all-or-nothing: they change the mail indexes in
// place (the board may hold them open, so no index is ever replaced), and
// keep what they overwrite in the work file MAILUNDO.DAT first, as a
// rollback journal does.
//
// A command reads what it will change and keeps it here; begin() writes the
// work file and flushes it with the data directory; then the command writes
// and flushes every index it changes; finish() deletes the work file. A run
// that ends anywhere in between leaves the work file, from which the repair
// program puts every index back as it was; voziza refuses to run until then.
#pragma once

#include <cstdint>

#include "pack/pack_context.h"
#include "store/mail_index_undo.h"
#include "store/record_file.h"

namespace voziza {

class MailIndexRollback {
 public:
  // `command` is 'H', 'A' or 'X'; `base` is the message base of A and X,
  // `limit` the message number limit of X (the work file keeps 0 for the
  // commands that have none).
  MailIndexRollback(PackContext& context, char command, std::uint16_t base, std::int16_t limit);

  // Keeps the length of the open mail index of that base, the first time
  // the base is named, and the bytes [position, position + count) that lie
  // within the index as it is now.
  void keep(std::uint16_t base, RecordFile& index, std::uint64_t position, std::uint64_t count);

  // Writes the work file and flushes it and the data directory to disk. From
  // here until finish() a fatal error advises the repair program. A work
  // file that cannot be written whole is removed again, since no index was
  // changed yet.
  void begin();
  // Once every index the command changed is flushed to disk: deletes the
  // work file and flushes the data directory.
  void finish();

 private:
  PackContext& context_;
  MailIndexUndo undo_;
};

}  // namespace voziza
