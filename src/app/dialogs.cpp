#include "app/dialogs.h"

#include "pack/panels.h"
#include "platform/choice_field.h"
#include "platform/number_field.h"
#include "platform/yes_no_field.h"

namespace voziza {
namespace {

constexpr int kColumn = 5;
constexpr int kTitleRow = 19;
constexpr int kFirstFieldRow = 21;
constexpr int kNumberWidth = 3;
constexpr std::uint16_t kMostDays = 999;

EntryFields entryFields(PackContext& context) {
  const ColourSet& colours = context.settings.colours;
  return EntryFields{context.screen(), context.platform.keyboard, colours.label,
                     colours.background};
}

void writeTitle(PackContext& context, std::string_view title) {
  const ColourSet& colours = context.settings.colours;
  context.screen().writeAt(kColumn, kTitleRow, colours.title, colours.background, title);
}

void askDays(PackContext& context, int row, std::string_view prompt) {
  numberField(entryFields(context), kColumn, row, kNumberWidth, prompt, context.settings.dayLimit,
              0, kMostDays);
}

}  // namespace

void askBaseNumber(PackContext& context, BaseKind kind) {
  Settings& settings = context.settings;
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

void userOptionsDialog(PackContext& context) {
  writeTitle(context, "User Compressor Options");
  askDays(context, kFirstFieldRow, "Number Of Days Allowed Since Last Call: ");
  clearProgressArea(context);
}

void fileOptionsDialog(PackContext& context) {
  Settings& settings = context.settings;
  const EntryFields fields = entryFields(context);
  writeTitle(context, "File Compressor Options");
  choiceField(fields, kColumn, kFirstFieldRow, "Sort By: ", "Date Name", settings.sortByDate);
  choiceField(fields, kColumn, kFirstFieldRow + 1, "Sort Type: ", "Normal Reverse",
              settings.sortDirection);
  yesNoField(fields, kColumn, kFirstFieldRow + 2, "Kill Files Not Found On Disk (Y/N)? ",
             settings.killMissingFiles);
  clearProgressArea(context);
}

void messageOptionsDialog(PackContext& context) {
  writeTitle(context, "Message Compressor Options");
  askDays(context, kFirstFieldRow, "Number Of Days To Keep Messages: ");
  yesNoField(entryFields(context), kColumn, kFirstFieldRow + 1,
             "Kill Private Messages That Have Been Read (Y/N)? ", context.settings.killPrivateRead);
  clearProgressArea(context);
}

}  // namespace voziza
