// The same report as one JSON document, for scripts and monitoring: every
// finding with its code, every count and choice under a key of its own. The
// board's texts are code page 437 bytes; they appear in the document as the
// characters the board's display shows for them. Host paths are the host's
// bytes; a byte that is no UTF-8 there stands as U+FFFD.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "check/report.h"
#include "platform/cp437.h"
#include "store/board_files.h"

namespace voziza {
namespace {

using Json = nlohmann::ordered_json;

// Writes one character as one, two or three bytes of UTF-8, enough for everything up to U+FFFF and
// so for all of code page 437. U+00E9 becomes C3 A9, and U+2592 becomes E2 96 92.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// ASCII stays as it is (JSON escapes the control characters); bytes above
// it are the display's characters.
std::string text(std::string_view bytes) {
  std::string out;
  for (char byte : bytes) {
    // char may be signed. Without the cast, byte 0x82 could be negative, pass the test for ASCII
    // and never reach the code page table.
    const auto c = static_cast<unsigned char>(byte);
    appendUtf8(out, c < 0x80 ? char32_t{c} : cp437ToUnicode(c));
  }
  return out;
}

// For lines in the board's code page; a host path must not go through here, as its bytes would be
// taken for code page 437.
Json texts(const std::vector<std::string>& lines) {
  Json array = Json::array();
  for (const std::string& l : lines)
    array.push_back(text(l));
  return array;
}

template <typename T>
Json optional(const std::optional<T>& value) {
  // An empty value becomes null, so the key stays in the document and a script can tell "unknown"
  // from 0.
  return value ? Json(*value) : Json(nullptr);
}

Json journalJson(const std::optional<JournalState>& journal) {
  if (!journal) return nullptr;
  const JournalReading& reading = journal->reading;
  const bool readable = reading.isReadable();
  // Base and stage mean something only in a journal that could be read. Otherwise they are null,
  // so that a leftover 0 is not taken for a real number.
  auto ifReadable = [&](int value) { return readable ? Json(value) : Json(nullptr); };
  return Json{{"directory", reading.state == JournalReading::State::kDirectory},
              {"bytes", reading.firstBytes},
              {"kind", readable ? Json(journalKindName(reading.kind)) : Json(nullptr)},
              {"baseNumber", ifReadable(reading.base)},
              {"stage", ifReadable(reading.stage)},
              {"description", text(journal->description)}};
}

Json indexCommandJson(const std::optional<IndexCommandState>& work) {
  if (!work) return nullptr;
  // The length and the description are there for every state, while the command is null and the
  // indexes are an empty array unless the work file is complete.
  return Json{{"state", work->state},
              {"bytes", work->length},
              {"command", optional(work->command)},
              {"indexes", work->indexes},
              {"description", text(work->description)}};
}

Json archiveJson(const std::optional<ArchiveState>& archive) {
  if (!archive) return nullptr;
  Json folders = Json::array();
  for (const ArchiveFolderState& folder : archive->folders) {
    // The command is board text and is converted; the path is the host's and goes in as it is, to
    // be mended if need be when the document is written.
    folders.push_back(Json{{"name", folder.name},
                           {"hostPath", folder.path},
                           {"command", text(folder.command)},
                           {"state", folder.state},
                           {"bytes", folder.bytes}});
  }
  return Json{{"directory", archive->directory}, {"folders", folders}, {"bytes", archive->bytes}};
}

Json findingsJson(const CheckReport& report) {
  Json array = Json::array();
  // Worst first, so the order differs from that in which the checks ran. Within one severity it is
  // the same.
  for (const Finding& finding : report.integrity.findings.bySeverity()) {
    // Host paths are looked up by the finding's file name. A name with no entry gets a null
    // hostPath further down.
    const auto host = report.hostPaths.find(finding.file);
    // A folder of the archive lies outside the data directory: its path is
    // a host path.
    const bool inArchive = finding.code == FindingCode::kArchiveFolderHalfWritten ||
                           finding.code == FindingCode::kArchiveFolderMismatch;
    // The directory and the name are joined without a separator, so the directory has to end in
    // one. A finding on the data directory itself has an empty name, which leaves just the
    // directory.
    const std::string dosPath = inArchive && host != report.hostPaths.end()
                                    ? host->second
                                    : report.directories.data + finding.file;
    array.push_back(Json{{"code", finding.codeKey()},
                         {"severity", severityName(finding.severity)},
                         {"file", text(finding.file)},
                         {"dosPath", text(dosPath)},
                         {"hostPath", host != report.hostPaths.end() ? Json(host->second) : Json()},
                         {"records", finding.records},
                         {"problem", text(finding.problem)}});
  }
  return array;
}

// YYYY-MM-DD.
std::string isoDate(const CalendarDate& date) {
  // Ten characters and the terminator fit for a year of four digits; snprintf cuts anything longer
  // instead of writing past the end. The array hides the function text() inside this function.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Where a part of the plan is, as a kind and a base number: the number is
// null for every base of the kind, and for what is no base.
Json placeJson(const PlanPlace& place) {
  // These words are keys for scripts to compare. The readable wording of the same place comes from
  // placeWords and stands beside it in the document.
  const char* kind = "";
  switch (place.kind) {
    case PlanPlace::Kind::kStartUp:
      kind = "startUp";
      break;
    case PlanPlace::Kind::kUserBase:
      kind = "userBase";
      break;
    case PlanPlace::Kind::kMessageBase:
      kind = "messageBase";
      break;
    case PlanPlace::Kind::kFileBase:
      kind = "fileBase";
      break;
    case PlanPlace::Kind::kBulletinList:
      kind = "bulletinList";
      break;
    case PlanPlace::Kind::kDoorList:
      kind = "doorList";
      break;
    case PlanPlace::Kind::kFileBaseList:
      kind = "fileBaseList";
      break;
    case PlanPlace::Kind::kMessageBaseList:
      kind = "messageBaseList";
      break;
  }
  return Json{{"kind", kind}, {"number", place.base != 0 ? Json(place.base) : Json()}};
}

// Gives only the settings that belong to the plan's command. The other commands get an empty
// object, so the key "options" is in every plan.
Json optionsJson(const Plan& plan) {
  const Settings& s = plan.settings;
  switch (plan.command) {
    case Command::kPackUserBase:
      return Json{{"dayLimit", s.dayLimit}};
    case Command::kPackMessageBases:
      return Json{{"base", s.selectedMessageBase},
                  {"dayLimit", s.dayLimit},
                  {"killPrivateRead", s.killPrivateRead}};
    case Command::kPackFileBases:
      return Json{{"base", s.selectedFileBase},
                  {"sortBy", s.sortKey == FilePackOptions::SortKey::kDate ? "date" : "name"},
                  {"reverse", s.sortDirection == SortDirection::kReverse},
                  {"killMissingFiles", s.killMissingFiles}};
    default:
      return Json::object();
  }
}

Json baseJson(const BasePlan& base) {
  // Made an object explicitly, because a default Json is null: a base that drops nothing then
  // shows {} and not null.
  Json dropped = Json::object();
  // This assigns and does not add, so a reason should be listed once for a base. planJson does the
  // adding across bases.
  for (const auto& [reason, count] : base.dropped)
    dropped[dropReasonKey(reason)] = count;
  Json files = Json::array();
  for (const FileChange& file : base.files) {
    files.push_back(Json{{"file", file.file},
                         {"bytesBefore", file.bytesBefore},
                         {"bytesAfter", file.bytesAfter},
                         {"erased", file.erased}});
  }
  Json json{{"what", placeWords(base.place)},
            {"place", placeJson(base.place)},
            {"records", base.records},
            {"kept", base.kept},
            {"dropped", dropped},
            {"files", files},
            {"bytesReclaimed", base.bytesReclaimed()},
            {"spaceNeeded", optional(base.spaceNeeded)}};
  // From here on keys appear only where they apply. usersRenumbered needs a value and renamedFiles
  // at least one file, but a message base always has mailChanges, if only as an empty array.
  // Scripts must test for these keys.
  if (base.usersRenumbered) json["usersRenumbered"] = *base.usersRenumbered;
  if (base.place.kind == PlanPlace::Kind::kMessageBase) {
    Json changes = Json::array();
    for (const MailChange& change : base.mailChanges) {
      // A pair of numbers in braces becomes an array, before and then after: a pointer that moves
      // from 12 to 9 reads [12, 9].
      changes.push_back(Json{{"user", change.user},
                             {"pointer", {change.pointerBefore, change.pointerAfter}},
                             {"newMail", {change.newMailBefore, change.newMailAfter}}});
    }
    json["mailChanges"] = changes;
  }
  if (!base.renamedFiles.empty()) {
    Json renamed = Json::array();
    for (const RenamedFile& file : base.renamedFiles)
      renamed.push_back(Json{{"from", file.from}, {"to", file.to}});
    json["renamedFiles"] = renamed;
  }
  return json;
}

Json planJson(const Plan& plan) {
  Json bases = Json::array();
  std::uint64_t records = 0;
  std::uint64_t kept = 0;
  // Signed, unlike the two sums above, so that the total can go below zero.
  std::int64_t reclaimed = 0;
  Json dropped = Json::object();
  for (const BasePlan& base : plan.bases) {
    bases.push_back(baseJson(base));
    records += base.records;
    kept += base.kept;
    reclaimed += base.bytesReclaimed();
    for (const auto& [reason, count] : base.dropped) {
      const char* key = dropReasonKey(reason);
      // Adds up each reason over the bases: 3 in one base and 4 in the next give 7. The contains
      // test is needed because reading a number from a missing key, which operator[] creates as
      // null, would throw. The right side is evaluated before dropped[key] on the left creates the
      // key, so the test sees the state before this step.
      dropped[key] = (dropped.contains(key) ? dropped[key].get<std::uint64_t>() : 0) + count;
    }
  }
  // Stays null when the plan has no stop. With one, the totals cover just the bases that made it
  // into plan.bases.
  Json stop = nullptr;
  if (plan.stop) {
    stop = Json{{"where", placeWords(plan.stop->where)}, {"place", placeJson(plan.stop->where)},
                {"reason", text(plan.stop->reason)},     {"lines", texts(plan.stop->lines)},
                {"exitCode", plan.stop->exitCode},       {"journalLeft", plan.stop->journalLeft}};
  }
  // All of these keys are written for every plan, in this order, since ordered_json keeps the
  // order of insertion.
  return Json{
      {"arguments", texts(plan.arguments)},
      {"command", std::string(commandLetter(plan.command))},
      {"description", planDescription(plan)},
      {"options", optionsJson(plan)},
      {"refusedForJournal", plan.refusedForJournal},
      {"refusedForIndexCommand", plan.refusedForIndexCommand},
      {"freeSpace", plan.freeSpace},
      {"blockSize", plan.blockSize},
      {"bases", bases},
      {"totals",
       {{"records", records}, {"kept", kept}, {"dropped", dropped}, {"bytesReclaimed", reclaimed}}},
      {"stop", stop}};
}

// Host paths may hold bytes that are no UTF-8: they are replaced, so that
// the document is always written.
std::string document(const Json& json) {
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string jsonReport(const CheckReport& report) {
  const IntegrityReport& integrity = report.integrity;
  const Findings& findings = integrity.findings;
  Json json{
      {"program", "voziza-check"},
      {"board",
       {{"terminalDirectory", text(report.directories.terminal)},
        {"scriptDirectory", text(report.directories.script)},
        {"dataDirectory", text(report.directories.data)},
        {"dataDirectoryHostPath", report.dataDirectoryHostPath},
        {"today", isoDate(report.today)},
        {"users", optional(integrity.userCount)},
        {"messageBases", optional(integrity.messageBaseCount)},
        {"fileBases", optional(integrity.fileBaseCount)}}},
      {"journal", journalJson(integrity.journal)},
      {"interruptedIndexCommand", indexCommandJson(integrity.indexCommand)},
      {"findings", findingsJson(report)},
      {"summary",
       {{"damaged", findings.count(Severity::kDamaged)},
        {"inconsistent", findings.count(Severity::kInconsistent)},
        {"notes", findings.count(Severity::kNote)}}},
  };
  // Without an archive or a plan the key is left out, whereas the journal and the interrupted
  // index command are written as null when there is none.
  if (report.archive) json["archive"] = archiveJson(report.archive);
  if (report.plan) json["plan"] = planJson(*report.plan);
  // Added last, so that it closes the document here as it does in the two shorter documents below.
  json["exitCode"] = report.exitCode();
  return document(json);
}

// The document for a failure: it has no board, findings or summary, so a script should look for
// "error" before it reads those.
std::string jsonFailure(int exitCode, const std::vector<std::string>& lines) {
  Json json{{"program", "voziza-check"}, {"error", texts(lines)}, {"exitCode", exitCode}};
  return document(json);
}

// The document for a board on which a pack or repair is running. The findings are null and not an
// empty array, which would read as a check that found nothing. The single line is wrapped in a
// list to give "error" the same shape as in jsonFailure, and the board has its directories but no
// date or counts.
std::string jsonBusy(const BoardDirectories& directories, int exitCode, const std::string& line) {
  Json json{{"program", "voziza-check"},
            {"board",
             {{"terminalDirectory", text(directories.terminal)},
              {"scriptDirectory", text(directories.script)},
              {"dataDirectory", text(directories.data)}}},
            {"packOrRepairRunning", true},
            {"findings", nullptr},
            {"error", texts({line})},
            {"exitCode", exitCode}};
  return document(json);
}

}  // namespace voziza
