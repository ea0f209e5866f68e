/*
 * Redraws the cell and reads a key until one ends the field, writing straight into the caller's
 * flag.
 */
#include "platform/yes_no_field.h"

namespace voziza {

void yesNoField(const EntryFields& fields, int column, int row, std::string_view prompt,
                std::uint8_t& flag) {
  const int fieldColumn = writePrompt(fields, column, row, prompt);
  // A flag of 2 shows as N, yet Enter leaves it at 2.
  auto shown = [&] { return flag == 1 ? "Y" : "N"; };
  for (;;) {
    writeFieldText(fields, fieldColumn, row, shown(), true);
    fields.screen.setCursor(fieldColumn, row);
    int pressed = fields.keyboard.readKey();
    if (pressed == 'Y' || pressed == 'y') {
      flag = 1;
      break;
    }
    if (pressed == 'N' || pressed == 'n') {
      flag = 0;
      break;
    }
    if (pressed == key::kEnter || pressed == key::kEscape || pressed == key::kNone) break;
  }
  // A typed Y or N leaves the loop before the cell is redrawn, so the new value is written here.
  writeFieldText(fields, fieldColumn, row, shown(), false);
}

}  // namespace voziza
