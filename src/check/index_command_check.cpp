/*
 * Turns the reading of the mail index commands' work file into a state for the report and one
 * finding. Each state of the reading gets a short word and a sentence; a complete file also gives
 * its command line and the indexes it covers. An absent file yields neither state nor finding.
 */
#include "check/index_command_check.h"

#include "check/wording.h"
#include "store/board_files.h"
#include "store/mail_index_undo.h"

namespace voziza {
namespace {

constexpr const char* kRefusesToRun =
    "voziza refuses to run until VUROZURI.EXE has repaired the data files";

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  // Gives "A", "A and B" or "A, B and C". The test for the first name comes before the one for the
  // last, because a single name is both and must get no " and " in front of it.
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return text;
}

// Fills in everything but the length, which the caller has already set.
void describe(IndexCommandState& state, const MailIndexUndoReading& reading) {
  switch (reading.state) {
    case MailIndexUndoReading::State::kAbsent:
      return;
    case MailIndexUndoReading::State::kDirectory:
      state.state = "directory";
      state.description = std::string("a directory named ") + kMailIndexUndoName +
                          " stands where the mail index commands' work file goes";
      return;
    case MailIndexUndoReading::State::kCannotBeRead:
      state.state = "unreadable";
      state.description = "the work file of the mail index commands cannot be read (" +
                          reading.failure.detail() + ")";
      return;
    case MailIndexUndoReading::State::kForeign:
      state.state = "foreign";
      state.description = "the work file of the mail index commands holds " +
                          counted(reading.length, "byte") + " that no command of voziza's writes";
      return;
    case MailIndexUndoReading::State::kIncomplete:
      state.state = "incomplete";
      state.description = "voziza H, A or X stopped while it wrote this work file (" +
                          counted(reading.length, "byte") +
                          ", incomplete), before it changed any mail index";
      return;
    // Only a complete file goes on to the code below, which is the only part that uses
    // reading.undo.
    case MailIndexUndoReading::State::kComplete:
      break;
  }
  state.state = "complete";
  state.command = commandLineOf(reading.undo);
  for (const OldMailIndex& old : reading.undo.indexes)
    state.indexes.push_back(mailIndexName(old.base));
  // A complete file that lists no index means the command stopped before its first change, so
  // there are no old bytes to speak of.
  if (state.indexes.empty()) {
    state.description = *state.command + " was interrupted before it changed any mail index";
    return;
  }
  const bool one = state.indexes.size() == 1;
  state.description = *state.command + " was interrupted: " + joined(state.indexes) +
                      (one ? " may hold a part of its changes" : " may hold some of its changes") +
                      " and not the rest, and this file holds " + (one ? "its" : "their") +
                      " old bytes";
}

}  // namespace

std::optional<IndexCommandState> checkIndexCommandWorkFile(DataDirectory& data,
                                                           Findings& findings) {
  const MailIndexUndoReading reading = readMailIndexUndo(data.files(), data.path());
  // Leaving here keeps describe from returning an empty state that would still be reported as a
  // finding.
  if (reading.state == MailIndexUndoReading::State::kAbsent) return std::nullopt;
  IndexCommandState state;
  state.length = reading.length;
  describe(state, reading);
  // Every state that gets this far shares one code and so counts as damaged, the incomplete and
  // foreign ones included.
  findings.add(FindingCode::kIndexCommandInterrupted, kMailIndexUndoName,
               clauses({state.description, kRefusesToRun}));
  return state;
}

}  // namespace voziza
