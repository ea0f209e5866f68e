/*
 * Draws the packer's progress display at fixed cells: the panel functions write the labels and the
 * others write the values behind them. A value's column is its label's column plus the label's
 * length, so the wording of a label and the column of its value must change together. The detail
 * row serves both the user name and the mail pointer, so the panel drawn last decides which of the
 * two belongs there.
 */
#include "pack/user_pack_panels.h"

#include <algorithm>
#include <string>

#include "pack/panels.h"

namespace voziza::user_panels {
namespace {

constexpr int kLabelColumn = 5;
constexpr int kOperationRow = 19;
constexpr int kCountRow = 20;
constexpr int kDetailRow = 22;
constexpr int kStatusRow = 23;

// "File: " and "User: " are both six characters long, so column 11 in showCurrent fits behind
// either.
void writeCountLabels(PackContext& context, std::string_view current) {
  writeLabel(context, kLabelColumn, kOperationRow, "Current Operation: ");
  writeLabel(context, kLabelColumn, kCountRow, current);
  writeLabel(context, 20, kCountRow, "Of: ");
}

}  // namespace

void showFilePanel(PackContext& context) {
  clearProgressArea(context);
  writeCountLabels(context, "File: ");
}

// Clears nothing first, unlike the other two panels: what it does not write over stays on the
// screen.
void showUserStatusPanel(PackContext& context) {
  writeCountLabels(context, "User: ");
  writeLabel(context, kLabelColumn, kDetailRow, "User Name: ");
  writeLabel(context, kLabelColumn, kStatusRow, "Status: ");
}

void showUserPanel(PackContext& context) {
  clearProgressArea(context);
  writeCountLabels(context, "User: ");
  writeLabel(context, kLabelColumn, kDetailRow, "Last Message: ");
}

void showOperation(PackContext& context, std::string_view operation) {
  writeValue(context, 24, kOperationRow, operation);
}

void showCurrent(PackContext& context, std::int64_t number, int blanks) {
  writeNumber(context, 11, kCountRow, number, blanks);
}

void showTotal(PackContext& context, std::int64_t number, int blanks) {
  writeNumber(context, 24, kCountRow, number, blanks);
}

void showUserName(PackContext& context, std::string_view name, int blanks) {
  // Shown for every user: the text is built on the stack when it fits.
  const std::size_t padding = static_cast<std::size_t>(std::max(blanks, 0));
  char text[64];
  // A name of 30 characters with 34 blanks fills the 64 bytes exactly and still fits; one more
  // goes through a string.
  if (name.size() + padding > sizeof text) {
    writeValue(context, 16, kDetailRow, std::string(name) + std::string(padding, ' '));
    return;
  }
  std::copy(name.begin(), name.end(), text);
  std::fill_n(text + name.size(), padding, ' ');
  writeValue(context, 16, kDetailRow, std::string_view(text, name.size() + padding));
}

void showStatus(PackContext& context, std::string_view status) {
  writeValue(context, 13, kStatusRow, status);
}

void showMailPointer(PackContext& context, std::uint16_t pointer) {
  writeNumber(context, 19, kDetailRow, pointer, 5);
}

}  // namespace voziza::user_panels
