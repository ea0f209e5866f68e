/*
 * Holds the drawing steps that entry fields share, on the screen and keyboard handed in, with
 * nothing kept between calls. A field first calls writePrompt, whose result is the column to give
 * to writeFieldText, which it calls again when the field changes from open to done.
 * showMessageUntilKey borrows a row and gives it back before it returns.
 */
#include "platform/entry_field.h"

#include <array>

namespace voziza {
namespace {

// The message stands out from everything a dialog draws; on a monochrome
// display reverse video does that.
constexpr std::uint8_t kMessageForeground = 15;
constexpr std::uint8_t kMessageBackground = 4;

void putBack(Screen& screen, int row, const std::array<Cell, Screen::kColumns>& cells) {
  for (int column = 1; column <= Screen::kColumns; ++column) {
    const Cell& cell = cells[static_cast<std::size_t>(column - 1)];
    // The low four bits are the foreground and the bits above them the background: 0x4F is 15 on
    // 4.
    screen.writeAt(column, row, cell.attribute & 0x0F, cell.attribute >> 4,
                   std::string_view(reinterpret_cast<const char*>(&cell.character), 1));
  }
}

}  // namespace

int writePrompt(const EntryFields& fields, int column, int row, std::string_view prompt) {
  fields.screen.writeAt(column, row, fields.promptForeground, fields.promptBackground, prompt);
  // Each byte of the prompt takes one column: "Name: " at column 5 puts the field at 11.
  return column + static_cast<int>(prompt.size());
}

void writeFieldText(const EntryFields& fields, int column, int row, std::string_view text,
                    bool open) {
  if (open) {
    fields.screen.writeAt(column, row, field_look::kOpenForeground, field_look::kOpenBackground,
                          text);
  } else {
    fields.screen.writeAt(column, row, field_look::kDoneForeground, field_look::kDoneBackground,
                          text);
  }
}

int showMessageUntilKey(const EntryFields& fields, int row, std::string_view message) {
  Screen& screen = fields.screen;
  // The whole row is saved before the message is drawn, so putting it back does not depend on the
  // message's length or place.
  std::array<Cell, Screen::kColumns> saved;
  for (int column = 1; column <= Screen::kColumns; ++column)
    saved[static_cast<std::size_t>(column - 1)] = screen.cell(column, row);
  if (screen.monochrome()) {
    screen.writeCentred(row, field_look::kOpenForeground, field_look::kOpenBackground, message);
  } else {
    screen.writeCentred(row, kMessageForeground, kMessageBackground, message);
  }
  int key = fields.keyboard.readKey();
  putBack(screen, row, saved);
  return key;
}

}  // namespace voziza
