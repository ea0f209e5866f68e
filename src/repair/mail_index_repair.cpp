/*
 * Plans how to undo a command that was cut off while it changed mail indexes, using the work file
 * that holds their old bytes. The state of that file decides the plan: a complete one has its
 * bytes put back into each index, an incomplete one is only deleted, and anything else ends in an
 * exception. Nothing on disk changes here; the steps are collected in the RepairPlan that the
 * caller gets.
 */
#include "repair/mail_index_repair.h"

#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "platform/kit_text.h"
#include "platform/termination.h"
#include "repair/base_pack_repair.h"
#include "store/board_files.h"
#include "store/mail_index_undo.h"

namespace voziza::repair {
namespace {

std::string bytesText(std::uint64_t count) {
  return numberText(static_cast<std::int64_t>(count)) + (count == 1 ? " byte" : " bytes");
}

// Adds the steps that restore each index named in the work file. The first loop checks all of them
// before the second plans a step, so one unfit index refuses the whole repair.
void planPutBack(DataDirectory& directory, const MailIndexUndo& undo, RepairPlan& plan) {
  const std::string command = commandLineOf(undo);
  std::vector<std::string> names;
  for (const OldMailIndex& old : undo.indexes) {
    const std::string name = mailIndexName(old.base);
    requireFile(directory, name,
                std::string(kMailIndexUndoName) + " holds its old bytes from " + command);
    const std::uint64_t size = directory.sizeOf(name);
    // An equal or greater length passes: with an old length of 100 bytes, 100 and 120 are accepted
    // and 99 is refused.
    if (size < old.length) {
      throw Refusal{name + " is " + bytesText(size) + " long, shorter than the " +
                    bytesText(old.length) + " it had before " + command +
                    ", which only lengthens mail indexes: something else has changed it"};
    }
    names.push_back(name);
  }
  plan.findings.push_back(std::string(kMailIndexUndoName) + " is the work file of " + command +
                          ", which was interrupted: it holds the old bytes of " + listed(names) +
                          ".");
  plan.way = names.size() == 1
                 ? "The command may have changed a part of it: going back, putting its old "
                   "bytes back."
                 : "The command may have changed some of them, or a part of one: going back, "
                   "putting the old bytes back into each of them.";
  for (const OldMailIndex& old : undo.indexes) {
    const std::string name = mailIndexName(old.base);
    // Each index is flushed after its bytes are put back, and the caller plans the work file's
    // deletion after all of these steps. A repair that is itself cut off before then still finds
    // the old bytes.
    plan.putBack(name, old);
    plan.flushFile(name);
  }
  const std::string state = names.size() == 1 ? " is as it was" : " are as they were";
  plan.outcome = (names.empty() ? std::string("No mail index was changed")
                                : listed(names) + state + " before " + command) +
                 "; run the command again if the board still needs it.";
}

}  // namespace

// True for a directory of that name too, which planMailIndexRepair refuses.
bool hasMailIndexWorkFile(DataDirectory& directory) {
  return directory.exists(kMailIndexUndoName);
}

// Expects that hasMailIndexWorkFile returned true, since any entry kind but a file is refused as a
// directory.
RepairPlan planMailIndexRepair(DataDirectory& directory) {
  if (directory.kindOf(kMailIndexUndoName) != EntryKind::kFile) {
    throw Refusal{std::string(kMailIndexUndoName) + " is a directory, which no command leaves"};
  }
  const MailIndexUndoReading reading =
      readMailIndexUndo(directory.files(), directory.dosDirectory());
  RepairPlan plan;
  switch (reading.state) {
    case MailIndexUndoReading::State::kCannotBeRead:
      throw RuntimeError{reading.failure.dosError(), reading.failure.detail()};
    case MailIndexUndoReading::State::kAbsent:
    case MailIndexUndoReading::State::kDirectory:
      // The listing held a file of that name a moment ago.
      throw RuntimeError{dos::kAccessDenied, std::string("the data directory lists ") +
                                                 kMailIndexUndoName +
                                                 ", but it cannot be looked up"};
    case MailIndexUndoReading::State::kForeign:
      throw Refusal{std::string(kMailIndexUndoName) + " holds bytes that no command writes"};
    case MailIndexUndoReading::State::kIncomplete:
      plan.findings.push_back(std::string(kMailIndexUndoName) + " is " + bytesText(reading.length) +
                              " long and incomplete: voziza H, A or X stopped while writing it.");
      plan.way =
          "Those commands change no mail index before their work file is complete: deleting "
          "it.";
      plan.outcome = "The mail indexes are as they were before the command.";
      break;
    case MailIndexUndoReading::State::kComplete:
      planPutBack(directory, reading.undo, plan);
      break;
  }
  // Both surviving cases end here: the work file goes last, and the flush follows its deletion.
  plan.remove(kMailIndexUndoName);
  plan.flushDirectory();
  return plan;
}

}  // namespace voziza::repair
