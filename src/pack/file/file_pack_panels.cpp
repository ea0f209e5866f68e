/*
 * Turns the progress calls of a file base pack into text at fixed places on the main screen and
 * into two figures of the totals panel. No state is kept between calls apart from the context, so
 * a field shows whatever was written to it last. The free-space step has to be the first one
 * reported for a base, because it alone draws the labels that the values stand behind. Reading and
 * writing share the record and name fields.
 */
#include "pack/file/file_pack_panels.h"

#include "pack/panels.h"
#include "store/file_entry_file.h"

namespace voziza {
namespace {

void drawPanelLabels(PackContext& context) {
  writeLabel(context, 5, 19, "Current Operation: ");
  writeLabel(context, 5, 20, "File: ");
  writeLabel(context, 20, 20, "Of: ");
  writeLabel(context, 5, 22, "File Name: ");
  writeLabel(context, 5, 23, "Status: ");
}

// The 24-character text of each step.
std::string_view operationText(FilePackProgress::Step step) {
  using Step = FilePackProgress::Step;
  // Every text is padded to the same width so that a short one wipes the whole of a longer one
  // before it. The last step leaves the switch, which gives the function a return on every path.
  switch (step) {
    case Step::kCheckingFreeSpace:
      return "Checking Free Disk Space";
    case Step::kBackingUp:
      return "Backing up File Base    ";
    case Step::kReading:
      return "Reading                 ";
    case Step::kSorting:
      return "Sorting                 ";
    case Step::kWriting:
      return "Writing                 ";
    case Step::kDeletingBackups:
      break;
  }
  return "Deleting Backup Files   ";
}

// The two blanks wipe digits left by a longer number: 1 written over 250 covers all three places.
void showItem(PackContext& context, std::uint32_t item) {
  writeNumber(context, 11, 20, item, 2);
}

void showStatus(PackContext& context, std::string_view status) {
  writeValue(context, 13, 23, status);
}

// Each text is nine characters wide, like the blanks of the sorting step, so no letters of the
// previous status remain.
std::string_view statusText(FileEntryDecision decision) {
  switch (decision) {
    case FileEntryDecision::kKept:
      return "Ok       ";
    case FileEntryDecision::kDeleted:
      return "Deleted  ";
    case FileEntryDecision::kNotFound:
      break;
  }
  return "Not Found";
}

}  // namespace

void FilePackPanels::baseBegins(unsigned base) {
  // Only stores the number; totalIs is the next call here that redraws the totals panel.
  context_.totals.figures().fileBase = static_cast<std::uint16_t>(base);
}

void FilePackPanels::stepBegins(Step step) {
  if (step == Step::kCheckingFreeSpace) drawPanelLabels(context_);
  writeValue(context_, 24, 19, operationText(step));
  if (step == Step::kSorting) showStatus(context_, "         ");
}

void FilePackPanels::totalIs(std::uint16_t total) {
  writeNumber(context_, 24, 20, total, 3);
  // Without this reset a run over several bases would begin each one with the kept count of the
  // base before.
  context_.totals.figures().fileEntryCount = 0;
  context_.totals.showTotals();
}

void FilePackPanels::entryRead(std::uint32_t record) {
  showItem(context_, record);
}

void FilePackPanels::entryNamed(std::string_view shortName) {
  writePaddedValue(context_, 16, 22, shortName, 12);
}

void FilePackPanels::entryDecided(FileEntryDecision decision, std::uint32_t entriesKept) {
  // The figure is set before showTotals so that the redraw has the new count.
  context_.totals.figures().fileEntryCount = static_cast<std::int32_t>(entriesKept);
  showStatus(context_, statusText(decision));
  context_.totals.showTotals();
}

void FilePackPanels::newRecordBegins(std::uint32_t newRecord) {
  showItem(context_, newRecord);
}

void FilePackPanels::newRecordNamed(const std::uint8_t* entry) {
  // The short name is worked out here from the path in the raw entry, whereas entryNamed is handed
  // it ready made.
  writePaddedValue(context_, 16, 22, shortNameInPlace(filePathOf(entry)).view(), 8);
}

void FilePackPanels::finished() {
  clearProgressArea(context_);
}

}  // namespace voziza
