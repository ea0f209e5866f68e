/*
 * Asks for the options of a pack in the lower part of the screen and writes the answers into the
 * settings record. A dialog writes its title, runs its fields one after another and clears the
 * area at the end. Number fields are handed the setting itself, while sort key, direction and
 * yes/no answers pass through a small number that is converted on the way in and out.
 */
#include "app/dialogs.h"

#include "pack/panels.h"
#include "platform/choice_field.h"
#include "platform/number_field.h"
#include "platform/yes_no_field.h"

namespace voziza {
namespace {

constexpr int kColumn = 5;
constexpr int kTitleRow = 19;
// The file dialog uses this row and the two below it.
constexpr int kFirstFieldRow = 21;
constexpr int kNumberWidth = 3;
// The largest number that fits the kNumberWidth cells of the field.
constexpr std::uint16_t kMostDays = 999;

EntryFields entryFields(PackContext& context) {
  const ColourSet& colours = context.board.colours;
  return EntryFields{context.screen(), context.platform.keyboard, colours.label,
                     colours.background};
}

void writeTitle(PackContext& context, std::string_view title) {
  const ColourSet& colours = context.board.colours;
  context.screen().writeAt(kColumn, kTitleRow, colours.title, colours.background, title);
}

void askDays(PackContext& context, Settings& settings, int row, std::string_view prompt) {
  numberField(entryFields(context), kColumn, row, kNumberWidth, prompt, settings.dayLimit, 0,
              kMostDays);
}

// The kit's fields count their choices from 1 and keep a yes as 1: each
// option goes in as that number and comes back from it.
void askSortKey(const EntryFields& fields, int row, std::optional<FilePackOptions::SortKey>& key) {
  using SortKey = FilePackOptions::SortKey;
  // No choice yet goes in as 0, which is neither Date (1) nor Name (2).
  std::uint8_t word = !key ? 0 : *key == SortKey::kDate ? 1 : 2;
  choiceField(fields, kColumn, row, "Sort By: ", "Date Name", word);
  // Whatever is not 2 becomes Date, so the key is set once the question has been asked, even if it
  // was empty before.
  key = word == 2 ? SortKey::kName : SortKey::kDate;
}

void askSortDirection(const EntryFields& fields, int row, SortDirection& direction) {
  std::uint8_t word = direction == SortDirection::kReverse ? 2 : 1;
  choiceField(fields, kColumn, row, "Sort Type: ", "Normal Reverse", word);
  // Only 2 means reverse; any other number gives the normal order.
  direction = word == 2 ? SortDirection::kReverse : SortDirection::kNormal;
}

void askYesNo(const EntryFields& fields, int row, std::string_view prompt, bool& answer) {
  std::uint8_t flag = answer ? 1 : 0;
  yesNoField(fields, kColumn, row, prompt, flag);
  // Only 1 counts as yes.
  answer = flag == 1;
}

}  // namespace

// The base count is the upper limit of the field, so settings must hold the counts before this is
// called.
void askBaseNumber(PackContext& context, Settings& settings, BaseKind kind) {
  if (kind == BaseKind::kFileBases) {
    numberField(entryFields(context), kColumn, kTitleRow, kNumberWidth,
                "Pack File Base Number: ", settings.selectedFileBase, 1, settings.fileBaseCount);
  } else {
    numberField(entryFields(context), kColumn, kTitleRow, kNumberWidth,
                "Pack Message Base Number: ", settings.selectedMessageBase, 1,
                settings.messageBaseCount);
  }
  clearProgressArea(context);
}

void userOptionsDialog(PackContext& context, Settings& settings) {
  writeTitle(context, "User Compressor Options");
  askDays(context, settings, kFirstFieldRow, "Number Of Days Allowed Since Last Call: ");
  // The dialogs share the title row and the field rows, and the menu's pack of all bases shows
  // three in a row: without clearing, the next would be written over this one's text.
  clearProgressArea(context);
}

void fileOptionsDialog(PackContext& context, Settings& settings) {
  // One set of fields serves all three questions.
  const EntryFields fields = entryFields(context);
  writeTitle(context, "File Compressor Options");
  askSortKey(fields, kFirstFieldRow, settings.sortKey);
  askSortDirection(fields, kFirstFieldRow + 1, settings.sortDirection);
  askYesNo(fields, kFirstFieldRow + 2, "Kill Files Not Found On Disk (Y/N)? ",
           settings.killMissingFiles);
  clearProgressArea(context);
}

void messageOptionsDialog(PackContext& context, Settings& settings) {
  writeTitle(context, "Message Compressor Options");
  askDays(context, settings, kFirstFieldRow, "Number Of Days To Keep Messages: ");
  // This question stands one row below the days, so both stay visible until the area is cleared.
  askYesNo(entryFields(context), kFirstFieldRow + 1,
           "Kill Private Messages That Have Been Read (Y/N)? ", settings.killPrivateRead);
  clearProgressArea(context);
}

}  // namespace voziza
