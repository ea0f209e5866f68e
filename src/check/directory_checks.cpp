/*
 * Turns the repair journal and the names in the data directory into findings. checkJournal goes by
 * what the journal holds, which describe and describeJournal put into words. checkLeftoverFiles
 * and checkUnlistedBaseFiles go by names alone: they walk the directory's listing, pass over names
 * that parse as no board file, and open nothing. Both ask listed whether a numbered file belongs
 * to a base within its list's count, so a count that could not be read must arrive as an empty
 * optional, not as zero.
 */
#include "check/directory_checks.h"

#include "check/wording.h"
#include "platform/kit_text.h"
#include "store/board_files.h"

namespace voziza {
namespace {

constexpr const char* kRefusesToRun =
    "voziza refuses to run until VUROZURI.EXE has repaired the data files";

// Words a readable journal by kind and stage. Stage 1 says that the backups or the rename were not
// complete; any other stage says that the backups may hold the only copy. For file base 3, stage 1
// thus reads as stopped before the rename, stage 2 as stopped about it.
std::string describeJournal(const JournalReading& journal) {
  const std::string number = numberText(journal.base);
  const bool first = journal.stage == 1;
  switch (journal.kind) {
    case JournalKind::kUserBase: {
      const std::string backups = std::string(kUserBackupName) + " and " +
                                  boardFileNamePattern(BoardFile::kMailIndexBackup);
      return first ? std::string("a user base pack stopped before its backups were complete: ") +
                         kUserFileName + " and the mail indexes may be partly renamed to " + backups
                   : std::string("a user base pack stopped after it had renamed ") + kUserFileName +
                         " and the mail indexes to " + backups +
                         ", which may hold the only copy of the user base";
    }
    case JournalKind::kFileBase: {
      const std::string entries = fileEntriesName(journal.base);
      return first ? "a pack of file base " + number + " stopped before it renamed " + entries
                   : "a pack of file base " + number + " stopped about its rename of " + entries +
                         " to " + kFileEntriesBackupName +
                         ", which may hold the only copy of its entries";
    }
    case JournalKind::kMessageBase:
      // The message base wording stands after the switch, so that every path through the function
      // returns a text.
      break;
  }
  const MessageBaseNames base(journal.base);
  const std::string backups =
      std::string(kHeaderBackupName) + ", " + kTextBackupName + " and " + kIndexBackupName;
  return first
             ? "a pack of message base " + number +
                   " stopped before its backups were complete: " + base.headers + ", " +
                   base.texts + " and " + base.index + " may be partly renamed to " + backups
             : "a pack of message base " + number + " stopped after it had renamed its files to " +
                   backups + ", which may hold the only copy of the base";
}

std::string describe(const JournalReading& journal) {
  switch (journal.state) {
    case JournalReading::State::kReadable:
      return describeJournal(journal);
    case JournalReading::State::kDirectory:
      return std::string("a directory named ") + kJournalName +
             " stands where the repair journal goes";
    case JournalReading::State::kCannotBeRead:
      return "the repair journal cannot be read (" + journal.failure.detail() + ")";
    // checkJournal returns before it describes an absent journal, so in practice the text below
    // serves the short and foreign ones, which have no kind or stage to word and are told by their
    // length.
    case JournalReading::State::kAbsent:
    case JournalReading::State::kShort:
    case JournalReading::State::kForeign:
      break;
  }
  return "the repair journal holds " + counted(journal.length, "byte") +
         " that describe no pack of voziza's";
}

// Whether a base number lies within its list's count. A file without a number is never listed, and
// without a count every number is. With a count of 4, number 4 is listed and 5 is not.
bool listed(std::optional<unsigned> number, std::optional<std::uint16_t> count) {
  return number && (!count || *number <= *count);
}

// A backup or work file of fixed name: what it is left from, and which pack
// refuses while it is there.
struct Leftover {
  FindingCode code;
  // Points to a string literal, so a Leftover can be returned and copied without owning its text.
  const char* problem;
};

// Nothing for any other file.
std::optional<Leftover> leftFrom(BoardFile file) {
  switch (file) {
    case BoardFile::kUserBackup:
      return Leftover{FindingCode::kUserPackLeftover,
                      "is left from a user base pack and may hold the only copy of the user base; "
                      "voziza U refuses while it is there"};
    case BoardFile::kHeaderBackup:
      return Leftover{FindingCode::kMessagePackLeftover,
                      "is left from a message base pack and may hold the only copy of a base's "
                      "headers; voziza M refuses while it is there"};
    case BoardFile::kTextBackup:
      return Leftover{FindingCode::kMessagePackLeftover,
                      "is left from a message base pack and may hold the only copy of a base's "
                      "texts; voziza M refuses while it is there"};
    case BoardFile::kIndexBackup:
      return Leftover{FindingCode::kMessagePackLeftover,
                      "is left from a message base pack and may hold the only copy of a base's "
                      "mail index; voziza M refuses while it is there"};
    case BoardFile::kNewHeaders:
      return Leftover{FindingCode::kMessagePackLeftover,
                      "is left from a message base pack, which writes a base's new headers there; "
                      "voziza M refuses while it is there"};
    case BoardFile::kNewTexts:
      return Leftover{FindingCode::kMessagePackLeftover,
                      "is left from a message base pack, which writes a base's new texts there; "
                      "voziza M refuses while it is there"};
    case BoardFile::kFileEntriesBackup:
      return Leftover{FindingCode::kFilePackLeftover,
                      "is left from a file base pack and may hold the only copy of a base's "
                      "entries; voziza F refuses while it is there"};
    case BoardFile::kOldList:
      return Leftover{FindingCode::kListPackLeftover,
                      "is left from a list pack and may hold the only copy of a list; voziza B, "
                      "D, K and L refuse while it is there"};
    // Backups and work files numbered by base end here too, because their finding depends on the
    // list's count; checkLeftoverFiles handles them itself.
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<JournalState> checkJournal(DataDirectory& data, Findings& findings) {
  JournalState journal;
  journal.reading = readJournal(data.files(), data.path());
  // Only absence passes without a finding. A directory of that name, an unreadable file and one
  // with foreign content are all reported, and the caller gets the reading in each case.
  if (journal.reading.state == JournalReading::State::kAbsent) return std::nullopt;
  journal.description = describe(journal.reading);
  findings.add(FindingCode::kJournalPresent, kJournalName,
               clauses({journal.description, kRefusesToRun}));
  return journal;
}

void checkLeftoverFiles(DataDirectory& data, Findings& findings,
                        std::optional<std::uint16_t> fileBaseCount,
                        std::optional<std::uint16_t> messageBaseCount) {
  for (const std::string& hostName : data.names()) {
    // Findings carry the upper-case name whatever the host's spelling, so zpold.dat is reported as
    // ZPOLD.DAT.
    const std::string name = upperCase(hostName);
    const std::optional<BoardFileName> parsed = parseBoardFileName(name);
    if (!parsed) continue;
    if (std::optional<Leftover> leftover = leftFrom(parsed->file)) {
      findings.add(leftover->code, name, leftover->problem);
    } else if (parsed->file == BoardFile::kMailIndexBackup) {
      // Mail indexes are numbered by message base, so that count decides although a user base pack
      // left the file. A true result also proves that the number is there, which the dereference
      // below relies on.
      if (listed(parsed->base, messageBaseCount)) {
        findings.add(FindingCode::kUserPackLeftover, name,
                     "is left from a user base pack and may hold the only copy of mail index " +
                         numberText(*parsed->base) + "; voziza U refuses while it is there");
      } else {
        // Reached by a number beyond the count and by a name without a usable number. With four
        // message bases, INDEX4.REP blocks voziza U, while INDEX5.REP gets this finding.
        findings.add(FindingCode::kUnlistedPackLeftover, name,
                     std::string("is left from a user base pack, of a message base that ") +
                         kMessageBaseListName + " does not list; no pack uses it");
      }
    } else if (parsed->file == BoardFile::kNewFileEntries) {
      // The same split as for the mail index backups, but against the count of file bases.
      if (listed(parsed->base, fileBaseCount)) {
        findings.add(FindingCode::kFilePackLeftover, name,
                     "is left from a pack of file base " + numberText(*parsed->base) +
                         ", which writes the base's new entries there; voziza F refuses that "
                         "base while it is there");
      } else {
        findings.add(FindingCode::kUnlistedPackLeftover, name,
                     std::string("is left from a pack of a file base that ") + kFileBaseListName +
                         " does not list; no pack uses it");
      }
    }
  }
}

void checkUnlistedBaseFiles(DataDirectory& data, Findings& findings,
                            std::optional<std::uint16_t> fileBaseCount,
                            std::optional<std::uint16_t> messageBaseCount) {
  struct Word {
    BoardFile file;
    const char* kind;
    const char* list;
    // Empty when the list could not be read.
    std::optional<std::uint16_t> count;
    bool readAtStartUp;  // number 1 of it
  };
  // One row for each kind of numbered data file. The two kinds marked true are those whose number
  // 1 is in use from start-up, whatever the list says.
  const Word words[] = {
      {BoardFile::kFileEntries, "file base", kFileBaseListName, fileBaseCount, true},
      {BoardFile::kMessageHeaders, "message base", kMessageBaseListName, messageBaseCount, true},
      {BoardFile::kMessageTexts, "message base", kMessageBaseListName, messageBaseCount, false},
      {BoardFile::kMailIndex, "message base", kMessageBaseListName, messageBaseCount, false},
  };
  for (const std::string& hostName : data.names()) {
    const std::string name = upperCase(hostName);
    const std::optional<BoardFileName> parsed = parseBoardFileName(name);
    if (!parsed) continue;
    for (const Word& word : words) {
      // Without a count nothing can be called unlisted, so the kind is passed over entirely, even
      // for a name without a usable number.
      if (parsed->file != word.file || !word.count) continue;
      const std::optional<unsigned> number = parsed->base;
      // Comes before the test against the count, since it matters when the list is empty: with a
      // count of 0, ZPFILES.1 is passed over but ZPMSG.1 is reported.
      if (number && *number == 1 && word.readAtStartUp) continue;
      if (listed(number, word.count)) continue;
      std::string problem;
      // The name has the form of a base's data file but yields no base number, so there is no
      // number to warn about and the finding gets a code of its own.
      if (!number) {
        problem = "is named like the data file of a " + std::string(word.kind) + ", but no " +
                  word.kind + " has that number; no pack uses it";
      } else {
        // With two file bases listed, ZPFILES.5 comes here: no pack uses it now, but a file base
        // added as number 5 would start with its old contents.
        const std::string digits = numberText(*number);
        problem = std::string(word.list) + " lists no " + word.kind + " " + digits + " (it lists " +
                  counted(*word.count, word.kind) + "); no pack uses this file, but a " +
                  word.kind + " added as number " + digits + " would take it over";
      }
      findings.add(number ? FindingCode::kUnlistedBaseFile : FindingCode::kBaseFileBadNumber, name,
                   problem);
    }
  }
}

}  // namespace voziza
