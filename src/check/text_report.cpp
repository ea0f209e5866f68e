// The readable report: a line per finding, damaged first, and the plan.
#include <cstdio>
#include <string>

#include "check/report.h"
#include "check/wording.h"
#include "platform/kit_text.h"
#include "platform/visible_text.h"
#include "store/board_files.h"

namespace voziza {
namespace {

void line(std::string& out, const std::string& text = {}) {
  out += text;
  out += '\n';
}

// A count that the checks could not obtain is left out rather than shown as 0. When none is known
// the text is empty, and textReport then writes no line for it.
std::string boardLine(const CheckReport& report) {
  const IntegrityReport& integrity = report.integrity;
  std::vector<std::string> counts;
  if (integrity.userCount) counts.push_back(counted(*integrity.userCount, "user"));
  if (integrity.messageBaseCount)
    counts.push_back(counted(*integrity.messageBaseCount, "message base"));
  if (integrity.fileBaseCount) counts.push_back(counted(*integrity.fileBaseCount, "file base"));
  std::string text;
  for (const std::string& count : counts)
    text += (text.empty() ? "" : ", ") + count;
  return text;
}

// MM-DD-YY, as the board writes its dates.
std::string boardDate(const CalendarDate& date) {
  // Eight characters and the closing zero fit easily. The year keeps its last two digits: 2005
  // gives 05.
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", date.month, date.day, date.year % 100);
  return text;
}

void writeFindings(std::string& out, const Findings& findings) {
  if (findings.all().empty()) {
    line(out, "Findings: none");
    return;
  }
  line(out, "Findings:");
  for (const Finding& finding : findings.bySeverity()) {
    // A finding without a file name concerns the data directory as a whole.
    std::string where = finding.file.empty() ? "data directory" : finding.file;
    if (!finding.records.empty()) {
      where += finding.records.size() == 1 ? " record " : " records ";
      where += numberList(finding.records);
    }
    std::string severity = severityName(finding.severity);
    // Pads the severity with blanks to a fixed column so that the file names line up: a word of 7
    // letters gets 7 blanks. A word longer than 14 would be cut, so a new severity name has to
    // stay below that.
    severity.resize(14, ' ');
    line(out, "  " + severity + where + ": " + finding.problem + " [" + finding.codeKey() + "]");
  }
}

void writeSummary(std::string& out, const CheckReport& report) {
  const Findings& findings = report.integrity.findings;
  // The exit code printed below comes from these same findings. A plan that ends in a stop does
  // not alter it, as that stop's own code belongs to the pack and not to the checker's run.
  auto number = [&](Severity severity) {
    return numberText(static_cast<std::int64_t>(findings.count(severity)));
  };
  line(out, number(Severity::kDamaged) + " damaged, " + number(Severity::kInconsistent) +
                " inconsistent, " + counted(findings.count(Severity::kNote), "note") +
                ": exit code " + numberText(report.exitCode()));
}

// The lists have no special word for their entries and fall through to "record".
std::string unitOf(const BasePlan& base) {
  switch (base.place.kind) {
    case PlanPlace::Kind::kUserBase:
      return "user";
    case PlanPlace::Kind::kMessageBase:
      return "message";
    case PlanPlace::Kind::kFileBase:
      return "entry";
    default:
      return "record";
  }
}

void writeBase(std::string& out, const BasePlan& base) {
  std::string dropped;
  for (const auto& [reason, count] : base.dropped) {
    // The plan lists every reason of the pack's rule, also those that dropped nothing. Skipping
    // the zeros keeps the line short, and if all are zero the text stays empty and becomes "none"
    // below.
    if (count == 0) continue;
    dropped += (dropped.empty() ? "" : ", ") + numberText(count) + " " + dropReasonText(reason);
  }
  // A base with 40 messages, 5 of them deleted and 4 expired, reads: 40 messages; keeps 31; drops
  // 5 deleted, 4 expired.
  std::string text = "  " + placeWords(base.place) + ": " + counted(base.records, unitOf(base)) +
                     "; keeps " + numberText(base.kept) + "; drops " +
                     (dropped.empty() ? "none" : dropped);
  // Tests whether the figure exists, not whether it is above 0: a user base where nobody moves
  // still says so, while other bases have no such figure.
  if (base.usersRenumbered)
    text += "; " + counted(*base.usersRenumbered, "kept user") + " get a new number";
  line(out, text);

  std::string files;
  for (const FileChange& file : base.files) {
    // A rewritten file shows both lengths, as in "ZPFILES.3 840 -> 630"; an erased one shows the
    // length it had and the word "erased".
    files +=
        (files.empty() ? "" : ", ") + file.file + " " +
        numberText(static_cast<std::int64_t>(file.bytesBefore)) +
        (file.erased ? " erased" : " -> " + numberText(static_cast<std::int64_t>(file.bytesAfter)));
  }
  line(out, "    bytes: " + files + "; reclaims " + numberText(base.bytesReclaimed()));
  if (!base.renamedFiles.empty()) {
    std::string renamed;
    for (const RenamedFile& file : base.renamedFiles)
      renamed += (renamed.empty() ? "" : ", ") + file.from + " -> " + file.to;
    line(out, "    renames " + renamed);
  }
  if (base.place.kind == PlanPlace::Kind::kMessageBase) {
    // One change entry may alter the pointer, the new-mail count or both, so the two are counted
    // apart. A user whose pointer goes from 7 to 4 while the count stays 2 adds to the first
    // figure only.
    std::uint32_t pointers = 0;
    std::uint32_t counts = 0;
    for (const MailChange& change : base.mailChanges) {
      if (change.pointerBefore != change.pointerAfter) ++pointers;
      if (change.newMailBefore != change.newMailAfter) ++counts;
    }
    line(out, "    mail pointers change for " + counted(pointers, "user") +
                  ", new-mail counts for " + counted(counts, "user"));
  }
}

void writePlan(std::string& out, const Plan& plan) {
  std::string arguments;
  for (const std::string& argument : plan.arguments)
    arguments += " " + visibleText(argument);
  line(out);
  line(out, "Plan for voziza" + arguments + ":");
  // kHelp is what Plan::command holds until a command has been set, so there is nothing to
  // describe then.
  if (plan.command != Command::kHelp) line(out, "  " + planDescription(plan));
  if (plan.refusedForJournal || plan.refusedForIndexCommand) {
    // Both files can exist at once, which needs the plural verb. The last branch is reached only
    // when the mail index undo file stands alone, because the outer test ensures that at least one
    // of them exists.
    const std::string files =
        plan.refusedForJournal && plan.refusedForIndexCommand
            ? std::string(kJournalName) + " and " + kMailIndexUndoName + " exist"
        : plan.refusedForJournal ? std::string(kJournalName) + " exists"
                                 : std::string(kMailIndexUndoName) + " exists";
    // The refusal does not end the plan: the line closes with a colon because the bases follow,
    // planned as if the command could run. The remark in brackets is needed because the repair
    // will change the mail indexes that the figures were taken from.
    line(out, "  voziza refuses to run while " + files +
                  "; once the repair program has run, on the files as they stand" +
                  (plan.refusedForIndexCommand
                       ? " (the mail indexes before it puts their old bytes back):"
                       : ":"));
  }
  // The sums are 64 bits wide, since each base brings 32-bit counts of its own.
  std::uint64_t records = 0;
  std::uint64_t kept = 0;
  std::int64_t reclaimed = 0;
  for (const BasePlan& base : plan.bases) {
    writeBase(out, base);
    records += base.records;
    kept += base.kept;
    reclaimed += base.bytesReclaimed();
  }
  // With a single base the totals would only repeat its line.
  if (plan.bases.size() > 1) {
    line(out, "  in all: keeps " + numberText(static_cast<std::int64_t>(kept)) + " of " +
                  numberText(static_cast<std::int64_t>(records)) + " and reclaims " +
                  counted(static_cast<std::uint64_t>(reclaimed), "byte"));
  }
  // Written after the bases, which are the ones planned before the run would end. A stop also
  // takes precedence over "nothing to pack": an empty list of bases means that only if no stop
  // explains it.
  if (plan.stop) {
    const PackStop& stop = *plan.stop;
    line(out, "  the run stops at " + placeWords(stop.where) + " with exit code " +
                  numberText(stop.exitCode) +
                  (stop.journalLeft ? ", leaving its repair journal" : "") + ": " + stop.reason);
    // The bar sets voziza's own lines apart from the checker's wording of the reason above them.
    for (const std::string& text : stop.lines)
      line(out, "    | " + text);
  } else if (plan.bases.empty()) {
    line(out, "  nothing to pack");
  }
}

// The board's folders in the archive and what they take.
void writeArchive(std::string& out, const ArchiveState& archive) {
  line(out);
  line(out, "Archive " + archive.directory + ": " + counted(archive.folders.size(), "folder") +
                " of this board, " + counted(archive.bytes, "byte"));
  for (const ArchiveFolderState& folder : archive.folders) {
    std::string text = "  " + folder.name + "  " + visibleText(folder.command) + "  " +
                       counted(folder.bytes, "byte");
    // The state is mentioned only when it is something other than complete, so that a folder
    // needing attention stands out.
    if (folder.state != "complete") text += "  (" + folder.state + ")";
    line(out, text);
  }
}

}  // namespace

// The findings come before the archive and the plan, which appear only when the run has them, and
// the summary closes the report so that the counts and the exit code are the last thing read.
std::string textReport(const CheckReport& report) {
  std::string out;
  line(out,
       "voziza-check: the board in " + report.directories.data + " on " + boardDate(report.today));
  const std::string counts = boardLine(report);
  if (!counts.empty()) line(out, "  " + counts);
  line(out);
  writeFindings(out, report.integrity.findings);
  if (report.archive) writeArchive(out, *report.archive);
  if (report.plan) writePlan(out, *report.plan);
  line(out);
  writeSummary(out, report);
  return out;
}

}  // namespace voziza
