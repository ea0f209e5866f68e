// What the screen kit's entry fields share: the screen they draw on, the
// keyboard they read, the colours of their prompts, and the field's own look.
//
// Every field writes its prompt at the cell it is given and opens right
// behind it, in overwrite mode with the cursor on its first character. While
// a field is open it shows in reverse video; once it is done it stays on
// screen in bright white, so that a dialog shows what was answered.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace voziza {

struct EntryFields {
  Screen& screen;
  Keyboard& keyboard;
  // The entry-field options: the colours prompts are written in.
  std::uint8_t promptForeground = 7;
  std::uint8_t promptBackground = 0;
};

namespace field_look {
constexpr std::uint8_t kOpenForeground = 0;
constexpr std::uint8_t kOpenBackground = 7;
constexpr std::uint8_t kDoneForeground = 15;
constexpr std::uint8_t kDoneBackground = 0;
}  // namespace field_look

// Writes the prompt at that cell in the prompt colours; returns the column
// of the field behind it.
int writePrompt(const EntryFields& fields, int column, int row, std::string_view prompt);

// Writes a field's text in its open or its done look.
void writeFieldText(const EntryFields& fields, int column, int row, std::string_view text,
                    bool open);

// Shows a message centred on the row until a key is pressed, then puts back
// what the row held. Returns the key (key::kNone when no keyboard can answer).
int showMessageUntilKey(const EntryFields& fields, int row, std::string_view message);

}  // namespace voziza
