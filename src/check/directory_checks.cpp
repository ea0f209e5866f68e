#include "check/directory_checks.h"

#include <map>

#include "check/wording.h"
#include "pack/message_work_files.h"
#include "pack/user_base_files.h"
#include "platform/kit_text.h"
#include "platform/termination.h"
#include "store/journal_file.h"
#include "store/record_file.h"

namespace voziza {
namespace {

constexpr const char* kRefusesToRun =
    "voziza refuses to run until VUROZURI.EXE has repaired the data files";

std::string describeJournal(int kind, int base, int stage) {
  const std::string number = numberText(base);
  switch (kind) {
    case 1:
      return stage == 1 ? "a user base pack stopped before its backups were complete: "
                          "ZPUSER.DAT and the mail indexes may be partly renamed to USER.REP "
                          "and INDEXn.REP"
                        : "a user base pack stopped after it had renamed ZPUSER.DAT and the "
                          "mail indexes to USER.REP and INDEXn.REP, which may hold the only "
                          "copy of the user base";
    case 2:
      return stage == 1
                 ? "a pack of file base " + number + " stopped before it renamed ZPFILES." + number
                 : "a pack of file base " + number + " stopped about its rename of ZPFILES." +
                       number + " to FILES.REP, which may hold the only copy of its entries";
    default:
      return stage == 1 ? "a pack of message base " + number +
                              " stopped before its backups were complete: ZPHEADER." + number +
                              ", ZPMSG." + number + " and ZPINDEX." + number +
                              " may be partly renamed to HEADER.REP, MSG.REP and INDEX.REP"
                        : "a pack of message base " + number +
                              " stopped after it had renamed its files to HEADER.REP, MSG.REP "
                              "and INDEX.REP, which may hold the only copy of the base";
  }
}

// The journals voziza writes: kind, base and stage in four bytes, and the
// user base pack's stage 2 as the five bytes 1, 0, 0, 2, 0.
void readJournal(JournalState& journal) {
  const std::vector<std::uint8_t>& b = journal.bytes;
  if (b.size() < 4 || b[0] < 1 || b[0] > 3 || (b[3] != 1 && b[3] != 2)) return;
  const bool userStageTwo = b[0] == 1 && b[3] == 2;
  if (b.size() != (userStageTwo ? 5u : 4u) || (userStageTwo && b[4] != 0)) return;
  journal.kind = b[0];
  journal.baseNumber = b[1] | (b[2] << 8);
  journal.stage = b[3];
  journal.description = describeJournal(*journal.kind, *journal.baseNumber, *journal.stage);
}

// The folded name's number behind `prefix` and before `suffix`
// ("INDEX12.REP" -> 12), when that part is all digits.
std::optional<std::string> digitsBetween(const std::string& name, std::string_view prefix,
                                         std::string_view suffix) {
  if (name.size() <= prefix.size() + suffix.size()) return std::nullopt;
  if (name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return std::nullopt;
  std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return digits;
}

// A base number as a DOS name carries it: 1 to 999 without leading zeros.
std::optional<unsigned> baseNumberOf(const std::string& digits) {
  if (digits.size() > 3 || digits.front() == '0') return std::nullopt;
  return static_cast<unsigned>(std::stoul(digits));
}

bool listed(std::optional<unsigned> number, std::optional<std::uint16_t> count) {
  return number && *number >= 1 && (!count || *number <= *count);
}

}  // namespace

std::optional<JournalState> checkJournal(DataDirectory& data, Findings& findings) {
  const EntryKind kind = data.kind(kJournalName);
  if (kind == EntryKind::kNone) return std::nullopt;
  JournalState journal;
  if (kind == EntryKind::kDirectory) {
    journal.isDirectory = true;
    journal.description = "a directory named VUROZURI.DAT stands where the repair journal goes";
  } else {
    try {
      RecordFile file = data.open(kJournalName);
      const std::uint64_t size = file.size();
      journal.bytes.resize(static_cast<std::size_t>(size < 5 ? size : 5));
      if (!journal.bytes.empty()) file.read(0, journal.bytes.data(), journal.bytes.size());
      file.close();
      readJournal(journal);
      if (!journal.kind) {
        journal.description = "the repair journal holds " + counted(size, "byte") +
                              " that describe no pack of voziza's";
      }
    } catch (const RuntimeError& error) {
      journal.description = "the repair journal cannot be read (" + error.detail + ")";
    }
  }
  findings.add(Severity::kDamaged, kJournalName, clauses({journal.description, kRefusesToRun}));
  return journal;
}

void checkLeftoverFiles(DataDirectory& data, Findings& findings,
                        std::optional<std::uint16_t> fileBaseCount,
                        std::optional<std::uint16_t> messageBaseCount) {
  const std::map<std::string, std::string> fixedNames = {
      {kUserBackupName,
       "is left from a user base pack and may hold the only copy of the user base; voziza U "
       "refuses while it is there"},
      {kHeaderBackup,
       "is left from a message base pack and may hold the only copy of a base's headers; voziza "
       "M refuses while it is there"},
      {kTextBackup,
       "is left from a message base pack and may hold the only copy of a base's texts; voziza M "
       "refuses while it is there"},
      {kIndexBackup,
       "is left from a message base pack and may hold the only copy of a base's mail index; "
       "voziza M refuses while it is there"},
      {kNewHeaders,
       "is left from a message base pack, which writes a base's new headers there; voziza M "
       "refuses while it is there"},
      {kNewTexts,
       "is left from a message base pack, which writes a base's new texts there; voziza M "
       "refuses while it is there"},
      {"FILES.REP",
       "is left from a file base pack and may hold the only copy of a base's entries; voziza F "
       "refuses while it is there"},
      {"ZPOLD.DAT",
       "is left from a list pack and may hold the only copy of a list; voziza B, D, K and L "
       "refuse while it is there"},
  };
  for (const std::string& hostName : data.names()) {
    const std::string name = upperCase(hostName);
    if (auto fixed = fixedNames.find(name); fixed != fixedNames.end()) {
      findings.add(Severity::kDamaged, name, fixed->second);
    } else if (auto digits = digitsBetween(name, "INDEX", ".REP")) {
      std::optional<unsigned> base = baseNumberOf(*digits);
      if (listed(base, messageBaseCount)) {
        findings.add(Severity::kDamaged, name,
                     "is left from a user base pack and may hold the only copy of mail index " +
                         *digits + "; voziza U refuses while it is there");
      } else {
        findings.add(Severity::kNote, name,
                     "is left from a user base pack, of a message base that ZPMBASE.DAT does not "
                     "list; no pack uses it");
      }
    } else if (auto digits = digitsBetween(name, "ZPFILESN.", "")) {
      std::optional<unsigned> base = baseNumberOf(*digits);
      if (listed(base, fileBaseCount)) {
        findings.add(Severity::kDamaged, name,
                     "is left from a pack of file base " + *digits +
                         ", which writes the base's new entries there; voziza F refuses that "
                         "base while it is there");
      } else {
        findings.add(Severity::kNote, name,
                     "is left from a pack of a file base that ZPFBASE.DAT does not list; no "
                     "pack uses it");
      }
    }
  }
}

void checkUnlistedBaseFiles(DataDirectory& data, Findings& findings,
                            std::optional<std::uint16_t> fileBaseCount,
                            std::optional<std::uint16_t> messageBaseCount) {
  struct Word {
    const char* word;
    const char* kind;
    const char* list;
    std::optional<std::uint16_t> count;
    bool readAtStartUp;  // number 1 of it
  };
  const Word words[] = {
      {"ZPFILES", "file base", "ZPFBASE.DAT", fileBaseCount, true},
      {"ZPHEADER", "message base", "ZPMBASE.DAT", messageBaseCount, true},
      {"ZPMSG", "message base", "ZPMBASE.DAT", messageBaseCount, false},
      {"ZPINDEX", "message base", "ZPMBASE.DAT", messageBaseCount, false},
  };
  for (const std::string& hostName : data.names()) {
    const std::string name = upperCase(hostName);
    for (const Word& word : words) {
      std::optional<std::string> digits = digitsBetween(name, std::string(word.word) + ".", "");
      if (!digits || !word.count) continue;
      std::optional<unsigned> number = baseNumberOf(*digits);
      if (number && *number == 1 && word.readAtStartUp) continue;
      if (listed(number, word.count)) continue;
      std::string problem;
      if (!number || *number == 0) {
        problem = "is named like the data file of a " + std::string(word.kind) + ", but no " +
                  word.kind + " has that number; no pack uses it";
      } else {
        problem = std::string(word.list) + " lists no " + word.kind + " " + *digits +
                  " (it lists " + counted(*word.count, word.kind) +
                  "); no pack uses this file, but a " + word.kind + " added as number " + *digits +
                  " would take it over";
      }
      findings.add(Severity::kNote, name, problem);
    }
  }
}

}  // namespace voziza
