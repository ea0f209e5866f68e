// The words of a plan: what its command does, and its letter.
#include "check/report.h"
#include "platform/kit_text.h"
#include "store/board_files.h"

namespace voziza {
namespace {

// A selection of 0 means no single base was chosen: 0 with "file base" gives "every file base", 3
// gives "file base 3".
std::string whichBases(std::uint16_t selected, const char* kind) {
  return selected == 0 ? std::string("every ") + kind
                       : std::string(kind) + " " + numberText(selected);
}

}  // namespace

// Each phrase starts with a verb and has no full stop, so that a report can set it into its own
// line. It is built from the settings after the command line was applied, so defaults show up in
// it as well as options that were given.
std::string planDescription(const Plan& plan) {
  const Settings& s = plan.settings;
  switch (plan.command) {
    case Command::kPackUserBase:
      return "packs the user base, keeping users who called within " + numberText(s.dayLimit) +
             " days";
    case Command::kPackMessageBases:
      return "packs " + whichBases(s.selectedMessageBase, "message base") + ", keeping messages " +
             numberText(s.dayLimit) + " days" +
             (s.killPrivateRead ? " and dropping private messages that were read" : "");
    case Command::kPackFileBases:
      // Any sort key other than the date is worded as the name, and the direction is mentioned
      // only when it is reversed; an ascending sort adds nothing.
      return "packs " + whichBases(s.selectedFileBase, "file base") + ", sorting by " +
             (s.sortKey == FilePackOptions::SortKey::kDate ? "date" : "name") +
             (s.sortDirection == SortDirection::kReverse ? " in reverse order" : "") +
             (s.killMissingFiles ? " and dropping entries whose file is missing" : "");
    case Command::kPackBulletinList:
      return std::string("packs the bulletin list ") + kBulletinListName;
    case Command::kPackDoorList:
      return std::string("packs the door list ") + kDoorListName;
    case Command::kPackFileBaseList:
      return std::string("packs the file base list ") + kFileBaseListName + " and renumbers " +
             boardFileNamePattern(BoardFile::kFileEntries);
    // Message bases keep their data in three files each, so renumbering the list touches three
    // name patterns, where the file base list above touches one.
    case Command::kPackMessageBaseList:
      return std::string("packs the message base list ") + kMessageBaseListName +
             " and renumbers " + boardFileNamePattern(BoardFile::kMessageHeaders) + ", " +
             boardFileNamePattern(BoardFile::kMessageTexts) + " and " +
             boardFileNamePattern(BoardFile::kMailIndex);
    default:
      return "does not pack";
  }
}

}  // namespace voziza
